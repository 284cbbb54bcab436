// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file of the program's own into a folder of the user's own: one that no other
// user can write to, nor put something else in the place of, so that what is found at the
// file's path afterwards is what was written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <string>

#include "host/linux/linux_host.h"
#include "host/linux/new_file.h"
#include "host/linux/unique_fd.h"

namespace host::linux_host {
namespace {

// O_PATH: a folder on the way need not be readable, only searchable, as for open(2).
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Whether only root and the effective user can change the entry: they own it and no one
// else may write to it, or the sticky bit keeps everyone else to their own entries (as in
// /tmp). A link's own mode means nothing.
bool OnlyRootOrUserCanChange(const struct stat& st)
{
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return false;
    return S_ISLNK(st.st_mode) || (st.st_mode & kOthersWrite) == 0 || (st.st_mode & S_ISVTX) != 0;
}

bool OnlyRootOrUserCanChange(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && OnlyRootOrUserCanChange(st);
}

// The user's own folder: the effective user owns it and no one else may write to it.
bool IsUsersOwn(int folder)
{
    struct stat st
    {
    };
    return ::fstat(folder, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & kOthersWrite) == 0;
}

// The names in `path`, without empty ones and ".".
std::deque<std::string> NamesIn(std::string_view path)
{
    std::deque<std::string> names;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

// The target of the link `name` in `folder`, when only root and the user can change the
// link; otherwise empty text with errno set (`notLink` when it is no link at all).
std::string LinkTarget(int folder, const std::string& name, int notLink)
{
    struct stat st
    {
    };
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (!S_ISLNK(st.st_mode)) {
        errno = notLink;
        return {};
    }
    if (!OnlyRootOrUserCanChange(st)) {
        errno = EACCES;
        return {};
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size()) {
        errno = length < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// Opens the folder `name` in `folder`, making it (for the user alone) when it is missing
// and `make` is set.
UniqueFd OpenOrMakeFolder(int folder, const std::string& name, bool make)
{
    UniqueFd next(::openat(folder, name.c_str(), kFolderFlags));
    if (!next.valid() && errno == ENOENT && make) {
        if (::mkdirat(folder, name.c_str(), 0700) != 0 && errno != EEXIST)
            return next;
        next.reset(::openat(folder, name.c_str(), kFolderFlags));
    }
    return next;
}

// Opens the folder at the absolute `path` one name at a time from the root, so that every
// folder it passes through and every link it follows is one only root and the user can
// change: no one else can send the path elsewhere afterwards. Missing folders are made when
// `make` is set. Gives no folder, with errno set, when it cannot.
UniqueFd OpenFolderNoOneElseCanMove(const std::string& path, bool make)
{
    if (path.empty() || path.front() != '/') {
        errno = ENOENT;
        return UniqueFd();
    }
    std::deque<std::string> names = NamesIn(path);
    UniqueFd folder(::open("/", kFolderFlags));
    int links = 0;
    while (folder.valid()) {
        if (!OnlyRootOrUserCanChange(folder.get())) {
            errno = EACCES;
            return UniqueFd();
        }
        if (names.empty())
            return folder;
        const std::string name = std::move(names.front());
        names.pop_front();
        UniqueFd next = OpenOrMakeFolder(folder.get(), name, make);
        if (!next.valid()) {
            // ENOTDIR (or ELOOP) may be a link: followed from here, as the kernel would.
            if (errno != ENOTDIR && errno != ELOOP)
                return next;
            const std::string target = LinkTarget(folder.get(), name, errno);
            if (target.empty())
                return next;
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return UniqueFd();
            }
            const std::deque<std::string> more = NamesIn(target);
            names.insert(names.begin(), more.begin(), more.end());
            if (target.front() == '/')
                folder.reset(::open("/", kFolderFlags));
            continue;
        }
        folder = std::move(next);
    }
    return folder;
}

} // namespace

std::string LinuxHost::writeOwnFile(
    const std::string& directory, std::string_view name, std::string_view bytes, bool makeFolder)
{
    const UniqueFd folder = OpenFolderNoOneElseCanMove(directory, makeFolder);
    int error = folder.valid() ? 0 : errno;
    if (error == 0 && !IsUsersOwn(folder.get()))
        error = EACCES;
    if (error == 0)
        error = ReplaceWithNewFile(folder.get(), std::string(name), bytes, S_IRUSR | S_IWUSR);
    return error == 0 ? std::string() : std::strerror(error);
}

} // namespace host::linux_host
