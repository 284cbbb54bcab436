#include "host/linux/posix_directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

} // namespace

PosixDirectoryTree::PosixDirectoryTree()
    : buffer_(kBufferSize)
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
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    device_ = st.st_dev;
    levels_.push_back({std::string(), -1, st.st_ino});
    keepOpen(0, fd);
    return true;
}

int PosixDirectoryTree::openBelow(int parentFd, const std::string& name, ino_t* inode) const
{
    const int fd = ::openat(parentFd, name.c_str(), kOpenFlags | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    // A mount point below the root is skipped like an unreadable directory.
    if (::fstat(fd, &st) != 0 || st.st_dev != device_) {
        ::close(fd);
        return -1;
    }
    *inode = st.st_ino;
    return fd;
}

void PosixDirectoryTree::keepOpen(std::size_t index, int fd)
{
    if (openCount_ >= kMaxOpenLevels) {
        // Give up the shallowest descriptor below the root; it is reopened if needed.
        for (std::size_t i = 1; i < levels_.size(); ++i) {
            if (levels_[i].fd >= 0 && i != index) {
                ::close(levels_[i].fd);
                levels_[i].fd = -1;
                --openCount_;
                break;
            }
        }
    }
    levels_[index].fd = fd;
    ++openCount_;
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
        ino_t inode = 0;
        int child = openBelow(fd, levels_[i].name, &inode);
        if (fd != levels_[open].fd)
            ::close(fd);
        if (child >= 0 && inode != levels_[i].inode) {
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
    std::string childName(name);
    ino_t inode = 0;
    const int fd = openBelow(parent, childName, &inode);
    if (fd < 0)
        return false;
    levels_.push_back({std::move(childName), -1, inode});
    keepOpen(levels_.size() - 1, fd);
    return true;
}

void PosixDirectoryTree::leave()
{
    if (levels_.size() <= 1)
        return;
    if (levels_.back().fd >= 0) {
        ::close(levels_.back().fd);
        --openCount_;
    }
    levels_.pop_back();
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
