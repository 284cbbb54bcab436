// SPDX-License-Identifier: GPL-3.0-or-later
// Host::writeOwnFile on Linux: a new file, for its owner alone, only in a folder of the
// user's own that no other user can write to or move.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "testsupport/read_file.h"
#include "testsupport/temp_tree.h"
#include "testsupport/unprivileged.h"

namespace {

using testsupport::ReadWholeFile;
using testsupport::TempTree;

constexpr uid_t kNobody = 65534;

mode_t ModeOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(OwnFile, WritesANewFileForItsOwnerAloneInFoldersMadeForTheUserAlone)
{
    TempTree tree;
    const std::string folder = tree.path("made/here");
    host::Host& system = host::SystemHost();

    ASSERT_EQ(system.writeOwnFile(folder, "Del.bat", "first", true), "");
    ASSERT_EQ(system.writeOwnFile(folder, "Del.bat", "second\r\n", false), "");

    EXPECT_EQ(ReadWholeFile(folder + "/Del.bat"), "second\r\n");
    EXPECT_EQ(ModeOf(folder + "/Del.bat"), 0600U);
    EXPECT_EQ(ModeOf(tree.path("made")), 0700U);
    EXPECT_EQ(ModeOf(folder), 0700U);
    // The temporary names are gone: the folder holds the file and nothing else.
    EXPECT_EQ(testsupport::DirectoryOrder(folder), std::vector<std::string>{"Del.bat"});
}

// Root and nobody (a real second user), each writing into folders the other has a say in.
TEST(OwnFile, WritesOnlyWhereNoOtherUserCanWriteNorMoveThePath)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, with the user nobody as the other user";
    if (const char* why = testsupport::WhyNoUnprivilegedUser(); *why != '\0')
        GTEST_SKIP() << why;
    TempTree tree;
    auto give = [&](const std::string& relative) {
        ASSERT_EQ(::lchown(tree.path(relative).c_str(), kNobody, kNobody), 0) << relative;
    };
    for (const char* dir : {"sticky", "rootdir", "shared", "home", "home/groupw", "home/other"})
        tree.dir(dir);
    ::chmod(tree.path("sticky").c_str(), 01777);
    ::chmod(tree.path("shared").c_str(), 0777);
    for (const char* dir : {"sticky/nobodys", "shared/nobodys"})
        tree.dir(dir);
    tree.symlink("../rootdir", "sticky/ours");
    tree.symlink("../rootdir", "sticky/theirs");
    tree.symlink("other", "home/link");
    for (const char* entry : {"sticky/nobodys", "shared/nobodys", "sticky/theirs", "home", "home/groupw",
             "home/other", "home/link"})
        give(entry);
    ::chmod(tree.path("home/groupw").c_str(), 0775);
    tree.file("file");

    struct Case
    {
        bool asNobody;
        std::string folder;
        bool make;
        std::string result;
    };
    const Case cases[] = {
        {false, "rootdir", false, ""},
        // A link in a sticky folder is followed when it is root's own, not another user's.
        {false, "sticky/ours", false, ""},
        {false, "sticky/theirs", false, "Permission denied"},
        // Nothing goes into, nor is made in, another user's folder.
        {false, "home/other", false, "Permission denied"},
        {false, "home/rootmade/state", true, "Permission denied"},
        // The sticky bit keeps everyone else to their own entries.
        {true, "sticky/nobodys", false, ""},
        {true, "shared/nobodys", false, "Permission denied"},
        {true, "home/groupw", false, "Permission denied"},
        {true, "home/link", false, ""},
        {true, "home/made/state", true, ""},
        {true, "home/missing", false, "No such file or directory"},
        {true, "file/sub", false, "Not a directory"},
    };
    for (const auto& c : cases) {
        const std::string folder = tree.path(c.folder);
        auto write = [&] { return host::SystemHost().writeOwnFile(folder, "Del.bat", "bytes", c.make); };
        const bool asExpected = c.asNobody
            ? testsupport::RunUnprivileged([&] { return write() == c.result ? 0 : 1; }) == 0
            : write() == c.result;
        EXPECT_TRUE(asExpected) << (c.asNobody ? "nobody, " : "root, ") << c.folder << ": not "
                                << (c.result.empty() ? "written" : c.result);
        if (c.result.empty()) {
            EXPECT_EQ(ReadWholeFile(folder + "/Del.bat"), "bytes") << c.folder;
        }
    }
    EXPECT_FALSE(testsupport::Exists(tree.path("home/rootmade")));
    EXPECT_EQ(testsupport::DirectoryOrder(tree.path("home/other")), std::vector<std::string>{"Del.bat"});
}

} // namespace
