// SPDX-License-Identifier: GPL-3.0-or-later
// The mount points below one directory, read from the mount table
// (/proc/self/mountinfo), for walks on kernels whose statx gives no mount id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::linux_host {

// The mount points below a root as a tree of path components, so that a walk can
// tell at each step, by name, whether it is about to enter one.
class MountPointsBelow
{
public:
    static constexpr int kNone = -1;

    MountPointsBelow() = default;
    // The mount points below `rootPath` in `mountinfo` (the mount table's text).
    MountPointsBelow(std::string_view mountinfo, const std::string& rootPath);
    // The table of this process for the open directory `rootFd`; empty when the
    // table or the directory's path cannot be read.
    static MountPointsBelow ForDirectory(int rootFd);

    // The node of the root; kNone when no mount point lies below it.
    int rootNode() const { return nodes_.empty() ? kNone : 0; }
    // The node of `name` below `node`; kNone when no mount point lies at or below it.
    int child(int node, std::string_view name) const;
    bool isMountPoint(int node) const { return node != kNone && nodes_[node].mountPoint; }
    // The id of the mount the root lies on; 0 when the table does not say.
    std::uint64_t rootMountId() const { return rootMountId_; }
    // Where that mount is mounted; empty when the table does not say.
    const std::string& rootMountPoint() const { return rootMountPoint_; }

private:
    struct Node
    {
        std::vector<std::pair<std::string, int>> children;
        bool mountPoint = false;
    };
    void add(std::string_view below);

    std::vector<Node> nodes_;
    std::uint64_t rootMountId_ = 0;
    std::string rootMountPoint_;
};

} // namespace host::linux_host
