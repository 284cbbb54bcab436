// SPDX-License-Identifier: GPL-3.0-or-later
// Reading which regular files the running processes hold open from /proc/<pid>/fd.
#include "host/linux/removal/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <tuple>

#include "host/linux/unique_fd.h"
#include "host/linux/walk/directory_reading.h"

namespace host::linux_host {
namespace {

// Calls `visit` with the name of each entry of the open directory `fd` that is a number
// (a process id in /proc, a descriptor in its fd folder) and that number.
template <typename Visit>
void ForEachNumberedEntry(int fd, std::vector<char>& buffer, Visit&& visit)
{
    for (ssize_t got; (got = ::getdents64(fd, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t pos = 0; pos < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + pos);
            pos += entry->d_reclen;
            const char* name = entry->d_name;
            const char* end = name + std::strlen(name);
            pid_t number = 0;
            if (name[0] >= '0' && name[0] <= '9' && std::from_chars(name, end, number).ptr == end)
                visit(name, number);
        }
    }
}

// The device and inode of the file the descriptor link `name` in `fdFolder` leads to;
// false when it is no regular file or has gone. The link is followed without asking a
// network file system for fresh attributes, so a stalled server cannot stall the scan.
bool RegularFileBehind(int fdFolder, const char* name, dev_t& device, ino_t& inode)
{
    struct statx sx
    {
    };
    if (::statx(fdFolder, name, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &sx) == 0) {
        device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        inode = sx.stx_ino;
        return (sx.stx_mask & STATX_TYPE) != 0 && S_ISREG(sx.stx_mode);
    }
    struct stat st
    {
    };
    if (errno != ENOSYS || ::fstatat(fdFolder, name, &st, 0) != 0)
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return S_ISREG(st.st_mode);
}

} // namespace

OpenFiles OpenFiles::Scan(const std::string& procRoot)
{
    OpenFiles found;
    const UniqueFd proc(::open(procRoot.c_str(), kDirectoryOpenFlags));
    if (!proc.valid())
        return found;
    const pid_t self = ::getpid();
    std::vector<char> processes(kDirectoryBufferSize);
    std::vector<char> descriptors(kDirectoryBufferSize);
    ForEachNumberedEntry(proc.get(), processes, [&](const char* name, pid_t pid) {
        if (pid == self)
            return;
        // Fails for a process that has ended or that this one may not inspect.
        const UniqueFd fdFolder(
            ::openat(proc.get(), (std::string(name) + "/fd").c_str(), kDirectoryOpenFlags));
        if (fdFolder.valid())
            found.addHeldBy(fdFolder.get(), pid, descriptors);
    });
    found.index();
    return found;
}

namespace {

// The last component of the path a descriptor's link shows: the name the file was
// opened under, or renamed to since.
std::string NameBehind(int fdFolder, const char* descriptor)
{
    char target[4096];
    const ssize_t length = ::readlinkat(fdFolder, descriptor, target, sizeof target);
    if (length <= 0)
        return {};
    const std::string_view path(target, static_cast<std::size_t>(length));
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace

void OpenFiles::addHeldBy(int fdFolder, pid_t pid, std::vector<char>& buffer)
{
    ForEachNumberedEntry(fdFolder, buffer, [&](const char* name, int /*descriptor*/) {
        Held file{0, 0, pid};
        if (RegularFileBehind(fdFolder, name, file.device, file.inode)) {
            held_.push_back(file);
            names_.insert(NameBehind(fdFolder, name));
        }
    });
}

void OpenFiles::index()
{
    const auto key = [](const Held& file) { return std::tie(file.device, file.inode, file.pid); };
    std::sort(held_.begin(), held_.end(), [&](const Held& a, const Held& b) { return key(a) < key(b); });
    const auto sameFile
        = [](const Held& a, const Held& b) { return a.device == b.device && a.inode == b.inode; };
    held_.erase(std::unique(held_.begin(), held_.end(), sameFile), held_.end());
    held_.shrink_to_fit();
    for (const Held& file : held_) {
        if (devices_.empty() || devices_.back() != file.device)
            devices_.push_back(file.device);
    }
}

bool OpenFiles::mayHold(std::string_view name) const
{
    return names_.contains(name);
}

bool OpenFiles::anyOn(dev_t device) const
{
    return std::binary_search(devices_.begin(), devices_.end(), device);
}

std::optional<pid_t> OpenFiles::holder(dev_t device, ino_t inode) const
{
    const auto at = std::lower_bound(held_.begin(), held_.end(), std::tie(device, inode),
        [](const Held& file, const auto& wanted) { return std::tie(file.device, file.inode) < wanted; });
    if (at == held_.end() || at->device != device || at->inode != inode)
        return std::nullopt;
    return at->pid;
}

std::string ProgramName(pid_t pid, const std::string& procRoot)
{
    const UniqueFd comm(
        ::open((procRoot + "/" + std::to_string(pid) + "/comm").c_str(), O_RDONLY | O_CLOEXEC));
    if (!comm.valid())
        return {};
    char name[64];
    const ssize_t got = ::read(comm.get(), name, sizeof name);
    if (got <= 0)
        return {};
    const auto length = static_cast<std::size_t>(got);
    return std::string(name, name[length - 1] == '\n' ? length - 1 : length);
}

} // namespace host::linux_host
