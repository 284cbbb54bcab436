/*
 * Links a list of drive roots to the directories opened on them. For each drive row it remembers
 * the last directory opened there, and gives it back as long as it still opens. setRoots replaces
 * the roots and forgets every remembered directory, since those are keyed by row. remember files a
 * path under the drive whose root holds it most closely. currentDirectory then climbs from that
 * path toward the root until some directory opens through the host's directory tree.
 */
#include "window/drive_directories.h"

#include "host/host.h"
#include "host/path.h"

namespace {

bool Holds(const std::string& root, const std::string& path)
{
    if (path.rfind(root, 0) != 0)
        return false;
    // The root must match on a whole path component. Taking / as the separator, root "/mnt/a"
    // holds "/mnt/a/x" but not "/mnt/ab". A root ending in the separator, such as "/", holds any
    // path that starts with it.
    return root.back() == host::kSeparator || path.size() == root.size()
        || path[root.size()] == host::kSeparator;
}

} // namespace

void DriveDirectories::setRoots(std::vector<std::string> roots)
{
    roots_ = std::move(roots);
    current_.clear();
}

int DriveDirectories::driveHolding(const std::string& path) const
{
    int best = -1;
    for (std::size_t row = 0; row < roots_.size(); ++row) {
        // Empty roots are skipped, and the longest root that holds the path wins, so "/home" beats
        // "/" for "/home/u". Because of >=, the later of two equally long roots wins.
        if (!roots_[row].empty() && Holds(roots_[row], path)
            && (best < 0 || roots_[row].size() >= roots_[static_cast<std::size_t>(best)].size()))
            best = static_cast<int>(row);
    }
    return best;
}

void DriveDirectories::remember(const std::string& path)
{
    const int row = driveHolding(path);
    if (row >= 0)
        current_[row] = path;
}

std::string DriveDirectories::currentDirectory(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= roots_.size())
        return {};
    const std::string& root = roots_[static_cast<std::size_t>(row)];
    const auto kept = current_.find(row);
    if (kept == current_.end())
        return root;
    std::string path = kept->second;
    while (path.size() > root.size() && !opens(path))
        path.erase(path.find_last_of(host::kSeparator) == 0 ? 1 : path.find_last_of(host::kSeparator));
    // If nothing below the root opens, the root itself is returned.
    return path.size() > root.size() ? path : root;
}

bool DriveDirectories::opens(const std::string& path) const
{
    return host_.newDirectoryTree()->openRoot(path);
}
