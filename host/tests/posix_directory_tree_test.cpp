// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux directory tree's mount checks: the mount table read by path components,
// and real bind mounts told apart by statx's mount id and by the mount table alike.
#include <gtest/gtest.h>

#include <string>

#include "host/linux/mount_points.h"
#include "host/linux/posix_directory_tree.h"
#include "testsupport/mount_namespace.h"
#include "testsupport/temp_tree.h"

namespace {

using host::linux_host::MountPointsBelow;
using host::linux_host::PosixDirectoryTree;

TEST(MountPointsBelow, ReadsTheMountPointsBelowTheRootComponentByComponent)
{
    const std::string table = "22 1 8:1 / / rw - ext4 /dev/vda rw\n"
                              "30 22 8:1 /tmp/a /tmp/r/b rw - ext4 /dev/vda rw\n"
                              "31 22 0:5 / /tmp/r/with\\040space\\134 rw - tmpfs tmpfs rw\n"
                              "32 22 8:1 / /tmp/rx rw - ext4 /dev/vda rw\n"
                              "33 22 8:1 / /tmp/r/deep/er/m rw - ext4 /dev/vda rw\n"
                              "34 22 8:1 /tmp/q /tmp/r rw - ext4 /dev/vda rw\n"
                              "not a mount line\n";
    const MountPointsBelow below(table, "/tmp/r");
    const int root = below.rootNode();
    ASSERT_NE(root, MountPointsBelow::kNone);
    EXPECT_EQ(below.rootMountId(), 34u);
    EXPECT_TRUE(below.isMountPoint(below.child(root, "b")));
    EXPECT_TRUE(below.isMountPoint(below.child(root, "with space\\")));
    EXPECT_EQ(below.child(root, "with"), MountPointsBelow::kNone);
    EXPECT_EQ(below.child(root, "rx"), MountPointsBelow::kNone);
    const int deep = below.child(root, "deep");
    EXPECT_FALSE(below.isMountPoint(deep));
    const int er = below.child(deep, "er");
    EXPECT_FALSE(below.isMountPoint(er));
    EXPECT_TRUE(below.isMountPoint(below.child(er, "m")));
    EXPECT_EQ(below.child(below.child(root, "c"), "m"), MountPointsBelow::kNone);

    const MountPointsBelow fromTop(table, "/");
    EXPECT_EQ(fromTop.rootMountId(), 22u);
    const int tmp = fromTop.child(fromTop.rootNode(), "tmp");
    EXPECT_FALSE(fromTop.isMountPoint(tmp));
    EXPECT_TRUE(fromTop.isMountPoint(fromTop.child(tmp, "rx")));
    const MountPointsBelow inside(table, "/tmp/r/b");
    EXPECT_EQ(inside.rootMountId(), 30u);
    EXPECT_EQ(inside.rootNode(), MountPointsBelow::kNone);
}

TEST(PosixDirectoryTree, BindMountsBelowTheRootAreNotEnteredByMountIdOrByTheMountTable)
{
    testsupport::TempTree tree;
    tree.file("a/x");
    tree.dir("b mount");
    tree.dir("c/d");
    const auto run = testsupport::InPrivateMountNamespace([&] {
        std::string out = testsupport::BindMount(tree.path("a"), tree.path("b mount"))
            + testsupport::BindMount(tree.root(), tree.path("c/d"));
        std::uint64_t ids[2][2] = {};
        int row = 0;
        for (const auto check :
            {PosixDirectoryTree::MountCheck::Automatic, PosixDirectoryTree::MountCheck::MountTableOnly}) {
            PosixDirectoryTree walk(check);
            if (!walk.openRoot(tree.root()))
                return out + "cannot open the root";
            out += walk.enter("a") ? "a " : "no-a ";
            walk.leave();
            out += walk.enter("b mount") ? "b " : "no-b ";
            out += walk.enter("c") ? "c " : "no-c ";
            out += walk.enter("d") ? "d\n" : "no-d\n";
            ids[row][0] = walk.rootMountId();
            // A mount point named as the root is a root like any other.
            if (!walk.openRoot(tree.path("b mount")))
                out += "cannot open the mounted root\n";
            ids[row++][1] = walk.rootMountId();
        }
        if (ids[0][0] == 0 || ids[0][0] == ids[0][1] || ids[0][0] != ids[1][0] || ids[0][1] != ids[1][1])
            out += "root mount ids differ between statx and the mount table, or are not told\n";
        return out;
    });
    if (!run.available)
        GTEST_SKIP() << run.whyNot;
    EXPECT_EQ(run.output, "a no-b c no-d\na no-b c no-d\n");
}

} // namespace
