// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/junk_types.h"

#include "search/split_string.h"

namespace search {

std::vector<bool> DefaultTicks()
{
    // Row 0 ("*.log") stays unticked; rows 1 to 26 are ticked, then row 3 ("*.bak") is cleared,
    // leaving 25 ticks.
    std::vector<bool> ticks(kJunkTypes.size(), false);
    for (std::size_t row = 1; row < ticks.size(); ++row)
        ticks[row] = true;
    ticks[3] = false;
    return ticks;
}

std::vector<std::string> ActivePatterns(std::string_view maskField, const std::vector<bool>& ticks)
{
    // Mask-field patterns come first; the loop, bounded by both sizes, appends ticked rows in list
    // order.
    std::vector<std::string> patterns = SplitString(TrimControlAndSpace(maskField), ",");
    for (std::size_t row = 0; row < kJunkTypes.size() && row < ticks.size(); ++row) {
        if (ticks[row])
            patterns.emplace_back(kJunkTypes[row]);
    }
    return patterns;
}

} // namespace search
