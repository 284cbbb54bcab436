// SPDX-License-Identifier: GPL-3.0-or-later
// Upper case as cmd compares command and variable names: ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace cleanup::batch {

// Only a-z change, so names stay byte for byte what was written whatever the locale.
inline std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    return out;
}

} // namespace cleanup::batch
