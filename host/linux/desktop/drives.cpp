// SPDX-License-Identifier: GPL-3.0-or-later
// Mounted volumes as drive-list rows: local file systems that hold the user's files, not
// pseudo or network file systems, nor read-only images mounted from loop devices, nor
// the system's runtime locations; and each part of a file system once, however many
// places it is mounted at.
#include <QStorageInfo>
#include <libmount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "host/linux/linux_host.h"

namespace host::linux_host {

namespace {

// File systems that libmount counts as pseudo but that hold the user's files.
constexpr std::array<std::string_view, 2> kStoragePseudo = {"tmpfs", "overlay"};
// Views of other files that libmount does not count as pseudo.
constexpr std::array<std::string_view, 1> kViews = {"fuse.portal"};
// Network mounts through FUSE that libmount does not know as such.
constexpr std::array<std::string_view, 6> kFuseNetwork
    = {"sshfs", "fuse.rclone", "fuse.s3fs", "fuse.gcsfuse", "fuse.smbnetfs", "davfs"};
// Formats that only ever hold read-only images (snaps, live media).
constexpr std::array<std::string_view, 3> kImageOnly = {"squashfs", "erofs", "cramfs"};
// Disc formats, images of them when mounted from a loop device.
constexpr std::array<std::string_view, 2> kDiscFormats = {"iso9660", "udf"};
// File systems in memory: the system's runtime state where they are mounted at dev,
// proc, sys or run, and the user's own elsewhere (/tmp, a RAM disk).
constexpr std::array<std::string_view, 2> kInMemory = {"tmpfs", "ramfs"};
constexpr std::array<std::string_view, 4> kRuntimeFolders = {"dev", "proc", "sys", "run"};
// Where the kernel shows itself, whatever is mounted there.
constexpr std::array<std::string_view, 3> kKernelFolders = {"/dev", "/proc", "/sys"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool IsPseudo(std::string_view type)
{
    return !type.empty() && ::mnt_fstype_is_pseudofs(std::string(type).c_str()) != 0
        && !Holds(kStoragePseudo, type);
}

// The part of `path` below the folder `base` ("" for `base` itself); nullopt when
// `path` is neither.
std::optional<std::string_view> Below(std::string_view path, std::string_view base)
{
    if (base == "/")
        return path.empty() || path[0] != '/' ? std::nullopt : std::optional(path.substr(1));
    if (path.substr(0, base.size()) != base)
        return std::nullopt;
    if (path.size() == base.size())
        return std::string_view();
    if (path[base.size()] != '/')
        return std::nullopt;
    return path.substr(base.size() + 1);
}

// Whether `test` holds for one of the folder names in `path`.
template <typename Test>
bool AnyName(std::string_view path, Test test)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (test(path.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

// Where the kernel or the system keep their own state: at or below /dev, /proc or /sys,
// inside a pseudo file system (a chroot's dev or sys), or a file system in memory at a
// runtime folder of the system or of a chroot (dev/shm, run, run/user/1000).
bool IsSystemLocation(const MountedVolume& volume)
{
    for (const std::string_view folder : kKernelFolders) {
        if (Below(volume.point, folder))
            return true;
    }
    if (IsPseudo(volume.parentType))
        return true;
    return Holds(kInMemory, volume.type)
        && AnyName(volume.point, [](std::string_view name) { return Holds(kRuntimeFolders, name); });
}

// Whether the walk of `drive` lists what `volume` shows: the same device, and its
// root inside the drive's, at a path below the drive's mount point that no hidden
// folder and no other mount point hides.
bool Covers(const MountedVolume& drive, const MountedVolume& volume, const std::vector<MountedVolume>& table)
{
    if (drive.device != volume.device)
        return false;
    const auto inside = Below(volume.root, drive.root);
    // The walk never enters a hidden folder.
    if (!inside || AnyName(*inside, [](std::string_view name) { return !name.empty() && name[0] == '.'; }))
        return false;
    std::string shown = drive.point;
    if (!inside->empty())
        shown.append(drive.point == "/" ? "" : "/").append(*inside);
    return std::none_of(table.begin(), table.end(), [&](const MountedVolume& mount) {
        const auto below = Below(mount.point, drive.point);
        return below && !below->empty() && Below(shown, mount.point);
    });
}

// The order in which volumes claim the files they show: a wider part of a file system
// first, and of two mounts of the same part the root, then the shorter mount point,
// then the earlier mount.
std::vector<std::size_t> ClaimOrder(const std::vector<MountedVolume>& volumes)
{
    std::vector<std::size_t> order(volumes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const MountedVolume& x = volumes[a];
        const MountedVolume& y = volumes[b];
        if (x.root.size() != y.root.size())
            return x.root.size() < y.root.size();
        if ((x.point == "/") != (y.point == "/"))
            return x.point == "/";
        return x.point.size() < y.point.size();
    });
    return order;
}

} // namespace

bool IsSearchableVolume(std::string_view type, std::string_view source, bool readOnly)
{
    if (type.empty())
        return false;
    const std::string name(type);
    if ((::mnt_fstype_is_pseudofs(name.c_str()) != 0 && !Holds(kStoragePseudo, type)) || Holds(kViews, type))
        return false;
    if (::mnt_fstype_is_netfs(name.c_str()) != 0 || Holds(kFuseNetwork, type))
        return false;
    if (Holds(kImageOnly, type))
        return false;
    const bool loop = source.substr(0, 9) == "/dev/loop";
    return !(loop && (readOnly || Holds(kDiscFormats, type)));
}

std::vector<bool> ChooseDrives(const std::vector<MountedVolume>& volumes)
{
    std::vector<bool> drive(volumes.size(), false);
    for (const std::size_t i : ClaimOrder(volumes)) {
        const MountedVolume& volume = volumes[i];
        // A later mount at the same point hides this one.
        const bool hidden = std::any_of(volumes.begin() + static_cast<std::ptrdiff_t>(i) + 1, volumes.end(),
            [&](const MountedVolume& later) { return later.point == volume.point; });
        if (!volume.storesFiles || hidden || IsSystemLocation(volume))
            continue;
        bool covered = false;
        for (std::size_t j = 0; j < volumes.size() && !covered; ++j)
            covered = drive[j] && Covers(volumes[j], volume, volumes);
        drive[i] = !covered;
    }
    return drive;
}

namespace {

// The mount table of this process in its order, with what the drive list weighs.
std::vector<MountedVolume> ReadMountTable()
{
    std::vector<MountedVolume> volumes;
    libmnt_table* table = ::mnt_new_table_from_file("/proc/self/mountinfo");
    libmnt_iter* iter = ::mnt_new_iter(MNT_ITER_FORWARD);
    std::vector<std::pair<int, int>> ids; // each row's id and its parent's
    libmnt_fs* fs = nullptr;
    while (table && iter && ::mnt_table_next_fs(table, iter, &fs) == 0) {
        const auto text = [](const char* value) { return std::string(value ? value : ""); };
        MountedVolume volume{text(::mnt_fs_get_target(fs)), text(::mnt_fs_get_root(fs)),
            text(::mnt_fs_get_fstype(fs)), {}, text(::mnt_fs_get_source(fs))};
        ids.emplace_back(::mnt_fs_get_id(fs), ::mnt_fs_get_parent_id(fs));
        volumes.push_back(std::move(volume));
    }
    ::mnt_free_iter(iter);
    ::mnt_unref_table(table);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        for (std::size_t j = 0; j < volumes.size(); ++j) {
            if (j != i && ids[j].first == ids[i].second)
                volumes[i].parentType = volumes[j].type;
        }
    }
    return volumes;
}

// Fills in the device of each volume that may be a drive, and whether it stores files:
// its type, its source and a root folder that answers (bind mounts of single files, as
// containers make them, are no drives).
void ExamineVolumes(std::vector<MountedVolume>& volumes)
{
    for (MountedVolume& volume : volumes) {
        struct stat st
        {
        };
        struct statvfs vfs
        {
        };
        if (!IsSearchableVolume(volume.type, volume.source, false) || ::stat(volume.point.c_str(), &st) != 0
            || !S_ISDIR(st.st_mode) || ::statvfs(volume.point.c_str(), &vfs) != 0)
            continue;
        volume.device = static_cast<std::uint64_t>(st.st_dev);
        volume.storesFiles = IsSearchableVolume(volume.type, volume.source, (vfs.f_flag & ST_RDONLY) != 0);
    }
}

} // namespace

std::vector<Drive> LinuxHost::drives()
{
    std::vector<MountedVolume> volumes = ReadMountTable();
    ExamineVolumes(volumes);
    const std::vector<bool> chosen = ChooseDrives(volumes);
    std::vector<Drive> rows;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        if (!chosen[i])
            continue;
        const QStorageInfo volume(QFile::decodeName(QByteArray::fromStdString(volumes[i].point)));
        Drive drive{volumes[i].point, volume.name().toStdString()};
        if (drive.label.empty())
            drive.label = volumes[i].source;
        rows.push_back(std::move(drive));
    }
    std::stable_partition(rows.begin(), rows.end(), [](const Drive& d) { return d.root == "/"; });
    return rows;
}

} // namespace host::linux_host
