// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/removal/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
#include <vector>

#include "host/linux/unique_fd.h"
#include "host/linux/walk/mount_points.h"

namespace host::linux_host {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr int kMaxNameAttempts = 1000;
constexpr std::string_view kInfoExtension = ".trashinfo";
constexpr std::size_t kMaxTrashName = NAME_MAX - kInfoExtension.size();

struct TrashFolders
{
    UniqueFd files;
    UniqueFd info;
};

// Where the home trash lies: a folder the environment names, taken as it is, links and
// all, and the components below it, which are reached without following links.
struct HomeTrashPlace
{
    std::string base;
    std::vector<std::string> below;
};

// $XDG_DATA_HOME/Trash, with the base directory's default when it is unset.
std::optional<HomeTrashPlace> FindHomeTrash()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return HomeTrashPlace{dataHome, {"Trash"}};
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::nullopt;
    return HomeTrashPlace{home, {".local", "share", "Trash"}};
}

// A folder that only the effective user can enter: the program may run as root in a home
// another user controls (sudo -E, su -m), and must not move files where that user can reach.
bool IsPrivateFolder(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

bool IsOwnFolder(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}

// Opens the directory `name` below `parentFd`, making it with `mode` when missing;
// never through a link.
UniqueFd OpenOrMakeBelow(int parentFd, const char* name, mode_t mode)
{
    if (::mkdirat(parentFd, name, mode) != 0 && errno != EEXIST)
        return UniqueFd();
    return UniqueFd(::openat(parentFd, name, kDirectoryFlags | O_NOFOLLOW));
}

// The deepest folder on the way to a trash that exists, and the components still
// missing below it.
struct PartWay
{
    UniqueFd folder;
    std::deque<std::string> missing;
};

// Goes as far towards the home trash as its folders exist: the named base by its path (its
// nearest existing ancestor when it is missing), everything below it without links. A link
// on the way counts as missing, and is then found in the way of the folder to be made.
std::optional<PartWay> GoTowards(const HomeTrashPlace& place)
{
    PartWay way{UniqueFd(), {place.below.begin(), place.below.end()}};
    std::string base = place.base;
    way.folder.reset(::open(base.c_str(), kDirectoryFlags));
    while (!way.folder.valid()) {
        const auto slash = base.rfind('/');
        if (slash == std::string::npos || base.size() <= 1)
            return std::nullopt;
        if (slash + 1 < base.size())
            way.missing.push_front(base.substr(slash + 1));
        base.resize(slash == 0 ? 1 : slash);
        way.folder.reset(::open(base.c_str(), kDirectoryFlags));
    }
    while (!way.missing.empty()) {
        UniqueFd next(::openat(way.folder.get(), way.missing.front().c_str(), kDirectoryFlags | O_NOFOLLOW));
        if (!next.valid())
            break;
        way.folder = std::move(next);
        way.missing.pop_front();
    }
    return way;
}

// Makes the missing components with mode 0700 as the base directory rules ask, each only
// inside a folder of the effective user's own; gives the last one, the trash folder.
UniqueFd MakeRestOfWay(PartWay way)
{
    for (; !way.missing.empty(); way.missing.pop_front()) {
        if (!IsOwnFolder(way.folder.get()))
            return UniqueFd();
        way.folder = OpenOrMakeBelow(way.folder.get(), way.missing.front().c_str(), 0700);
        if (!way.folder.valid())
            return UniqueFd();
    }
    return std::move(way.folder);
}

// The folder `name` below an opened trash folder, made when missing; only a private one.
UniqueFd OpenPrivateBelow(int trashFd, const char* name)
{
    UniqueFd folder = OpenOrMakeBelow(trashFd, name, 0700);
    return folder.valid() && IsPrivateFolder(folder.get()) ? std::move(folder) : UniqueFd();
}

// files/ and info/ of an opened trash folder, made when missing; all three private.
std::optional<TrashFolders> OpenFolders(int trashFd)
{
    if (!IsPrivateFolder(trashFd))
        return std::nullopt;
    TrashFolders folders{OpenPrivateBelow(trashFd, "files"), UniqueFd()};
    if (folders.files.valid())
        folders.info = OpenPrivateBelow(trashFd, "info");
    if (!folders.info.valid())
        return std::nullopt;
    return folders;
}

// The way to the home trash when it serves `device`: when the deepest existing folder on
// that way is on it.
std::optional<PartWay> HomeTrashWayOn(dev_t device)
{
    const auto place = FindHomeTrash();
    auto way = place ? GoTowards(*place) : std::nullopt;
    struct stat st
    {
    };
    if (!way || ::fstat(way->folder.get(), &st) != 0 || st.st_dev != device)
        return std::nullopt;
    return way;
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
    const std::string uid = std::to_string(::geteuid());
    if (::fstatat(topFd.get(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)
        && (st.st_mode & S_ISVTX) != 0) {
        UniqueFd shared(::openat(topFd.get(), ".Trash", kDirectoryFlags | O_NOFOLLOW));
        UniqueFd own = shared.valid() ? OpenOrMakeBelow(shared.get(), uid.c_str(), 0700) : UniqueFd();
        if (own.valid() && ::fstat(own.get(), &st) == 0 && st.st_uid == ::geteuid())
            return OpenFolders(own.get());
    }
    UniqueFd own = OpenOrMakeBelow(topFd.get(), (".Trash-" + uid).c_str(), 0700);
    if (!own.valid() || ::fstat(own.get(), &st) != 0 || st.st_uid != ::geteuid())
        return std::nullopt;
    return OpenFolders(own.get());
}

// The home trash when it serves the file's device, else the volume's own. A home trash
// that serves it but cannot be had safely refuses the file: no other trash takes it.
std::optional<TrashFolders> OpenTrashFor(int directoryFd, dev_t device)
{
    if (auto way = HomeTrashWayOn(device)) {
        const UniqueFd trash = MakeRestOfWay(std::move(*way));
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

// The name a file takes in the trash at its `attempt`th try: its own, then with ".2",
// ".3"... after it. Its info file NAME.trashinfo must fit the 255 bytes of a name, so a name
// too long loses bytes before its extension, at a character's boundary.
std::string TrashName(const std::string& name, int attempt)
{
    const std::string counter = attempt == 1 ? "" : "." + std::to_string(attempt);
    if (name.size() + counter.size() <= kMaxTrashName)
        return name + counter;
    const auto dot = name.rfind('.');
    std::string extension = dot != std::string::npos && dot > 0 ? name.substr(dot) : "";
    if (extension.size() + counter.size() >= kMaxTrashName)
        extension.clear();
    const std::size_t room = kMaxTrashName - extension.size() - counter.size();
    std::size_t keep = room;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep; // a UTF-8 continuation byte: its character would be cut
    return name.substr(0, keep > 0 ? keep : room) + extension + counter;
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
        const std::string trashName = TrashName(entry, attempt);
        const std::string infoName = trashName + std::string(kInfoExtension);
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
