// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for control characters in text the host writes or accepts.
#pragma once

namespace host {

// C0 controls and DEL; bytes of UTF-8 sequences are not controls.
inline bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

} // namespace host
