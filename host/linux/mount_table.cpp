/*
 * Finds which mount an open file lies on and where that mount is. MountIdOf asks statx for the
 * mount id and, when the kernel leaves STATX_MNT_ID out of the answer, reads the mnt_id field of
 * /proc/self/fdinfo instead. MountPointOf matches that id against the first field of each
 * /proc/self/mountinfo line and gives the fifth field with its octal escapes decoded, or empty
 * text when either lookup fails.
 */
#include "host/linux/mount_table.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

namespace host::linux_host {
namespace {

// The kernel writes space, tab, newline and backslash in mountinfo as \ooo.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Three octal digits must follow the backslash: "\040" reads as 32 in base 8, a space, and
        // i skips past the digits.
        if (text[i] == '\\' && i + 3 < text.size()) {
            int value = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 4, value, 8);
            // A backslash not followed by three octal digits is kept as it stands.
            if (error == std::errc() && end == text.data() + i + 4) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The mount id from /proc/self/fdinfo, for kernels whose statx does not report it.
std::optional<std::uint64_t> MountIdFromFdinfo(int fd)
{
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string key;
    std::uint64_t value = 0;
    // Each fdinfo line is "key: value", so words are read until "mnt_id:" and the number after it.
    while (info >> key) {
        if (key == "mnt_id:" && info >> value)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> MountIdOf(int fd)
{
    struct statx stx
    {
    };
    // Kernels without STATX_MNT_ID still succeed but leave the bit out of stx_mask, which sends
    // the call to fdinfo.
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &stx) == 0
        && (stx.stx_mask & STATX_MNT_ID) != 0)
        return stx.stx_mnt_id;
    return MountIdFromFdinfo(fd);
}

std::string MountPointOf(int fd)
{
    const auto id = MountIdOf(fd);
    if (!id)
        return {};
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        // mount-id parent-id major:minor root mount-point ...
        std::istringstream fields(line);
        std::uint64_t mountId = 0;
        std::string parent, device, root, mountPoint;
        // Only the numeric mount id is compared; the parent, device and root fields are read just
        // to reach the mount point.
        if (fields >> mountId >> parent >> device >> root >> mountPoint && mountId == *id)
            return Unescape(mountPoint);
    }
    return {};
}

} // namespace host::linux_host
