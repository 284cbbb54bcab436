// SPDX-License-Identifier: GPL-3.0-or-later
// When a directory reached again is taken for the one a file was listed in: by inode
// where inode numbers last, by birth time where the file system renumbers directories.
#include <gtest/gtest.h>

#include "host/directory.h"

namespace {

using host::DirectoryId;

DirectoryId Lasting(std::uint64_t device, std::uint64_t inode)
{
    DirectoryId id;
    id.device = device;
    id.inode = inode;
    return id;
}

DirectoryId Renumbered(std::uint64_t device, std::uint64_t inode, std::uint64_t born)
{
    DirectoryId id = Lasting(device, inode);
    id.born = born;
    id.renumbered = true;
    return id;
}

DirectoryId Born(DirectoryId id, std::uint64_t born)
{
    id.born = born;
    return id;
}

TEST(SameDirectory, TellsDirectoriesApartByWhatTheirFileSystemKeeps)
{
    struct Case
    {
        const char* what;
        DirectoryId listed;
        DirectoryId now;
        bool same;
    };
    const Case cases[] = {
        {"the same inode", Lasting(8, 12), Lasting(8, 12), true},
        {"another inode", Lasting(8, 12), Lasting(8, 13), false},
        {"the same inode on another device", Lasting(8, 12), Lasting(9, 12), false},
        // A removed directory's number handed to a new one.
        {"the same inode, born later", Born(Lasting(8, 12), 1'000), Born(Lasting(8, 12), 2'000), false},
        {"the same inode and birth", Born(Lasting(8, 12), 1'000), Born(Lasting(8, 12), 1'000), true},
        {"renumbered, born at once", Renumbered(8, 3, 1'000), Renumbered(8, 17, 1'000), true},
        {"renumbered, born later", Renumbered(8, 3, 1'000), Renumbered(8, 17, 2'000), false},
        // A number handed out again after the listed directory was let go.
        {"renumbered, the old number on a later birth", Renumbered(8, 3, 1'000), Renumbered(8, 3, 2'000),
            false},
        {"renumbered, no birth time told", Renumbered(8, 3, 0), Renumbered(8, 17, 0), true},
        {"renumbered on another device", Renumbered(8, 3, 0), Renumbered(9, 3, 0), false},
        // Another file system now lies at the path.
        {"lasting, now renumbered", Lasting(8, 3), Renumbered(8, 3, 0), false},
        {"renumbered, now lasting", Renumbered(8, 3, 0), Lasting(8, 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::SameDirectory(c.listed, c.now), c.same) << c.what;
}

} // namespace
