// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/walk/directory_reading.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace host::linux_host {
namespace {

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Seconds are scaled before the nanoseconds are added, so 2 s and 5 ns give 2'000'000'005.
std::uint64_t Nanoseconds(std::int64_t seconds, std::int64_t nanoseconds)
{
    return static_cast<std::uint64_t>(seconds) * 1'000'000'000U + static_cast<std::uint64_t>(nanoseconds);
}

} // namespace

bool Examine(int fd, FileIdentity& id, bool birth)
{
    struct statx sx
    {
    };
    // The birth time is requested only when `birth` is set; the rest of the mask is always
    // requested.
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_CTIME | STATX_MNT_ID | (birth ? STATX_BTIME : 0U);
    if (::statx(fd, "", AT_EMPTY_PATH, mask, &sx) == 0) {
        id.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        id.inode = sx.stx_ino;
        // A kernel that does not fill in the mount id leaves its mask bit clear, and the identity
        // then records 0, meaning "not told".
        id.mount = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
        id.changed = Nanoseconds(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
        id.born = birth && (sx.stx_mask & STATX_BTIME) != 0
            ? Nanoseconds(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
            : 0;
        id.directory = S_ISDIR(sx.stx_mode);
        return true;
    }
    // This fallback runs only when statx fails; fstat gives neither mount nor birth time, so both
    // are set to 0.
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.mount = 0;
    id.changed = Nanoseconds(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    id.born = 0;
    id.directory = S_ISDIR(st.st_mode);
    return true;
}

bool RenumbersDirectories(int fd)
{
    struct statfs fs
    {
    };
    if (::fstatfs(fd, &fs) != 0)
        return false; // the stricter answer: directories are then told by inode
    // Only these three file-system types return true; any other type, or a failed fstatfs, returns
    // false.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

std::size_t QuarterOfDescriptorLimit()
{
    rlimit limit{};
    // If the limit cannot be read, a fixed share of 256 is used.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 256;
    if (limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    // For example, a soft limit of 1024 gives 256.
    return static_cast<std::size_t>(limit.rlim_cur / 4);
}

bool ReadEntries(int fd, std::vector<char>& buffer, DirectoryListing& listing)
{
    // The listing is emptied first, so after a failed read it may hold the entries read before the
    // error.
    listing.clear();
    for (;;) {
        // getdents64 returns 0 once the directory is exhausted, so the loop keeps refilling the
        // buffer until then.
        const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0)
            return false;
        for (ssize_t pos = 0; pos < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + pos);
            // The offset advances before any skip, so `continue` still moves on to the next
            // record.
            pos += entry->d_reclen;
            const char* name = entry->d_name;
            if (IsDotOrDotDot(name))
                continue;
            unsigned char type = entry->d_type;
            // With DT_UNKNOWN, the entry is checked without following links, so a symlink to a
            // directory counts as a file. If fstatat fails, the entry is not marked as a
            // directory.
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
