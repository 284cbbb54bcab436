// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the directory list: the open directory with its ancestors above it and
// the subdirectories a search would enter below it, each with its level.
#pragma once

#include <string>
#include <vector>

namespace host {
class Host;
}

namespace app {

struct DirectoryRow
{
    std::string path;
    std::string name;
    int level = 0; // how far the row is indented
};

struct DirectoryRows
{
    std::string directory; // the open directory, without a separator at its end
    std::vector<DirectoryRow> ancestors; // from the root down to the open directory itself
    // Real, not hidden, in the listing's order: the window sorts them as people read.
    std::vector<DirectoryRow> children;
};

DirectoryRows ReadDirectoryRows(host::Host& host, const std::string& path);

} // namespace app
