// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/split_string.h"

namespace search {

std::vector<std::string> SplitString(std::string_view text, std::string_view separator)
{
    std::vector<std::string> items;
    if (text.empty())
        return items;
    // find with an empty separator always returns 0, so the loop below would never end.
    if (separator.empty())
        return {std::string(text)};
    // "a;;b" with ";" gives "a", "", "b", and "a;" gives "a", "".
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        items.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    items.emplace_back(text);
    return items;
}

std::string_view TrimControlAndSpace(std::string_view text)
{
    // The cast keeps bytes above 127 from turning negative and counting as blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace search
