// SPDX-License-Identifier: GPL-3.0-or-later
// Which mounted volumes are drives: the classification by type, source and read-only flag,
// the system's own locations left out, and each part of a file system listed once.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/linux/linux_host.h"
#include "testsupport/mount_namespace.h"
#include "testsupport/temp_tree.h"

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

TEST(Drives, EachPartOfAFileSystemOnceAndNoneOfTheSystemsLocations)
{
    struct Row
    {
        const char* point;
        const char* root; // the folder of its file system that the mount shows
        const char* type;
        const char* parentType;
        std::uint64_t device;
        bool drive;
    };
    const Row rows[] = {
        {"/", "/", "ext4", "", 1, true},
        {"/home", "/", "ext4", "ext4", 2, true},
        // The same file system again, whole: the shorter mount point lists it.
        {"/mnt/home-again", "/", "ext4", "ext4", 2, false},
        // A folder of it again: the walk of /home lists /home/me/share.
        {"/srv/share", "/me/share", "ext4", "ext4", 2, false},
        // A folder the walk never enters (hidden), or that a mount hides from it: only
        // the bind mount shows it.
        {"/srv/pictures", "/me/.cache/pictures", "ext4", "ext4", 2, true},
        {"/srv/under-home", "/home", "ext4", "ext4", 1, true},
        {"/data", "/", "xfs", "ext4", 3, true},
        {"/data/inner", "/inner", "xfs", "xfs", 3, true},
        // Subvolumes of one btrfs file system answer with devices of their own.
        {"/mnt/pool", "/", "btrfs", "ext4", 4, true},
        {"/mnt/snapshots", "/@snapshots", "btrfs", "ext4", 5, true},
        // The system's runtime state, also a chroot's, bind-mounted /dev or not.
        {"/dev/shm", "/", "tmpfs", "devtmpfs", 6, false},
        {"/sys/fs/cgroup", "/", "tmpfs", "sysfs", 7, false},
        {"/run", "/", "tmpfs", "ext4", 8, false},
        {"/run/user/1000", "/", "tmpfs", "tmpfs", 9, false},
        {"/srv/chroot/dev", "/", "devtmpfs", "ext4", 10, false},
        {"/srv/chroot/dev/shm", "/", "tmpfs", "devtmpfs", 11, false},
        {"/srv/chroot/sys/fs/cgroup", "/", "tmpfs", "sysfs", 12, false},
        {"/srv/jail/dev/shm", "/", "tmpfs", "ext4", 13, false},
        {"/srv/jail/run", "/", "tmpfs", "ext4", 14, false},
        // Storage below /run, and files in memory elsewhere, are the user's.
        {"/run/media/me/USB", "/", "vfat", "tmpfs", 15, true},
        {"/tmp", "/", "tmpfs", "ext4", 16, true},
        {"/home/me/ramdisk", "/", "tmpfs", "ext4", 17, true},
        {"/home/me/devel", "/", "ext4", "ext4", 18, true},
        // Of two mounts at one point, the later hides the earlier.
        {"/mnt/usb", "/", "vfat", "ext4", 19, false},
        {"/mnt/usb", "/", "exfat", "ext4", 20, true},
    };
    std::vector<host::linux_host::MountedVolume> volumes;
    for (const auto& row : rows) {
        volumes.push_back({row.point, row.root, row.type, row.parentType, "/dev/sda1", row.device,
            host::linux_host::IsSearchableVolume(row.type, "/dev/sda1", false)});
    }

    const std::vector<bool> drives = host::linux_host::ChooseDrives(volumes);

    ASSERT_EQ(drives.size(), std::size(rows));
    for (std::size_t i = 0; i < drives.size(); ++i)
        EXPECT_EQ(drives[i], rows[i].drive) << rows[i].point << " (" << rows[i].root << ")";
}

TEST(Drives, BindMountsAndRuntimeFileSystemsInAPrivateNamespaceAreNoFurtherDrives)
{
    testsupport::TempTree tree;
    for (const char* folder : {"vol", "sub-again", "vol-again", "from-hidden", "jail/dev/shm", "jail/run",
             "jail/sys/fs/cgroup", "chroot/devices", "plain/x", "plain-again"})
        tree.dir(folder);
    const auto run = testsupport::InPrivateMountNamespace([&] {
        const auto tmpfs = [](const std::string& at) {
            return ::mount("tmpfs", at.c_str(), "tmpfs", 0, nullptr) == 0
                ? ""
                : "cannot mount tmpfs at " + at + ": " + std::strerror(errno) + "\n";
        };
        std::string out = tmpfs(tree.path("vol"));
        for (const char* folder : {"vol/sub", "vol/.hidden/deep", "vol/self"})
            tree.dir(folder);
        // vol is a file system of its own; of its bind mounts, only those show what its
        // walk does not reach: a hidden folder, and a folder mounted on itself. plain is
        // a folder of the file system the tree lies on. The jail's runtime folders are
        // plain folders, the chroot's devices the system's /dev.
        out += testsupport::BindMount(tree.path("vol/sub"), tree.path("sub-again"));
        out += testsupport::BindMount(tree.path("vol"), tree.path("vol-again"));
        out += testsupport::BindMount(tree.path("vol/.hidden/deep"), tree.path("from-hidden"));
        out += testsupport::BindMount(tree.path("vol/self"), tree.path("vol/self"));
        out += testsupport::BindMount(tree.path("plain"), tree.path("plain-again"));
        for (const char* folder : {"jail/dev/shm", "jail/run", "jail/sys/fs/cgroup"})
            out += tmpfs(tree.path(folder));
        out += testsupport::BindMount("/dev", tree.path("chroot/devices"));
        out += tmpfs(tree.path("chroot/devices/shm"));
        const auto drives = host::SystemHost().drives();
        out += drives.empty() ? std::string("no drives\n") : drives.front().root + " first\n";
        std::vector<std::string> inTree; // in the mount table's order, which is not the order of mounting
        for (const auto& drive : drives) {
            if (drive.root.starts_with(tree.root() + "/"))
                inTree.push_back(drive.root.substr(tree.root().size() + 1));
        }
        std::sort(inTree.begin(), inTree.end());
        for (const auto& root : inTree)
            out += root + "\n";
        return out;
    });
    if (!run.available)
        GTEST_SKIP() << run.whyNot;

    EXPECT_EQ(run.output, "/ first\nfrom-hidden\nvol\nvol/self\n");
}

} // namespace
