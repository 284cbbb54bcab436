// SPDX-License-Identifier: GPL-3.0-or-later
// File-name text as the wildcard matcher compares it: decoded from the encoding the
// system gives names in and upper-cased with the system's own one-to-one mapping. Each
// system implements it (host/<system>/case_folding.cpp).
#pragma once

#include <string_view>
#include <vector>

namespace host::os {

// Characters that stand for a byte that does not decode, each equal only to itself:
// kInvalidByteBase + the byte. Above the Unicode range, like the matcher's operators.
inline constexpr char32_t kInvalidByteBase = 0x110100;

// Appends the characters of `text`, upper-cased, to `out`.
void AppendFolded(std::string_view text, std::vector<char32_t>& out);

} // namespace host::os
