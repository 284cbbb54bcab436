// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed list of well-known junk patterns and the ticks it starts with.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace search {

inline constexpr std::array<std::string_view, 27> kJunkTypes
    = {"*.log", "*.??$", "*.*~", "*.bak", "chklist.*", "*.chk", "*.fts", "*.ftd", "*.gid", "*.old", "*.prv",
        "*.err", "errorlog.txt", "*.tmp", "~*.*", "*._mp", "*.dmp", "*.mch", "*.$*", "*.$$$", "*.@@@",
        "*.---", "mscreate.dir", "0???????.nch", "imagedb.aid", "Thumbs.db", "*.pec2bac"};

inline constexpr std::string_view kDefaultMasks = "*.tmp,*.~*";

// Ticks at start: every row from the second to the last, then the fourth unticked.
std::vector<bool> DefaultTicks();

// The active patterns: the masks of the mask field (trimmed, split at ","), then the
// ticked rows of the junk-type list from top to bottom.
std::vector<std::string> ActivePatterns(std::string_view maskField, const std::vector<bool>& ticks);

} // namespace search
