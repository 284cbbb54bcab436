// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux directory tree's mount checks: the mount table read by path components,
// and real bind mounts told apart by statx's mount id and by the mount table alike.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/linux/walk/mount_points.h"
#include "host/linux/walk/posix_directory_tree.h"
#include "testsupport/mount_namespace.h"
#include "testsupport/temp_tree.h"

namespace {

using host::linux_host::MountPointsBelow;
using host::linux_host::PosixDirectoryTree;

// The table follows the mountinfo layout: mount id, parent id, device, root within its filesystem,
// mount point, options, "-", type, source, options. Only mount points strictly below the given
// root become nodes, split on '/'. The root's own mount id is taken from the line whose mount
// point equals the root. The last line is skipped rather than making the whole table fail.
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
    // The decoded space stays inside the one component, so "with" alone names nothing.
    EXPECT_EQ(below.child(root, "with"), MountPointsBelow::kNone);
    EXPECT_EQ(below.child(root, "rx"), MountPointsBelow::kNone);
    // Components on the way to a mount point are nodes too, but only the last one of each mount
    // point is marked.
    const int deep = below.child(root, "deep");
    EXPECT_FALSE(below.isMountPoint(deep));
    const int er = below.child(deep, "er");
    EXPECT_FALSE(below.isMountPoint(er));
    EXPECT_TRUE(below.isMountPoint(below.child(er, "m")));
    // A lookup on kNone gives kNone again, so lookups can be chained without checking each step.
    EXPECT_EQ(below.child(below.child(root, "c"), "m"), MountPointsBelow::kNone);

    const MountPointsBelow fromTop(table, "/");
    EXPECT_EQ(fromTop.rootMountId(), 22u);
    const int tmp = fromTop.child(fromTop.rootNode(), "tmp");
    EXPECT_FALSE(fromTop.isMountPoint(tmp));
    EXPECT_TRUE(fromTop.isMountPoint(fromTop.child(tmp, "rx")));
    // A root that is itself the deepest mount point has nothing below it: there is no node, yet
    // its mount id (30) is still told.
    const MountPointsBelow inside(table, "/tmp/r/b");
    EXPECT_EQ(inside.rootMountId(), 30u);
    EXPECT_EQ(inside.rootNode(), MountPointsBelow::kNone);
}

// Inside a private mount namespace, "a" is bound onto "b mount" and the root onto "c/d". Each
// mount check must refuse to enter both mount points while entering the plain directories.
TEST(PosixDirectoryTree, BindMountsBelowTheRootAreNotEnteredByMountIdOrByTheMountTable)
{
    testsupport::TempTree tree;
    tree.file("a/x");
    tree.dir("b mount");
    tree.dir("c/d");
    const auto run = testsupport::InPrivateMountNamespace([&] {
        // The expected output at the end holds only if both calls give empty text, so any text
        // they return shows up in the mismatch.
        std::string out = testsupport::BindMount(tree.path("a"), tree.path("b mount"))
            + testsupport::BindMount(tree.root(), tree.path("c/d"));
        // Row 0 is the Automatic check and row 1 is MountTableOnly; column 0 is the tree root's
        // mount id and column 1 is that of "b mount" opened as a root.
        std::uint64_t ids[2][2] = {};
        int row = 0;
        for (const auto check :
            {PosixDirectoryTree::MountCheck::Automatic, PosixDirectoryTree::MountCheck::MountTableOnly}) {
            PosixDirectoryTree walk(check);
            if (!walk.openRoot(tree.root()))
                return out + "cannot open the root";
            out += walk.enter("a") ? "a " : "no-a ";
            walk.leave();
            // A refused enter leaves the walk where it was, which is why "c" is then entered from
            // the root.
            out += walk.enter("b mount") ? "b " : "no-b ";
            out += walk.enter("c") ? "c " : "no-c ";
            // "d" carries the root itself, so entering it would walk the same tree again.
            out += walk.enter("d") ? "d\n" : "no-d\n";
            ids[row][0] = walk.rootMountId();
            // A mount point named as the root is a root like any other.
            if (!walk.openRoot(tree.path("b mount")))
                out += "cannot open the mounted root\n";
            ids[row++][1] = walk.rootMountId();
        }
        // Both ids must be known, the two roots must sit on different mounts, and both checks must
        // give the same id for each root.
        if (ids[0][0] == 0 || ids[0][0] == ids[0][1] || ids[0][0] != ids[1][0] || ids[0][1] != ids[1][1])
            out += "root mount ids differ between statx and the mount table, or are not told\n";
        return out;
    });
    // When no private mount namespace can be had, the test is skipped rather than failed.
    if (!run.available)
        GTEST_SKIP() << run.whyNot;
    // The same line is printed twice, once for each mount check.
    EXPECT_EQ(run.output, "a no-b c no-d\na no-b c no-d\n");
}

} // namespace

namespace {

using Sizes = std::map<std::uint64_t, std::optional<std::uint64_t>>;

// With all set, this waits for every size still asked for; otherwise it takes only the sizes
// already read, waiting zero milliseconds. emplace fails on a ticket it has seen before, so each
// ticket must come once.
void TakeInto(PosixDirectoryTree& walk, Sizes& sizes, bool all)
{
    std::vector<host::LateSize> taken;
    walk.takeSizes(taken, all ? host::kWaitForAllSizes : std::chrono::milliseconds(0));
    for (const host::LateSize& size : taken)
        EXPECT_TRUE(sizes.emplace(size.ticket, size.bytes).second) << "ticket " << size.ticket << " twice";
}

} // namespace

// Sizes asked for later are read as fileSize reads them, from the directory the walk
// stood in when it asked, however far the walk has gone since and whatever has been
// renamed meanwhile.
TEST(PosixDirectoryTree, SizesAskedForLaterComeFromTheDirectoryTheWalkStoodIn)
{
    testsupport::TempTree tree;
    tree.file("r/a.tmp", std::string(10, 'a'));
    tree.symlink("/some/target", "r/link.tmp");
    tree.file("r/sub/b.tmp", "bbb");
    PosixDirectoryTree walk;
    ASSERT_TRUE(walk.openRoot(tree.path("r")));
    ASSERT_TRUE(walk.readsSizesLater());

    // Tickets 1 to 3 are asked while the walk stands in "r"; ticket 4 is asked after entering
    // "sub".
    walk.requestSize("a.tmp", 1);
    // A missing file gives an empty size rather than an error.
    walk.requestSize("missing.tmp", 2);
    // The expected size is the length of the link's target text, so the link itself is measured,
    // not what it points to.
    walk.requestSize("link.tmp", 3);
    ASSERT_TRUE(walk.enter("sub"));
    walk.requestSize("b.tmp", 4);
    walk.leave();
    // The directory the size was asked in is moved away and another takes its name.
    ASSERT_EQ(::rename(tree.path("r/sub").c_str(), tree.path("r/moved").c_str()), 0);
    tree.file("r/sub/b.tmp", std::string(500, 'x'));

    Sizes sizes;
    TakeInto(walk, sizes, true);
    EXPECT_EQ(sizes, (Sizes{{1, 10}, {2, std::nullopt}, {3, std::string("/some/target").size()}, {4, 3}}));
}

// A walk that asks for many sizes gets them while it goes on, and one that ends with
// sizes still asked for leaves nothing running.
TEST(PosixDirectoryTree, SizesAskedForLaterArriveWhileTheWalkGoesOn)
{
    testsupport::TempTree tree;
    constexpr std::uint64_t kFiles = 300;
    for (std::uint64_t i = 0; i < kFiles; ++i)
        tree.file("r/f" + std::to_string(i), std::string(i, 'x'));

    Sizes sizes;
    {
        PosixDirectoryTree walk;
        ASSERT_TRUE(walk.openRoot(tree.path("r")));
        for (std::uint64_t i = 0; i < kFiles; ++i)
            walk.requestSize("f" + std::to_string(i), i);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sizes.empty() && std::chrono::steady_clock::now() < giveUp) {
            TakeInto(walk, sizes, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(sizes.empty()) << "no size came before the walk asked for all of them";
        TakeInto(walk, sizes, true);

        PosixDirectoryTree abandoned;
        ASSERT_TRUE(abandoned.openRoot(tree.path("r")));
        for (std::uint64_t i = 0; i < kFiles; ++i)
            abandoned.requestSize("f" + std::to_string(i), i);
    }
    // Only the first walk fills sizes, so exactly 300 tickets must be there.
    ASSERT_EQ(sizes.size(), kFiles);
    for (const auto& [ticket, bytes] : sizes)
        EXPECT_EQ(bytes, ticket);
}
