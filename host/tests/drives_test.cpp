// SPDX-License-Identifier: GPL-3.0-or-later
// Which mounted volumes are drives: the classification by type, source and read-only flag.
#include <gtest/gtest.h>

#include "host/linux/linux_host.h"

namespace {

TEST(Drives, OnlyLocalFileSystemsThatStoreFilesAreWalked)
{
    struct Row
    {
        const char* type;
        const char* source;
        bool readOnly;
        bool drive;
    };
    const Row rows[] = {
        // Local storage, also read-only and also on a writable loop device.
        {"ext4", "/dev/sda1", false, true},
        {"btrfs", "/dev/nvme0n1p2", true, true},
        {"xfs", "/dev/mapper/vg-home", false, true},
        {"vfat", "/dev/sdb1", false, true},
        {"ntfs3", "/dev/sdc1", false, true},
        {"ext4", "/dev/loop4", false, true},
        {"tmpfs", "tmpfs", false, true},
        {"overlay", "overlay", false, true},
        // A disc in a real drive is a drive.
        {"iso9660", "/dev/sr0", true, true},
        {"udf", "/dev/sr0", true, true},
        // Pseudo file systems.
        {"proc", "proc", false, false},
        {"sysfs", "sysfs", false, false},
        {"cgroup2", "cgroup2", false, false},
        {"devpts", "devpts", false, false},
        {"devtmpfs", "udev", false, false},
        {"debugfs", "debugfs", false, false},
        {"mqueue", "mqueue", false, false},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", false, false},
        {"fuse.portal", "portal", false, false},
        {"none", "none", false, false},
        {"", "/dev/sda1", false, false},
        // Network file systems.
        {"nfs", "server:/export", false, false},
        {"nfs4", "server:/export", false, false},
        {"cifs", "//server/share", false, false},
        {"smb3", "//server/share", false, false},
        {"fuse.sshfs", "user@host:/home/user", false, false},
        {"sshfs", "user@host:/home/user", false, false},
        {"fuse.rclone", "remote:bucket", false, false},
        {"9p", "hostshare", false, false},
        // Read-only images: snaps, live media, disc images mounted from loop devices.
        {"squashfs", "/dev/loop3", true, false},
        {"squashfs", "/dev/sda3", true, false},
        {"erofs", "/dev/loop0", true, false},
        {"iso9660", "/dev/loop1", true, false},
        {"udf", "/dev/loop2", false, false},
        {"ext4", "/dev/loop5", true, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(host::linux_host::IsSearchableVolume(row.type, row.source, row.readOnly), row.drive)
            << row.type << " " << row.source << (row.readOnly ? " ro" : " rw");
}

} // namespace
