// SPDX-License-Identifier: GPL-3.0-or-later
// Protected folders: which paths they cover, and a walk that never enters them.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/host.h"
#include "host/path.h"
#include "search/junk_search.h"
#include "search/protected_folders.h"
#include "search/tests/recording_sink.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::TempTree;
using Paths = std::vector<std::string>;

// Written with "/" and turned into the system's separator.
std::string Native(std::string path)
{
    std::replace(path.begin(), path.end(), '/', host::kSeparator);
#if defined(_WIN32)
    return "C:" + path;
#else
    return path;
#endif
}

TEST(ProtectedFolders, CoverTheFolderAndWhatLiesInsideItOnly)
{
    // The first folder carries a trailing separator and the second does not, so the same cases
    // check both spellings and show that a folder covers itself and everything below it.
    const search::ProtectedFolders folders({Native("/home/u/keep/"), Native("/data")});
    struct Case
    {
        const char* path;
        bool covered;
    };
    // Each case is a path written with "/" and whether any folder should cover it;
    // "/home/u/keeper" and "/database" only share a prefix with a folder and must not be covered.
    const Case cases[] = {
        {"/home/u/keep", true},
        {"/home/u/keep/a.tmp", true},
        {"/home/u/keep/deep/b.tmp", true},
        {"/home/u/keeper/a.tmp", false}, // a longer name that starts alike
        {"/home/u/kee", false},
        {"/home/u", false},
        {"/data/x.tmp", true},
        {"/database/x.tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folders.protects(Native(c.path)), c.covered) << c.path;
    // contains holds only for a folder that was given, while protects also holds for anything
    // below one.
    EXPECT_TRUE(folders.contains(Native("/home/u/keep")));
    EXPECT_FALSE(folders.contains(Native("/home/u/keep/deep")));
}

TEST(ProtectedFolders, TakeOnlyFullPathsThatOneLineCanHold)
{
    search::ProtectedFolders folders;
    // A relative path or one holding a line break is refused, and add returns false.
    EXPECT_FALSE(folders.add("relative/folder"));
    EXPECT_FALSE(folders.add(Native("/with\nbreak")));
    EXPECT_TRUE(folders.add(Native("/keep")));
    // A trailing separator names the same folder, so add still succeeds but the list keeps one
    // entry.
    EXPECT_TRUE(folders.add(Native("/keep/"))); // the same folder, not a second one
    EXPECT_EQ(folders.folders(), Paths{Native("/keep")});
    // Removal with a trailing separator also matches the stored folder, leaving the set empty.
    folders.remove(Native("/keep/"));
    EXPECT_TRUE(folders.empty());
    // A set holding only the root covers every full path.
    const search::ProtectedFolders root({Native("/")});
    EXPECT_TRUE(root.protects(Native("/anything")));
}

// Supplies the walk's patterns as Patterns does, plus a set of protected folders that the walk
// asks for through protectedFolders().
class GuardedPatterns : public searchtest::Patterns
{
public:
    GuardedPatterns(std::vector<std::string> patterns, search::ProtectedFolders folders)
        : Patterns(std::move(patterns))
        , folders_(std::move(folders))
    {
    }
    // The pointer is to this object's own member, so it stays valid for as long as the object
    // lives.
    const search::ProtectedFolders* protectedFolders() override { return &folders_; }

private:
    search::ProtectedFolders folders_;
};

TEST(ProtectedFolders, AWalkNeverEntersThemNorStartsInsideThem)
{
    testsupport::ScopedStopRequest stop;
    TempTree tree;
    const std::string outside = tree.file("a.tmp");
    tree.file("keep/b.tmp");
    tree.file("keep/deep/c.tmp");
    const std::string keeper = tree.file("keeper/d.tmp");
    // Only "keep" is protected; "keeper" shares its prefix and must still be walked.
    GuardedPatterns patterns({"*.tmp"}, search::ProtectedFolders({tree.path("keep")}));

    searchtest::RecordingSink fromRoot;
    search::WalkDirectory(host::SystemHost(), tree.root(), patterns, fromRoot);
    Paths found = fromRoot.paths;
    // The walk reports in directory order, so the results are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Paths{outside, keeper}));

    // Starting at a protected folder or below one, neither a walk nor a scan of a single directory
    // reports anything.
    for (const std::string& start : {tree.path("keep"), tree.path("keep/deep")}) {
        searchtest::RecordingSink inside;
        search::WalkDirectory(host::SystemHost(), start, patterns, inside);
        search::ScanDirectory(host::SystemHost(), start, patterns, inside);
        EXPECT_EQ(inside.paths, Paths{}) << start;
    }
}

} // namespace
