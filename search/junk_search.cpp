// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/junk_search.h"

#include "search/tree_walk.h"

namespace search {

// Shared by every search here; SearchDirectory and SearchAllDrives reset it before walking.
bool StopRequested = false;

void ScanDirectory(host::Host& host, const std::string& directory, PatternSource& patterns, SearchSink& sink)
{
    // A fresh TreeWalk per call; scanOnly lists one directory, walk also descends.
    TreeWalk(host, patterns, sink).scanOnly(directory);
}

void WalkDirectory(host::Host& host, const std::string& directory, PatternSource& patterns, SearchSink& sink)
{
    TreeWalk(host, patterns, sink).walk(directory);
}

void SearchDirectory(
    host::Host& host, const std::string& directory, PatternSource& patterns, SearchSink& sink)
{
    // The flag and sink are reset before walking, so the results hold only this search.
    StopRequested = false;
    sink.clear();
    WalkDirectory(host, directory, patterns, sink);
}

void SearchAllDrives(
    host::Host& host, const std::vector<std::string>& roots, PatternSource& patterns, SearchSink& sink)
{
    StopRequested = false;
    sink.clear();
    for (const auto& root : roots) {
        // Checked before each root, so a stop during one walk keeps later roots from starting.
        if (StopRequested)
            return;
        WalkDirectory(host, root, patterns, sink);
    }
}

} // namespace search
