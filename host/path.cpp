// SPDX-License-Identifier: GPL-3.0-or-later
// The path rules that need more than a line: ancestors, the drive of a path and the
// program's folder.
#include "host/path.h"

#include "host/host.h"

namespace host {

// Returns the root first, then each longer prefix with its last component's name. The result is
// empty when the path has no root. Repeated separators yield empty components, and these are
// skipped.
std::vector<Ancestor> Ancestors(std::string_view path)
{
    const std::size_t rootLength = os::RootLength(path);
    if (rootLength == 0)
        return {};
    std::vector<Ancestor> chain{
        {std::string(path.substr(0, rootLength)), std::string(path.substr(0, rootLength))}};
    std::string built = chain.front().path;
    std::size_t start = rootLength;
    while (start < path.size()) {
        auto end = os::FindSeparator(path, start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            const std::string_view name = path.substr(start, end - start);
            AppendComponent(built, name);
            chain.push_back({built, std::string(name)});
        }
        start = end + 1;
    }
    return chain;
}

// Picks the longest drive root that is a prefix ending at a component boundary. With roots /mnt
// and /mnt/data and a slash separator, /mnt/database belongs to /mnt, because 'b' follows
// /mnt/data. When two roots are equally long, the later one wins through >=.
const Drive* DriveOf(std::string_view path, const std::vector<Drive>& drives)
{
    const Drive* holder = nullptr;
    for (const auto& drive : drives) {
        const std::string_view root = drive.root;
        const bool prefix = !root.empty() && path.starts_with(root);
        const bool atBoundary = prefix
            && (os::EndsWithSeparator(root) || path.size() == root.size() || path[root.size()] == kSeparator);
        if (atBoundary && (!holder || root.size() >= holder->root.size()))
            holder = &drive;
    }
    return holder;
}

std::string ModuleDirectory(Host& host)
{
    return DirectoryOf(host.modulePath());
}

} // namespace host
