// SPDX-License-Identifier: GPL-3.0-or-later
// The search and the delete pass's remover on Windows, for paths the A calls would change
// or cannot take: names ending in a dot or a space (which normalising strips, reaching
// another file) and directories deeper than MAX_PATH. Each is walked and removed as the
// very name listed, or refused; no other file is ever touched.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/host.h"
#include "search/junk_search.h"
#include "search/tests/recording_sink.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::ExistsAsNamed;
using testsupport::TempTree;

// A file that normalising would change, with or without the file it would then reach.
struct NameCase
{
    const char* listed; // made and listed as it stands
    const char* mask;
    std::vector<const char*> others; // made as well, and never touched
};

const NameCase kNameCases[] = {
    {"errorlog.txt.", "*.?", {"errorlog.txt"}}, {"x.tmp ", "*.tmp?", {"x.tmp"}}, {"lone.log.", "*.?", {}},
    {"sub./x.tmp", "*.tmp", {"sub/x.tmp"}}, // a directory whose name ends in a dot
};

struct ListedRow
{
    std::string path;
    host::FoundIn foundIn;
};

// Walks `root` with `mask`: the row of `path`, or an empty one when it was not listed.
ListedRow WalkAndFind(const std::string& root, const std::string& mask, const std::string& path,
    searchtest::RecordingSink& sink)
{
    searchtest::Patterns patterns({mask});
    search::WalkDirectory(host::SystemHost(), root, patterns, sink);
    for (std::size_t i = 0; i < sink.paths.size(); ++i) {
        if (sink.paths[i] == path)
            return {path, sink.found[i]};
    }
    return {};
}

TEST(WindowsNames, ANameTheSystemWouldChangeIsDeletedAsItselfNeverRecycledAndNoOtherFileIsTouched)
{
    const testsupport::ScopedStopRequest stop;
    for (const NameCase& c : kNameCases) {
        // The shell normalises every path it is given, so such a name never goes to it.
        for (const bool recycle : {false, true}) {
            SCOPED_TRACE(std::string(c.listed) + (recycle ? ", recycled" : ", deleted"));
            const TempTree files;
            const std::string listed = files.fileAsNamed(std::string("d/") + c.listed);
            for (const char* other : c.others)
                files.fileAsNamed(std::string("d/") + other);
            searchtest::RecordingSink sink;
            const ListedRow row = WalkAndFind(files.path("d"), c.mask, listed, sink);
            ASSERT_FALSE(row.path.empty()) << "not listed";

            auto remover = host::SystemHost().newFileRemover();
            const host::Removal removal = recycle ? remover->recycle({row.path, row.foundIn})
                                                  : remover->deleteFile({row.path, row.foundIn});

            EXPECT_EQ(
                removal.outcome, recycle ? host::Removal::Outcome::Refused : host::Removal::Outcome::Removed)
                << removal.detail;
            EXPECT_EQ(ExistsAsNamed(listed), recycle);
            for (const char* other : c.others)
                EXPECT_TRUE(ExistsAsNamed(files.path(std::string("d/") + other))) << other;
        }
    }
}

// The root is what the user named, normalised as it always was (here a "/" read as
// "\\"): a file below it that the shell reaches as listed still goes to the Recycle Bin.
TEST(WindowsNames, AFileTheShellReachesAsListedIsRecycled)
{
    const testsupport::ScopedStopRequest stop;
    const TempTree tree;
    tree.file("d/plain.tmp");
    const std::string root = tree.root() + "/d";
    searchtest::RecordingSink sink;
    const ListedRow row = WalkAndFind(root, "*.tmp", root + "\\plain.tmp", sink);
    ASSERT_FALSE(row.path.empty()) << "not listed";

    const host::Removal removal = host::SystemHost().newFileRemover()->recycle({row.path, row.foundIn});

    EXPECT_EQ(removal.outcome, host::Removal::Outcome::Trashed) << removal.detail;
    EXPECT_FALSE(ExistsAsNamed(tree.path("d/plain.tmp")));
}

// Where the code page lacks a character of a name, the listing writes the default
// character "?" in its place, which names no file: never a look-alike ("A" for "\u0100")
// that names another file, which would then be deleted in its stead.
TEST(WindowsNames, ANameTheCodePageCannotWriteIsListedAsNoOtherFile)
{
    if (GetACP() == CP_UTF8)
        GTEST_SKIP() << "UTF-8 writes every name";
    const testsupport::ScopedStopRequest stop;
    const TempTree tree;
    const std::string other = tree.file("d/xA.tmp");
    const std::wstring unwritable = testsupport::ExtendedPath(tree.path("d")) + L"\\x\u0100.tmp";
    const HANDLE made = CreateFileW(unwritable.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    searchtest::RecordingSink sink;
    const ListedRow row = WalkAndFind(tree.path("d"), "x?.tmp", tree.path("d/x?.tmp"), sink);
    EXPECT_EQ(std::count(sink.paths.begin(), sink.paths.end(), other), 1) << "a look-alike name listed";
    ASSERT_FALSE(row.path.empty()) << "not listed with the default character";

    EXPECT_FALSE(host::SystemHost().newFileRemover()->deleteFile({row.path, row.foundIn}));
    EXPECT_TRUE(GetFileAttributesW(unwritable.c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(ExistsAsNamed(other));
}

// Directories whose paths reach MAX_PATH and beyond are walked, and their files removed.
TEST(WindowsNames, DirectoriesDeeperThanMaxPathAreWalkedAndTheirFilesRemoved)
{
    const testsupport::ScopedStopRequest stop;
    const TempTree tree;
    std::string deep = "d";
    while (tree.path(deep).size() < 2 * MAX_PATH)
        deep += "/a-directory-name-of-some-length";
    const std::string junk = tree.fileAsNamed(deep + "/junk.tmp");
    const std::string shallow = tree.fileAsNamed("d/near.tmp");
    // Chosen itself, the deep directory is one, as the walk finds it.
    EXPECT_EQ(host::SystemHost().directoryProblem(tree.path(deep)), "");

    searchtest::RecordingSink sink;
    const ListedRow row = WalkAndFind(tree.path("d"), "*.tmp", junk, sink);
    EXPECT_EQ(sink.paths.size(), 2u);
    EXPECT_EQ(sink.incompleteWalks, 0);
    ASSERT_FALSE(row.path.empty()) << "the deep file was not listed";

    const host::Removal removal = host::SystemHost().newFileRemover()->deleteFile({row.path, row.foundIn});
    EXPECT_EQ(removal.outcome, host::Removal::Outcome::Removed) << removal.detail;
    EXPECT_FALSE(ExistsAsNamed(junk));
    EXPECT_TRUE(ExistsAsNamed(shallow));
}

} // namespace
