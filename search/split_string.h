// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting the mask field into masks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// Splits at every occurrence of `separator`; items are kept exactly, empty ones too.
// An empty text gives no items.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);

// The text without leading and trailing characters of code 0 to 32.
std::string_view TrimControlAndSpace(std::string_view text);

} // namespace search
