// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drive_directories.h"

#include "host/host.h"
#include "host/path.h"

namespace app {

void DriveDirectories::setRoots(std::vector<std::string> roots)
{
    drives_.clear();
    for (auto& root : roots)
        drives_.push_back({std::move(root), {}});
    // The kept directories are keyed by row, and the rows have just been replaced.
    current_.clear();
}

int DriveDirectories::driveHolding(const std::string& path) const
{
    const host::Drive* holder = host::DriveOf(path, drives_);
    // The row is the holder's offset within drives_.
    return holder ? static_cast<int>(holder - drives_.data()) : -1;
}

void DriveDirectories::remember(const std::string& path)
{
    const int row = driveHolding(path);
    // A path on no known drive is not kept.
    if (row >= 0)
        current_[row] = path;
}

std::string DriveDirectories::currentDirectory(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= drives_.size())
        return {};
    const std::string& root = drives_[static_cast<std::size_t>(row)].root;
    const auto kept = current_.find(row);
    if (kept == current_.end())
        return root;
    std::string path = kept->second;
    // Trims the last separator and what follows until the path opens or is no longer than the
    // root; "/a" has its separator at 0, so erase(1) leaves "/".
    while (path.size() > root.size() && !opens(path))
        path.erase(path.find_last_of(host::kSeparator) == 0 ? 1 : path.find_last_of(host::kSeparator));
    // If nothing above the root opens, the root itself is returned.
    return path.size() > root.size() ? path : root;
}

bool DriveDirectories::opens(const std::string& path) const
{
    // Only whether the directory opens counts; the tree is dropped at once.
    return host_.newDirectoryTree()->openRoot(path);
}

} // namespace app
