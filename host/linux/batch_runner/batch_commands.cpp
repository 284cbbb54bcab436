// SPDX-License-Identifier: GPL-3.0-or-later
// del, rd and md over directory descriptors (openat with O_NOFOLLOW, unlinkat,
// mkdirat), so that no path is resolved twice and no link is followed.
#include "host/linux/batch_runner/batch_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/linux/unique_fd.h"
#include "host/linux/walk/posix_directory_tree.h"
#include "host/path.h"
#include "host/wildcard.h"

namespace cleanup::batch {
namespace {

using host::linux_host::PosixDirectoryTree;
using host::linux_host::UniqueFd;

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

bool IsRoot(const struct stat& st)
{
    struct stat root = {};
    return ::stat("/", &root) == 0 && root.st_dev == st.st_dev && root.st_ino == st.st_ino;
}

struct Entry
{
    std::string name;
    bool directory = false; // a real directory, never a link to one
};

std::vector<Entry> ReadEntries(int fd)
{
    std::vector<Entry> entries;
    // A descriptor of its own, so the caller's stays untouched by the reading.
    UniqueFd own(::openat(fd, ".", kDirectoryFlags));
    if (!own.valid())
        return entries;
    DIR* dir = ::fdopendir(own.get());
    if (!dir)
        return entries;
    own.release(); // the stream owns it now
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st = {};
            directory = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({name, directory});
    }
    ::closedir(dir);
    return entries;
}

bool SameName(const host::FoldedName& a, const host::FoldedName& b)
{
    return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data());
}

// The entry of `parent` that `name` means: the exact name when it exists, else the
// first entry equal to it without regard to case, as Wine looks names up.
std::optional<std::string> LookUp(int parent, const std::string& name)
{
    struct stat st = {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    if (errno != ENOENT)
        return std::nullopt;
    const host::FoldedName wanted(name);
    host::FoldedName candidate;
    for (const auto& entry : ReadEntries(parent)) {
        candidate.assign(entry.name);
        if (SameName(wanted, candidate))
            return entry.name;
    }
    return std::nullopt;
}

// Opens the anchor as given, then each of `components` without following a link or
// entering another mount; `create` makes the missing ones (md). The tree then stands
// in the last of them; returns its path with the names as found, or nothing when any
// step fails.
std::optional<std::string> OpenPath(
    PosixDirectoryTree& tree, const TargetPath& path, const std::vector<std::string>& components, bool create)
{
    UniqueFd anchor(::open(path.anchor.c_str(), kDirectoryFlags));
    if (!anchor.valid())
        return std::nullopt;
    struct stat st = {};
    if (::fstat(anchor.get(), &st) != 0 || (path.anchorIsValue && IsRoot(st)))
        return std::nullopt;
    if (!tree.adoptRoot(std::move(anchor)))
        return std::nullopt;
    std::string opened = path.anchor;
    for (const auto& component : components) {
        const int fd = tree.descriptor();
        if (fd < 0)
            return std::nullopt;
        auto name = LookUp(fd, component);
        if (!name && create && ::mkdirat(fd, component.c_str(), 0777) == 0)
            name = component;
        if (!name || !tree.enter(*name))
            return std::nullopt;
        host::AppendComponent(opened, *name);
    }
    return opened;
}

// Visits the directory the tree stands in, whose path is `path`, and, depth first,
// every subdirectory that `visit` names; `visit(fd, path)` handles one directory and
// returns the subdirectories to go into. `done(parentFd, name)` runs when a
// subdirectory has been visited with all below it. The tree never leaves the root's
// mount, follows no link, and ends where it started.
template <typename Visit, typename Done>
void WalkTree(PosixDirectoryTree& tree, const std::string& path, Visit visit, Done done)
{
    struct Frame
    {
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
        std::string path;
    };
    auto visitCurrent = [&](std::string current) {
        const int fd = tree.descriptor();
        auto subdirectories = fd >= 0 ? visit(fd, current) : std::vector<std::string>();
        return Frame{std::move(subdirectories), 0, std::move(current)};
    };
    std::vector<Frame> frames;
    frames.push_back(visitCurrent(path));
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next < top.subdirectories.size()) {
            const std::string& name = top.subdirectories[top.next++];
            if (tree.enter(name))
                frames.push_back(visitCurrent(host::Join(top.path, name)));
            continue;
        }
        frames.pop_back();
        if (frames.empty())
            break;
        const Frame& parent = frames.back();
        tree.leave();
        if (const int fd = tree.descriptor(); fd >= 0)
            done(fd, parent.subdirectories[parent.next - 1]);
    }
}

bool Wanted(const std::string& name, HiddenEntries hidden)
{
    const bool isHidden = !name.empty() && name.front() == '.';
    switch (hidden) {
    case HiddenEntries::Skip:
        return !isHidden;
    case HiddenEntries::Only:
        return isHidden;
    case HiddenEntries::Include:
        break;
    }
    return true;
}

} // namespace

void BatchEffects::removeFile(int directory, const std::string& name, const std::string& directoryPath)
{
    struct stat st = {};
    if (::fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return;
    if (dryRun()) {
        std::string path = host::Join(directoryPath, name);
        if (!told_.insert(path).second)
            return;
        listed_(path);
    } else if (::unlinkat(directory, name.c_str(), 0) != 0) {
        return; // flag 0: should the entry have become a directory meanwhile, it stays
    }
    ++files_;
    bytes_ += static_cast<std::uint64_t>(st.st_size);
}

void DeleteFiles(const TargetPath& path, const DeleteOptions& options, BatchEffects& effects)
{
    if (path.trailingSeparator)
        return; // no mask
    PosixDirectoryTree tree;
    const auto opened = OpenPath(tree, path, path.below, false);
    if (!opened)
        return;
    struct stat st = {};
    if (::fstat(tree.descriptor(), &st) != 0 || IsRoot(st))
        return;
    const host::WildcardPattern mask(path.last);
    host::FoldedName folded;
    auto visit = [&](int fd, const std::string& directoryPath) {
        std::vector<std::string> subdirectories;
        for (auto& entry : ReadEntries(fd)) {
            if (entry.directory) {
                if (options.recursive)
                    subdirectories.push_back(std::move(entry.name));
                continue;
            }
            if (!Wanted(entry.name, options.hidden))
                continue;
            folded.assign(entry.name);
            if (mask.matches(folded))
                effects.removeFile(fd, entry.name, directoryPath);
        }
        return subdirectories;
    };
    WalkTree(tree, *opened, visit, [](int, const std::string&) {});
}

void RemoveDirectory(const TargetPath& path, bool tree, BatchEffects& effects)
{
    PosixDirectoryTree walk;
    const auto parent = OpenPath(walk, path, path.below, false);
    if (!parent)
        return;
    const auto name = LookUp(walk.descriptor(), path.last);
    if (!name)
        return;
    struct stat before = {};
    if (::fstatat(walk.descriptor(), name->c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(before.st_mode) || IsRoot(before))
        return;
    if (tree) {
        // Entered as any other level: a link or a mount point is refused here.
        struct stat opened = {};
        if (!walk.enter(*name))
            return;
        if (::fstat(walk.descriptor(), &opened) != 0 || opened.st_ino != before.st_ino
            || opened.st_dev != before.st_dev)
            return;
        auto visit = [&](int fd, const std::string& directoryPath) {
            std::vector<std::string> subdirectories;
            for (auto& entry : ReadEntries(fd)) {
                if (entry.directory)
                    subdirectories.push_back(std::move(entry.name));
                else
                    effects.removeFile(fd, entry.name, directoryPath);
            }
            return subdirectories;
        };
        auto done = [&](int fd, const std::string& child) {
            if (!effects.dryRun())
                ::unlinkat(fd, child.c_str(), AT_REMOVEDIR);
        };
        WalkTree(walk, host::Join(*parent, *name), visit, done);
        walk.leave();
    }
    // A mount point is never removed: rmdir refuses it as busy.
    if (!effects.dryRun())
        ::unlinkat(walk.descriptor(), name->c_str(), AT_REMOVEDIR);
}

void MakeDirectory(const TargetPath& path, const BatchEffects& effects)
{
    if (effects.dryRun())
        return;
    std::vector<std::string> components = path.below;
    components.push_back(path.last);
    PosixDirectoryTree tree;
    OpenPath(tree, path, components, true);
}

} // namespace cleanup::batch
