// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/posix_directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>

namespace host::linux_host {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kBufferSize = 64 * 1024;

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t mount = 0; // 0: not told
    bool directory = false;
};

// statx with the mount id where the kernel has it, fstat elsewhere.
bool Examine(int fd, Identity& id)
{
    struct statx sx
    {
    };
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_MNT_ID, &sx) == 0) {
        id.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        id.inode = sx.stx_ino;
        id.mount = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
        id.directory = S_ISDIR(sx.stx_mode);
        return true;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.mount = 0;
    id.directory = S_ISDIR(st.st_mode);
    return true;
}

} // namespace

PosixDirectoryTree::PosixDirectoryTree(MountCheck check)
    : check_(check)
    , buffer_(kBufferSize)
{
}

PosixDirectoryTree::~PosixDirectoryTree()
{
    closeAll();
}

void PosixDirectoryTree::closeAll()
{
    for (auto& level : levels_) {
        if (level.fd >= 0)
            ::close(level.fd);
    }
    levels_.clear();
    openCount_ = 0;
    firstOpen_ = 1;
}

bool PosixDirectoryTree::openRoot(const std::string& path)
{
    // The root is the directory the user named: its own path is resolved as given.
    const int fd = ::open(path.c_str(), kOpenFlags);
    return fd >= 0 && adoptRoot(fd);
}

bool PosixDirectoryTree::adoptRoot(int fd)
{
    closeAll();
    Identity root;
    if (!Examine(fd, root) || !root.directory) {
        ::close(fd);
        return false;
    }
    device_ = root.device;
    rootMount_ = root.mount;
    byMountId_ = check_ == MountCheck::Automatic && root.mount != 0;
    mountTable_ = byMountId_ ? MountPointsBelow() : MountPointsBelow::ForDirectory(fd);
    if (!byMountId_)
        rootMount_ = mountTable_.rootMountId();
    levels_.push_back({std::string(), -1, root.inode, mountTable_.rootNode()});
    keepOpen(0, fd);
    return true;
}

// Whether the open directory `fd` lies on the root's mount; its inode in `inode`.
bool PosixDirectoryTree::onRootMount(int fd, ino_t* inode) const
{
    Identity id;
    if (!Examine(fd, id) || !id.directory || id.device != device_ || (byMountId_ && id.mount != rootMount_))
        return false;
    *inode = id.inode;
    return true;
}

// Opens `child.name` below `parentFd` as a real directory of the root's mount, and
// fills in the rest of `child`; -1 for a link, a mount point or anything else.
int PosixDirectoryTree::openBelow(int parentFd, const Level& parent, Level& child) const
{
    // A mount point below the root is skipped like an unreadable directory.
    child.mountNode = mountTable_.child(parent.mountNode, child.name);
    if (mountTable_.isMountPoint(child.mountNode))
        return -1;
    const int fd = ::openat(parentFd, child.name.c_str(), kOpenFlags | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    if (!onRootMount(fd, &child.inode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The parent of the open directory `childFd` through "..", when it is still the
// directory `parent` was: one step, however deep the walk is.
int PosixDirectoryTree::openParent(int childFd, const Level& parent) const
{
    const int fd = ::openat(childFd, "..", kOpenFlags | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    ino_t inode = 0;
    if (!onRootMount(fd, &inode) || inode != parent.inode) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void PosixDirectoryTree::closeLevel(std::size_t index)
{
    if (levels_[index].fd < 0)
        return;
    ::close(levels_[index].fd);
    levels_[index].fd = -1;
    --openCount_;
}

void PosixDirectoryTree::keepOpen(std::size_t index, int fd)
{
    if (openCount_ >= kMaxOpenLevels) {
        // Give up the shallowest descriptor below the root: the walk needs it last, and
        // climbing back through ".." brings it back without walking down again.
        for (std::size_t i = firstOpen_; i < levels_.size(); ++i) {
            if (levels_[i].fd >= 0 && i != index) {
                closeLevel(i);
                firstOpen_ = i + 1;
                break;
            }
        }
    }
    levels_[index].fd = fd;
    ++openCount_;
    if (index > 0 && index < firstOpen_)
        firstOpen_ = index;
}

// The descriptor of level `index`, reopening it from its nearest open ancestor one
// component at a time (each without following links) when it was given up.
int PosixDirectoryTree::levelDescriptor(std::size_t index)
{
    if (levels_[index].fd >= 0)
        return levels_[index].fd;
    std::size_t open = index;
    while (levels_[open].fd < 0)
        --open; // the root always stays open
    int fd = levels_[open].fd;
    for (std::size_t i = open + 1; i <= index; ++i) {
        Level reopened{levels_[i].name, -1, 0, MountPointsBelow::kNone};
        int child = openBelow(fd, levels_[i - 1], reopened);
        if (fd != levels_[open].fd)
            ::close(fd);
        if (child >= 0 && reopened.inode != levels_[i].inode) {
            ::close(child); // renamed or replaced since: not the directory we were in
            child = -1;
        }
        if (child < 0)
            return -1;
        fd = child;
    }
    keepOpen(index, fd);
    return fd;
}

bool PosixDirectoryTree::enter(std::string_view name)
{
    if (levels_.empty())
        return false;
    const int parent = levelDescriptor(levels_.size() - 1);
    if (parent < 0)
        return false;
    Level child{std::string(name), -1, 0, MountPointsBelow::kNone};
    const int fd = openBelow(parent, levels_.back(), child);
    if (fd < 0)
        return false;
    levels_.push_back(std::move(child));
    keepOpen(levels_.size() - 1, fd);
    return true;
}

void PosixDirectoryTree::leave()
{
    if (levels_.size() <= 1)
        return;
    const std::size_t parent = levels_.size() - 2;
    const int child = levels_.back().fd;
    const int up = levels_[parent].fd < 0 && child >= 0 ? openParent(child, levels_[parent]) : -1;
    closeLevel(levels_.size() - 1);
    levels_.pop_back();
    if (up >= 0)
        keepOpen(parent, up);
}

DirectoryId PosixDirectoryTree::currentDirectory() const
{
    if (levels_.empty())
        return {};
    return {static_cast<std::uint64_t>(device_), static_cast<std::uint64_t>(levels_.back().inode)};
}

std::optional<std::uint64_t> PosixDirectoryTree::fileSize(std::string_view name)
{
    if (levels_.empty())
        return std::nullopt;
    const int fd = levelDescriptor(levels_.size() - 1);
    nameBuffer_.assign(name);
    struct stat st
    {
    };
    if (fd < 0 || ::fstatat(fd, nameBuffer_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool PosixDirectoryTree::read(DirectoryListing& listing)
{
    listing.clear();
    if (levels_.empty())
        return false;
    const int fd = levelDescriptor(levels_.size() - 1);
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) < 0)
        return false;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer_.data(), buffer_.size());
        if (got == 0)
            return true;
        if (got < 0)
            return false;
        for (ssize_t pos = 0; pos < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.data() + pos);
            pos += entry->d_reclen;
            const char* name = entry->d_name;
            if (IsDotOrDotDot(name))
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st
                {
                };
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            }
            unsigned attributes = 0;
            if (type == DT_DIR)
                attributes |= faDirectory;
            if (name[0] == '.')
                attributes |= faHidden;
            listing.add(std::string_view(name, std::strlen(name)), attributes);
        }
    }
}

} // namespace host::linux_host
