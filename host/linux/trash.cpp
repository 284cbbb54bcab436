// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "host/linux/mount_points.h"
#include "host/linux/unique_fd.h"

namespace host::linux_host {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr int kMaxNameAttempts = 1000;

struct TrashFolders
{
    UniqueFd files;
    UniqueFd info;
};

// $XDG_DATA_HOME/Trash, with the base directory's default when it is unset.
std::string HomeTrashPath()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/Trash";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + "/.local/share/Trash";
}

// Opens the directory `name` below `parentFd`, making it with `mode` when missing;
// never through a link.
UniqueFd OpenOrMakeBelow(int parentFd, const char* name, mode_t mode)
{
    if (::mkdirat(parentFd, name, mode) != 0 && errno != EEXIST)
        return UniqueFd();
    return UniqueFd(::openat(parentFd, name, kDirectoryFlags | O_NOFOLLOW));
}

// Opens `path`, making each missing component with mode 0700 as the base directory
// rules ask; the components that exist are taken as they are.
UniqueFd OpenOrMakePath(const std::string& path)
{
    UniqueFd fd(::open(path.c_str(), kDirectoryFlags));
    if (fd.valid() || errno != ENOENT)
        return fd;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
    return UniqueFd(::open(path.c_str(), kDirectoryFlags));
}

// files/ and info/ of an opened trash folder, made when missing.
std::optional<TrashFolders> OpenFolders(int trashFd)
{
    TrashFolders folders{OpenOrMakeBelow(trashFd, "files", 0700), OpenOrMakeBelow(trashFd, "info", 0700)};
    if (!folders.files.valid() || !folders.info.valid())
        return std::nullopt;
    return folders;
}

// The device the home trash is (or would be) on: its nearest existing ancestor's.
std::optional<dev_t> HomeTrashDevice(const std::string& trashPath)
{
    std::string path = trashPath;
    struct stat st
    {
    };
    while (::stat(path.c_str(), &st) != 0) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos || path.size() <= 1)
            return std::nullopt;
        path.resize(slash == 0 ? 1 : slash);
    }
    return st.st_dev;
}

// $topdir/.Trash/$uid when the administrator provided a sticky .Trash, else
// $topdir/.Trash-$uid, which must be the user's own directory.
std::optional<TrashFolders> OpenVolumeTrash(int directoryFd, dev_t device)
{
    const std::string top = MountPointsBelow::ForDirectory(directoryFd).rootMountPoint();
    UniqueFd topFd(top.empty() ? -1 : ::open(top.c_str(), kDirectoryFlags));
    struct stat st
    {
    };
    if (!topFd.valid() || ::fstat(topFd.get(), &st) != 0 || st.st_dev != device)
        return std::nullopt;
    const std::string uid = std::to_string(::getuid());
    if (::fstatat(topFd.get(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)
        && (st.st_mode & S_ISVTX) != 0) {
        UniqueFd shared(::openat(topFd.get(), ".Trash", kDirectoryFlags | O_NOFOLLOW));
        UniqueFd own = shared.valid() ? OpenOrMakeBelow(shared.get(), uid.c_str(), 0700) : UniqueFd();
        if (own.valid() && ::fstat(own.get(), &st) == 0 && st.st_uid == ::getuid())
            return OpenFolders(own.get());
    }
    UniqueFd own = OpenOrMakeBelow(topFd.get(), (".Trash-" + uid).c_str(), 0700);
    if (!own.valid() || ::fstat(own.get(), &st) != 0 || st.st_uid != ::getuid())
        return std::nullopt;
    return OpenFolders(own.get());
}

std::optional<TrashFolders> OpenTrashFor(int directoryFd, dev_t device)
{
    const std::string home = HomeTrashPath();
    if (!home.empty() && HomeTrashDevice(home) == device) {
        UniqueFd trash = OpenOrMakePath(home);
        return trash.valid() ? OpenFolders(trash.get()) : std::nullopt;
    }
    return OpenVolumeTrash(directoryFd, device);
}

// The path as a trash info file stores it: bytes outside the unreserved set and "/"
// percent-encoded.
std::string EncodePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~'
            || byte == '/';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

std::string InfoText(const std::string& originalPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + EncodePath(originalPath) + "\nDeletionDate=" + date + "\n";
}

bool WriteInfo(int fd, const std::string& text)
{
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

} // namespace

bool MoveToTrash(int directoryFd, std::string_view name, const std::string& originalPath)
{
    const std::string entry(name);
    struct stat st
    {
    };
    // Only files go to the trash: a directory would take its whole tree with it.
    if (::fstatat(directoryFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return false;
    const auto folders = OpenTrashFor(directoryFd, st.st_dev);
    if (!folders)
        return false;
    const std::string info = InfoText(originalPath);
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::string trashName = attempt == 1 ? entry : entry + "." + std::to_string(attempt);
        const std::string infoName = trashName + ".trashinfo";
        UniqueFd infoFd(::openat(folders->info.get(), infoName.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFd.valid()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = WriteInfo(infoFd.get(), info);
        infoFd.reset();
        if (written
            && ::renameat2(
                   directoryFd, entry.c_str(), folders->files.get(), trashName.c_str(), RENAME_NOREPLACE)
                == 0)
            return true;
        const int error = errno;
        ::unlinkat(folders->info.get(), infoName.c_str(), 0);
        if (!written || error != EEXIST)
            return false;
    }
    return false;
}

} // namespace host::linux_host
