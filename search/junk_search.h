// SPDX-License-Identifier: GPL-3.0-or-later
// The junk search: scan one directory, walk a tree depth first, search one tree or
// every drive, and stop.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "search/search_sink.h"

namespace search {

// Set by Stop; cleared when a search or Clear System starts; read by every search.
extern bool StopRequested;

// Lists the matches of every active pattern directly in `directory`.
void ScanDirectory(host::Host& host, const std::string& directory, PatternSource& patterns, SearchSink& sink);

// Scans `directory` and, depth first, every subdirectory below it that is not hidden.
// A directory that cannot be opened is skipped silently, unless the system ran out of
// resources to open it: then the sink is told that the walk is incomplete.
void WalkDirectory(host::Host& host, const std::string& directory, PatternSource& patterns, SearchSink& sink);

// Search: clears the stop request and the result list, then walks `directory`.
void SearchDirectory(
    host::Host& host, const std::string& directory, PatternSource& patterns, SearchSink& sink);

// Search All: clears the stop request and the result list, then walks each root in
// turn until a stop is requested.
void SearchAllDrives(
    host::Host& host, const std::vector<std::string>& roots, PatternSource& patterns, SearchSink& sink);

} // namespace search
