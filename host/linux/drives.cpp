// SPDX-License-Identifier: GPL-3.0-or-later
// Mounted volumes as drive-list rows: local file systems that hold the user's files, not
// pseudo or network file systems, nor read-only images mounted from loop devices.
#include <QStorageInfo>
#include <libmount.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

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

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view type)
{
    return std::find(list.begin(), list.end(), type) != list.end();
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

std::vector<Drive> LinuxHost::drives()
{
    std::vector<Drive> rows;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QByteArray type = volume.fileSystemType();
        const QByteArray source = volume.device();
        if (!IsSearchableVolume(std::string_view(type.constData(), static_cast<std::size_t>(type.size())),
                std::string_view(source.constData(), static_cast<std::size_t>(source.size())),
                volume.isReadOnly()))
            continue;
        const QByteArray root = QFile::encodeName(volume.rootPath());
        // Bind mounts of single files (as containers make them) are no drives.
        struct stat st
        {
        };
        if (::stat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        Drive drive{root.toStdString(), volume.name().toStdString()};
        if (drive.label.empty())
            drive.label = volume.device().toStdString();
        const bool seen
            = std::any_of(rows.begin(), rows.end(), [&](const Drive& d) { return d.root == drive.root; });
        if (!seen)
            rows.push_back(std::move(drive));
    }
    std::stable_partition(rows.begin(), rows.end(), [](const Drive& d) { return d.root == "/"; });
    return rows;
}

} // namespace host::linux_host
