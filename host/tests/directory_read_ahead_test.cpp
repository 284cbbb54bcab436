// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux directory tree with readers reading ahead of the walk: the same listings in
// the same order as without them, never a listing of another directory than the one
// the walk opened, and a clean end wherever the walk stops.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/linux/walk/posix_directory_tree.h"
#include "testsupport/temp_tree.h"

namespace {

using host::linux_host::PosixDirectoryTree;
using ReadAhead = PosixDirectoryTree::ReadAhead;
using testsupport::TempTree;

// One directory as the walk read it: its path below the root and its entries in
// listing order, subdirectories marked with a trailing "/".
struct Visit
{
    std::string path;
    std::vector<std::string> entries;

    friend bool operator==(const Visit&, const Visit&) = default;
};

void PrintTo(const Visit& visit, std::ostream* out)
{
    *out << visit.path << " {";
    for (const auto& entry : visit.entries)
        *out << ' ' << entry;
    *out << " }";
}

// Walks depth first as the junk search does: each directory read once, then its
// subdirectories that are not hidden, in listing order. `atRoot` runs once the root
// is read (and the readers, when eager, have read all they may). With `readersFrom`,
// the walk lets the tree read ahead only once it has entered that folder (a path
// below the root, as in Visit), as when the walk's first reads were fast.
class Walker
{
public:
    explicit Walker(ReadAhead readAhead, std::size_t* taken = nullptr, std::size_t descriptors = 0,
        std::string readersFrom = "")
        : tree_(PosixDirectoryTree::MountCheck::Automatic, readAhead, descriptors)
        , taken_(taken)
        , readersFrom_(std::move(readersFrom))
    {
    }

    std::vector<Visit> walk(const std::string& root, const std::function<void()>& atRoot = {})
    {
        std::vector<Visit> visits;
        if (!tree_.openRoot(root))
            return visits;
        if (readersFrom_.empty())
            tree_.readAhead(std::make_shared<host::ReadAheadPlan>());
        visit("", visits, atRoot);
        if (taken_)
            *taken_ = tree_.listingsTakenAhead();
        return visits;
    }

    PosixDirectoryTree& tree() { return tree_; }

private:
    void visit(const std::string& path, std::vector<Visit>& visits, const std::function<void()>& atRoot)
    {
        const bool readersStartHere = !readersFrom_.empty() && path == readersFrom_;
        if (readersStartHere)
            tree_.readAhead(std::make_shared<host::ReadAheadPlan>());
        host::DirectoryListing listing;
        EXPECT_TRUE(tree_.read(listing)) << path;
        if (readersStartHere)
            tree_.waitForReaders();
        if (path.empty()) {
            tree_.waitForReaders();
            if (atRoot)
                atRoot();
        }
        Visit here{path, {}};
        std::vector<std::string> subdirectories;
        for (std::size_t i = 0; i < listing.size(); ++i) {
            const std::string name(listing.name(i));
            here.entries.push_back(name + (listing.isDirectory(i) ? "/" : ""));
            if (listing.isDirectory(i) && host::IsRequested(listing.attributes(i), host::faDirectory))
                subdirectories.push_back(name);
        }
        visits.push_back(std::move(here));
        for (const auto& name : subdirectories) {
            if (!tree_.enter(name))
                continue;
            visit(path + "/" + name, visits, {});
            tree_.leave();
        }
    }

    PosixDirectoryTree tree_;
    std::size_t* taken_;
    std::string readersFrom_;
};

std::vector<Visit> WithoutEntriesOf(std::vector<Visit> visits, const std::string& path)
{
    for (auto& visit : visits) {
        if (visit.path == path)
            visit.entries.clear();
    }
    return visits;
}

std::size_t OpenDescriptors()
{
    return testsupport::DirectoryOrder("/proc/self/fd").size();
}

TEST(DirectoryReadAhead, ReadersGiveTheSameListingsInTheSameOrderAsTheWalkAlone)
{
    TempTree tree;
    testsupport::MakeManyDirectories(tree, 300);
    const std::size_t descriptors = OpenDescriptors();
    const std::vector<Visit> alone = Walker(ReadAhead::Off).walk(tree.root());
    ASSERT_GT(alone.size(), 200u);

    // With descriptors to spare, and with so few that most listings wait without
    // their directory held open and readers often wait for the walk.
    for (const std::size_t budget : {0, 4}) {
        std::size_t taken = 0;
        const std::vector<Visit> ahead = Walker(ReadAhead::Eager, &taken, budget).walk(tree.root());

        EXPECT_EQ(ahead, alone) << "budget " << budget;
        EXPECT_GT(taken, 0u) << "budget " << budget;
        // With room to spare, everything below the root came from the readers.
        if (budget == 0) {
            EXPECT_EQ(taken, alone.size() - 1);
        }
        EXPECT_EQ(OpenDescriptors(), descriptors) << "budget " << budget;
    }
}

// A comb `depth` levels deep: each level holds the next one, "d", and a leaf folder.
void MakeComb(const TempTree& tree, int depth)
{
    int fd = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        ASSERT_EQ(::mkdirat(fd, "leaf", 0755), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    ::close(fd);
}

// Readers that start below the root, in the first of its many folders or deep down a
// comb (its upper levels given up by the walk), read on past where they started: what
// the walk enters once it comes back up to the folders above, in the walk's order.
TEST(DirectoryReadAhead, ReadersStartedBelowTheRootReadWhatTheWalkEntersAfterComingBack)
{
    TempTree wide;
    for (int i = 0; i < 40; ++i)
        wide.file("f" + std::to_string(i) + "/below/x.tmp");
    std::string first;
    for (const auto& name : testsupport::DirectoryOrder(wide.root()))
        first = first.empty() ? "/" + name : first;
    TempTree comb;
    MakeComb(comb, 300);
    std::string deep;
    for (int level = 0; level < 250; ++level)
        deep += "/d";
    struct Case
    {
        const TempTree& tree;
        std::string readersFrom;
        std::size_t readByWalk; // the folders the walk read itself, when all others come from the readers
    };
    // Deep down the comb the readers open the subdirectories of the deepest folders the
    // walk stands in only, so that the walk reads some leaves itself.
    for (const Case& each : {Case{wide, first, 2}, Case{comb, deep, 0}}) {
        const std::size_t descriptors = OpenDescriptors();
        const std::vector<Visit> alone = Walker(ReadAhead::Off).walk(each.tree.root());
        std::size_t taken = 0;

        const std::vector<Visit> ahead
            = Walker(ReadAhead::Eager, &taken, 0, each.readersFrom).walk(each.tree.root());

        EXPECT_EQ(ahead, alone) << each.readersFrom;
        if (each.readByWalk > 0) {
            EXPECT_EQ(taken, alone.size() - each.readByWalk) << each.readersFrom;
        } else {
            EXPECT_GT(taken, 50u) << each.readersFrom;
        }
        EXPECT_EQ(OpenDescriptors(), descriptors) << each.readersFrom;
    }
}

// When readers start, from what the walk's own reads took (fed directly: no clock).
struct Reads
{
    const char* what;
    bool eager;
    std::vector<std::uint64_t> microseconds; // each read of 20 entries, or of `entries`
    std::size_t entries;
    std::size_t readers;
};

TEST(DirectoryReadAhead, ReadersStartOnceTheWalksReadsShowASlowDiskAndNeverOnAWarmCache)
{
    const std::vector<std::uint64_t> warm(500, 5);
    std::vector<std::uint64_t> heldUp(500, 5);
    for (std::size_t i = 0; i < heldUp.size(); i += 3)
        heldUp[i] = 900;
    std::vector<std::uint64_t> coldThenWarm(11, 900);
    coldThenWarm.insert(coldThenWarm.end(), 50, 5);
    const Reads cases[] = {
        {"a warm walk", false, warm, 20, 0},
        {"a warm walk held up now and then", false, heldUp, 20, 0},
        {"a warm directory of 100,000 entries", false, {60'000}, 100'000, 0},
        {"a cold disk, a few reads", false, {900, 900, 900}, 20, 0},
        {"a cold disk: one more reader each slow read", false, {900, 900, 900, 900, 900}, 20, 2},
        {"a cold disk, then warm: the readers stay", false, coldThenWarm, 20, 8},
        {"eager, on a warm walk", true, {5, 5}, 20, 2},
    };
    TempTree tree;
    struct stat root
    {
    };
    ASSERT_EQ(::stat(tree.root().c_str(), &root), 0);
    for (const Reads& each : cases) {
        host::linux_host::DirectoryReadAhead readAhead(
            root.st_dev, 0, std::make_shared<host::ReadAheadPlan>(), each.eager);

        for (const std::uint64_t us : each.microseconds)
            readAhead.noteWalkRead(us * 1000, each.entries);

        EXPECT_EQ(readAhead.readers(), each.readers) << each.what;
    }
}

// What happens to directory "b" after the readers read it and before the walk gets there.
struct Change
{
    const char* what;
    std::function<void(const TempTree&)> apply;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.what;
}

class ChangedAfterReadAhead : public ::testing::TestWithParam<Change>
{
};

TEST_P(ChangedAfterReadAhead, TheWalkListsWhatItOpensNotWhatWasReadAhead)
{
    TempTree tree;
    tree.file("walk/p/a/x.tmp");
    tree.file("walk/p/b/old.tmp");
    tree.file("walk/p/b/deep/older.tmp");
    tree.file("walk/p/c/other.tmp");
    tree.file("walk/p/c/deep/others.tmp");
    tree.file("walk/q/y.tmp");
    tree.dir("aside");
    std::size_t taken = 0;
    Walker walker(ReadAhead::Eager, &taken);

    const std::vector<Visit> seen = walker.walk(tree.path("walk"), [&] { GetParam().apply(tree); });

    // What walk/p itself lists may be as it was before the change or after it, as with
    // any walk a moment earlier or later; below it, only what the walk opens counts.
    EXPECT_EQ(
        WithoutEntriesOf(seen, "/p"), WithoutEntriesOf(Walker(ReadAhead::Off).walk(tree.path("walk")), "/p"));
    // The readers had read all of it: "q" at least came from them.
    EXPECT_GE(taken, 1u);
}

void RemoveTree(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    testsupport::RemoveContents(fd);
    ::close(fd);
    ASSERT_EQ(::rmdir(path.c_str()), 0);
}

// Most changes leave the names in walk/p as they were, so that the walk finds what
// the readers read below it and must compare each directory it opens.
INSTANTIATE_TEST_SUITE_P(Cases, ChangedAfterReadAhead,
    ::testing::Values(Change{"replaced by a new directory",
                          [](const TempTree& dirs) {
                              ASSERT_EQ(
                                  ::rename(dirs.path("walk/p/b").c_str(), dirs.path("aside/b").c_str()), 0);
                              dirs.file("walk/p/b/new.tmp");
                              dirs.file("walk/p/b/deep/newer.tmp");
                          }},
        Change{"swapped with its sibling",
            [](const TempTree& dirs) {
                ASSERT_EQ(::rename(dirs.path("walk/p/b").c_str(), dirs.path("aside/b").c_str()), 0);
                ASSERT_EQ(::rename(dirs.path("walk/p/c").c_str(), dirs.path("walk/p/b").c_str()), 0);
                ASSERT_EQ(::rename(dirs.path("aside/b").c_str(), dirs.path("walk/p/c").c_str()), 0);
            }},
        Change{"removed with its subtree", [](const TempTree& dirs) { RemoveTree(dirs.path("walk/p/b")); }},
        Change{"removed and made again",
            [](const TempTree& dirs) {
                RemoveTree(dirs.path("walk/p/b"));
                dirs.file("walk/p/b/again.tmp");
            }},
        Change{"turned into a link to its sibling", [](const TempTree& dirs) {
                   ASSERT_EQ(::rename(dirs.path("walk/p/b").c_str(), dirs.path("aside/b").c_str()), 0);
                   dirs.symlink(dirs.path("walk/p/c"), "walk/p/b");
               }}));

TEST(DirectoryReadAhead, ADeepChainKeepsTheDescriptorsWithinBounds)
{
    TempTree tree;
    MakeComb(tree, 1000);
    const std::size_t descriptors = OpenDescriptors();
    constexpr std::size_t kBudget = 64;
    std::size_t most = 0;
    std::vector<Visit> ahead;
    {
        Walker walker(ReadAhead::Eager, nullptr, kBudget);
        ahead = walker.walk(tree.root(), [&] { most = OpenDescriptors(); });
    }

    EXPECT_EQ(ahead, Walker(ReadAhead::Off).walk(tree.root()));
    // The budget, the walk's root and this count's own; readers close what they let go.
    EXPECT_LE(most, descriptors + kBudget + 2);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST(DirectoryReadAhead, ATreeLeftMidWalkWhileReadersReadEndsThemAndClosesAll)
{
    TempTree tree;
    testsupport::MakeManyDirectories(tree, 400);
    const std::size_t descriptors = OpenDescriptors();
    for (int depth = 1; depth <= 3; ++depth) {
        auto walk = std::make_unique<PosixDirectoryTree>(
            PosixDirectoryTree::MountCheck::Automatic, ReadAhead::Eager);
        ASSERT_TRUE(walk->openRoot(tree.root()));
        walk->readAhead(std::make_shared<host::ReadAheadPlan>());
        // Down the first subdirectory at each level, then gone while readers read.
        for (int level = 0; level < depth; ++level) {
            host::DirectoryListing listing;
            ASSERT_TRUE(walk->read(listing));
            std::size_t i = 0;
            while (i < listing.size() && !(listing.isDirectory(i) && listing.name(i)[0] == 'd'))
                ++i;
            if (i == listing.size() || !walk->enter(listing.name(i)))
                break;
        }
        EXPECT_GT(walk->readers(), 0u);
        walk.reset();
        EXPECT_EQ(OpenDescriptors(), descriptors) << "at depth " << depth;
    }
}

} // namespace
