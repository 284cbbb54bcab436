// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the mount table into the tree of mount points below a walk's root.
#include "host/linux/walk/mount_points.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace host::linux_host {
namespace {

// The mount table writes a space, tab, newline and backslash in a path as \ooo.
std::string Unescape(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out.push_back(static_cast<char>(
                ((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// The part of `path` below `root` (without the separator); false when `path` is
// not below it. The root itself is below nothing.
bool Below(const std::string& path, const std::string& root, std::string_view& rest)
{
    const std::string_view base = root == "/" ? std::string_view() : std::string_view(root);
    if (path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0 || path[base.size()] != '/')
        return false;
    rest = std::string_view(path).substr(base.size() + 1);
    return true;
}

} // namespace

MountPointsBelow::MountPointsBelow(std::string_view mountinfo, const std::string& rootPath)
{
    std::size_t rootMatch = 0; // length of the mount point the root is known to lie on
    std::istringstream lines{std::string(mountinfo)};
    for (std::string line; std::getline(lines, line);) {
        // "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS ..."
        std::istringstream fields(line);
        std::string id, parent, device, root, escapedPoint;
        if (!(fields >> id >> parent >> device >> root >> escapedPoint))
            continue;
        const std::string point = Unescape(escapedPoint);
        std::string_view rest;
        if (Below(point, rootPath, rest)) {
            add(rest);
        } else if (point == rootPath || Below(rootPath, point, rest)) {
            // The longest mount point at or above the root; a later one covers an earlier.
            std::uint64_t number = 0;
            const bool parsed = std::from_chars(id.data(), id.data() + id.size(), number).ec == std::errc();
            if (parsed && point.size() >= rootMatch) {
                rootMatch = point.size();
                rootMountId_ = number;
                rootMountPoint_ = point;
            }
        }
    }
}

MountPointsBelow MountPointsBelow::ForDirectory(int rootFd)
{
    std::string path(4096, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(rootFd);
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    std::ifstream table("/proc/self/mountinfo");
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size() || !table)
        return {};
    path.resize(static_cast<std::size_t>(length));
    const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    return MountPointsBelow(text, path);
}

void MountPointsBelow::add(std::string_view below)
{
    if (nodes_.empty())
        nodes_.emplace_back();
    int node = 0;
    std::size_t start = 0;
    while (start < below.size()) {
        std::size_t end = below.find('/', start);
        if (end == std::string_view::npos)
            end = below.size();
        const std::string_view name = below.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        int next = child(node, name);
        if (next == kNone) {
            next = static_cast<int>(nodes_.size());
            nodes_[node].children.emplace_back(std::string(name), next);
            nodes_.emplace_back();
        }
        node = next;
    }
    nodes_[node].mountPoint = true;
}

int MountPointsBelow::child(int node, std::string_view name) const
{
    if (node == kNone)
        return kNone;
    for (const auto& [childName, index] : nodes_[node].children) {
        if (childName == name)
            return index;
    }
    return kNone;
}

} // namespace host::linux_host
