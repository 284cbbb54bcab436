// Mounted volumes as drive-list rows.
#include <QStorageInfo>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "host/linux/linux_host.h"

namespace host::linux_host {

bool IsStorageFileSystem(std::string_view type)
{
    static constexpr std::array<std::string_view, 26> kPseudo = {"proc", "sysfs", "cgroup", "cgroup2",
        "devpts", "devtmpfs", "debugfs", "tracefs", "securityfs", "mqueue", "pstore", "bpf", "configfs",
        "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs",
        "nfsd", "ramfs", "fuse.gvfsd-fuse", "fuse.portal", "none"};
    return !type.empty() && std::find(kPseudo.begin(), kPseudo.end(), type) == kPseudo.end();
}

std::vector<Drive> LinuxHost::drives()
{
    std::vector<Drive> rows;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QByteArray type = volume.fileSystemType();
        if (!IsStorageFileSystem(std::string_view(type.constData(), static_cast<std::size_t>(type.size()))))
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
