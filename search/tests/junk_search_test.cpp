// SPDX-License-Identifier: GPL-3.0-or-later
// The walk and scan over real temporary trees: listing order, hidden entries, links,
// stopping, nesting and the points where events run, with the tree's readers reading
// ahead and without.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "host/host.h"
#include "host/path.h"
#include "search/junk_search.h"
#include "search/tests/recording_sink.h"
#include "testsupport/read_file.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/temp_tree.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testsupport/mount_namespace.h"
#endif

namespace {

using searchtest::Patterns;
using searchtest::RecordingSink;
using testsupport::DirectoryOrder;
using testsupport::TempTree;
using Paths = std::vector<std::string>;

class JunkSearch : public ::testing::Test
{
protected:
    Paths walk(const std::string& root, std::vector<std::string> patterns)
    {
        Patterns source(std::move(patterns));
        search::WalkDirectory(host::SystemHost(), root, source, sink);
        return sink.paths;
    }

    // The names of `dir` (non-directories) that pass `keep`, in directory order.
    static Paths inOrder(const std::string& dir, const std::function<bool(const std::string&)>& keep)
    {
        Paths out;
        for (const auto& name : DirectoryOrder(dir)) {
            if (!testsupport::IsDirectory(host::Join(dir, name)) && keep(name))
                out.push_back(host::Join(dir, name));
        }
        return out;
    }

    testsupport::ScopedStopRequest stop;
    TempTree tree;
    RecordingSink sink;
};

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// `name` between separators, as it stands inside a path.
std::string Component(const std::string& name)
{
    return host::kSeparator + name + host::kSeparator;
}

TEST_F(JunkSearch, ListsPatternByPatternInDirectoryOrderBeforeSubdirectories)
{
    for (const char* name : {"b.tmp", "a.tmp", "c.log", "d.TMP", "e.log", "keep.txt"})
        tree.file(name);
    tree.file("sub/x.tmp");

    const Paths found = walk(tree.root(), {"*.tmp", "*.log", "*.tmp"});

    Paths expected = inOrder(tree.root(), [](auto& n) { return EndsWith(n, ".tmp") || EndsWith(n, ".TMP"); });
    const Paths logs = inOrder(tree.root(), [](auto& n) { return EndsWith(n, ".log"); });
    const Paths tmpsAgain = expected;
    expected.insert(expected.end(), logs.begin(), logs.end());
    expected.insert(expected.end(), tmpsAgain.begin(), tmpsAgain.end());
    expected.push_back(tree.path("sub/x.tmp"));
    expected.push_back(tree.path("sub/x.tmp"));
    EXPECT_EQ(found, expected);
}

TEST_F(JunkSearch, WalksDepthFirstInDirectoryOrder)
{
    for (const char* name : {"p/q/1.tmp", "p/2.tmp", "r/3.tmp", "r/s/t/4.tmp", "5.tmp"})
        tree.file(name);

    // Expected: a recursive walk over the directory order, scan before subdirectories.
    Paths expected;
    std::function<void(const std::string&)> visit = [&](const std::string& dir) {
        const Paths here = inOrder(dir, [](auto& n) { return EndsWith(n, ".tmp"); });
        expected.insert(expected.end(), here.begin(), here.end());
        for (const auto& name : DirectoryOrder(dir)) {
            if (testsupport::IsDirectory(host::Join(dir, name)))
                visit(host::Join(dir, name));
        }
    };
    visit(tree.root());

    EXPECT_EQ(walk(tree.root(), {"*.tmp"}), expected);
    EXPECT_EQ(expected.size(), 5u);
}

#if !defined(_WIN32)
// The Linux tree's readers read listings and sizes ahead of the walk.

// The paths a depth-first walk of `dir` lists for `patterns`, each directory pattern
// by pattern in directory order before its subdirectories, with their sizes.
void ExpectedWalk(const std::string& dir, const std::vector<std::string>& suffixes,
    std::vector<std::pair<std::string, std::uint64_t>>& out)
{
    std::vector<std::pair<std::string, struct stat>> entries;
    for (const auto& name : DirectoryOrder(dir)) {
        struct stat st
        {
        };
        ::lstat((dir + "/" + name).c_str(), &st);
        entries.emplace_back(name, st);
    }
    for (const auto& suffix : suffixes) {
        for (const auto& [name, st] : entries) {
            if (!S_ISDIR(st.st_mode) && EndsWith(name, suffix))
                out.emplace_back(dir + "/" + name, static_cast<std::uint64_t>(st.st_size));
        }
    }
    for (const auto& [name, st] : entries) {
        if (S_ISDIR(st.st_mode) && name[0] != '.')
            ExpectedWalk(dir + "/" + name, suffixes, out);
    }
}

// How the system host reads ahead: "eager" starts readers with the first directory.
const char* const kReadAheadSettings[] = {"off", "eager"};

TEST_F(JunkSearch, ATreeOfManyDirectoriesIsListedInDirectoryOrderWithAndWithoutReaders)
{
    testsupport::MakeManyDirectories(tree, 400);
    std::vector<std::pair<std::string, std::uint64_t>> expected;
    ExpectedWalk(tree.root(), {".tmp", ".log"}, expected);
    ASSERT_GT(expected.size(), 300u);
    Paths expectedPaths;
    std::vector<host::FoundSize> expectedSizes;
    for (const auto& [path, bytes] : expected) {
        expectedPaths.push_back(path);
        expectedSizes.push_back({bytes, true, false});
    }

    for (const char* setting : kReadAheadSettings) {
        testsupport::ScopedEnvironment environment;
        environment.set("VANTREL_READ_AHEAD", setting);
        for (const bool sized : {false, true}) {
            for (const bool later : {false, true}) {
                sink.clear();
                sink.sized = sized;
                sink.sizesLater = later;
                sink.lateSizes = 0;

                EXPECT_EQ(walk(tree.root(), {"*.tmp", "*.log"}), expectedPaths) << setting;
                EXPECT_EQ(sink.sizes, sized ? expectedSizes : std::vector<host::FoundSize>(expected.size()))
                    << setting;
                // Without readers each size is read on the tree's own thread, after its file.
                if (sized && later && std::string_view(setting) == "off") {
                    EXPECT_EQ(sink.lateSizes, expected.size());
                }
            }
        }
    }
}

#endif

TEST_F(JunkSearch, ListsHiddenFilesButNeverEntersHiddenDirectories)
{
    tree.file(".hidden.tmp");
    tree.file(".cache/inside.tmp");
    tree.file("visible/.also-hidden.tmp");
    for (const char* name : {".hidden.tmp", ".cache", "visible/.also-hidden.tmp"})
        tree.hide(name);

    const Paths found = walk(tree.root(), {"*.tmp"});

    EXPECT_EQ(found, (Paths{tree.path(".hidden.tmp"), tree.path("visible/.also-hidden.tmp")}));
}

// Linux keeps names that differ only in case apart; on Windows the second name opens
// the file the first one made.
TEST_F(JunkSearch, NamesThatDifferOnlyInCaseAreTwoFilesOnLinuxAndOneOnWindows)
{
    tree.file("x.tmp", "first");
    tree.file("X.TMP", "second");

    const Paths found = walk(tree.root(), {"*.tmp"});

#if defined(_WIN32)
    EXPECT_EQ(found, Paths{tree.path("x.tmp")});
    EXPECT_EQ(testsupport::ReadWholeFile(tree.path("x.tmp")), "second");
#else
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(std::count(found.begin(), found.end(), tree.path("X.TMP")), 1);
#endif
}

TEST_F(JunkSearch, DirectoriesAreNeverListedEvenWhenTheirNameMatches)
{
    tree.dir("folder.tmp");
    tree.file("folder.tmp/real.tmp");

    EXPECT_EQ(walk(tree.root(), {"*.tmp", "*.*"}),
        (Paths{tree.path("folder.tmp/real.tmp"), tree.path("folder.tmp/real.tmp")}));
}

TEST_F(JunkSearch, RootWithTrailingSeparatorJoinsWithOneSeparator)
{
    tree.file("x.tmp");
    tree.file("d/y.tmp");

    const Paths found = walk(tree.root() + host::kSeparator, {"*.tmp"});

    EXPECT_EQ(found, (Paths{tree.path("x.tmp"), tree.path("d/y.tmp")}));
}

#if defined(_WIN32)
// A mask is matched against the long name only. The system's own enumeration with the
// mask would also match the short name a volume may give a long one ("PAGE~1.HTM").
TEST_F(JunkSearch, MasksMatchTheLongNameOnlyNeverTheShortOne)
{
    const std::string page = tree.file("page.html");
    char shortName[MAX_PATH + 1] = {};
    const DWORD length = GetShortPathNameA(page.c_str(), shortName, sizeof shortName);

    EXPECT_TRUE(walk(tree.root(), {"*.htm"}).empty());
    EXPECT_EQ(walk(tree.root(), {"*.html"}), Paths{page});
    if (length == 0 || !EndsWith(shortName, ".HTM"))
        return; // no short names on this volume
    WIN32_FIND_DATAA entry{};
    const HANDLE find = FindFirstFileA(tree.path("*.htm").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << shortName;
    FindClose(find);
    EXPECT_EQ(std::string(entry.cFileName), "page.html");
}

// Windows lists a junction or a link to a directory as a directory: it is never listed,
// whatever its name, and never entered.
TEST_F(JunkSearch, JunctionsAreDirectoriesThatAreNeitherListedNorEntered)
{
    tree.file("outside/secret.tmp");
    const std::string inside = tree.dir("inside");
    tree.file("inside/own.tmp");
    tree.directoryLink(tree.path("outside"), "inside/link-to-dir.tmp");
    tree.directoryLink(inside, "inside/loop");

    EXPECT_EQ(
        walk(inside, {"*.tmp", "*.*"}), (Paths{tree.path("inside/own.tmp"), tree.path("inside/own.tmp")}));
    // A root that is a junction is followed: it is the directory the user named.
    sink.clear();
    EXPECT_EQ(walk(tree.path("inside/link-to-dir.tmp"), {"*.tmp"}),
        Paths{tree.path("inside/link-to-dir.tmp/secret.tmp")});
}

// On Windows the hidden attribute hides an entry, whatever its name.
TEST_F(JunkSearch, TheHiddenAttributeHidesDirectoriesFromTheWalkButNotFilesFromTheScan)
{
    tree.file("plain.tmp");
    tree.file("cache/inside.tmp");
    tree.file("shown/x.tmp");
    tree.hide("plain.tmp");
    tree.hide("cache");

    Paths found = walk(tree.root(), {"*.tmp"});
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Paths{tree.path("plain.tmp"), tree.path("shown/x.tmp")}));
}
#else
TEST_F(JunkSearch, SymbolicLinksAreListedAsFilesAndNeverFollowed)
{
    tree.file("outside/secret.tmp");
    const std::string inside = tree.dir("inside");
    tree.symlink(tree.path("outside"), "inside/link-to-dir");
    tree.symlink(tree.path("outside/secret.tmp"), "inside/link.tmp");
    tree.symlink("/nonexistent/target", "inside/dangling.tmp");
    tree.symlink(inside, "inside/loop");

    const Paths found = walk(inside, {"*.tmp"});

    Paths sorted = found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Paths{tree.path("inside/dangling.tmp"), tree.path("inside/link.tmp")}));
}
#endif

TEST_F(JunkSearch, SizesComeOnlyWhenAskedAndEachFileCountsOnce)
{
    tree.file("a.tmp", std::string(1000, 'a'));
    tree.file("sub/b.tmp", "bb");
#if !defined(_WIN32)
    tree.symlink("/nonexistent/target/of/some/length", "c.tmp");
    const std::string link = "/nonexistent/target/of/some/length";
#endif

    walk(tree.root(), {"*.tmp"});
    for (const auto& size : sink.sizes)
        EXPECT_EQ(size, host::FoundSize{});

    // A sink that takes sizes after their files has them all when the walk returns.
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "sizes later" : "sizes with their files");
        sink.sized = true;
        sink.sizesLater = later;
        sink.clear();
        const Paths found = walk(tree.root(), {"*.tmp", "a.*"});

        std::map<std::string, std::vector<host::FoundSize>> byPath;
        for (std::size_t i = 0; i < found.size(); ++i)
            byPath[found[i]].push_back(sink.sizes[i]);
        using Sizes = std::vector<host::FoundSize>;
        EXPECT_EQ(byPath[tree.path("a.tmp")], (Sizes{{1000, true, false}, {1000, true, true}}));
        EXPECT_EQ(byPath[tree.path("sub/b.tmp")], (Sizes{{2, true, false}}));
#if !defined(_WIN32)
        // A link counts as itself, never as what it points to.
        EXPECT_EQ(byPath[tree.path("c.tmp")], (Sizes{{link.size(), true, false}}));
#endif
    }
}

TEST_F(JunkSearch, EmptyAndMalformedPatternsListNothingButStillReportTheirStatus)
{
    tree.file("a.tmp");

    const Paths found = walk(tree.root(), {"", " ", "..", "sub/*.tmp", "[", "*.tmp"});

    EXPECT_EQ(found, (Paths{tree.path("a.tmp")}));
    EXPECT_NE(std::find(sink.trace.begin(), sink.trace.end(), "status " + host::Join(tree.root(), "")),
        sink.trace.end());
}

TEST_F(JunkSearch, EventsRunAtTheThreePointsWithTheStatusBeforeThem)
{
    tree.file("only.tmp");
    tree.dir("sub");

    walk(tree.root(), {"*.tmp"});

    EXPECT_EQ(sink.trace,
        (Paths{"status " + tree.path("*.tmp"), "events", // after the pattern started
            "events", "status " + tree.path("only.tmp"), "append " + tree.path("only.tmp"),
            "status " + tree.path("sub"), // entering the subdirectory
            "status " + tree.path("sub/*.tmp"), "events", "events"})); // after the subdirectory's walk
}

TEST_F(JunkSearch, PatternsAreReadAfreshForEveryDirectory)
{
    tree.file("a.tmp");
    tree.file("a.log");
    tree.file("sub/b.tmp");
    tree.file("sub/b.log");
    Patterns source({"*.tmp"});
    sink.onEvents = [&](int) { source.current = {"*.log"}; };

    search::WalkDirectory(host::SystemHost(), tree.root(), source, sink);

    EXPECT_EQ(sink.paths, (Paths{tree.path("a.tmp"), tree.path("sub/b.log")}));
    EXPECT_EQ(source.asked, 2);
}

TEST_F(JunkSearch, StopEndsTheEnumerationAfterItsNextFileAndEntersNoFurtherDirectory)
{
    for (int i = 0; i < 5; ++i) {
        tree.file("f" + std::to_string(i) + ".tmp");
        tree.file("f" + std::to_string(i) + ".log");
    }
    tree.file("sub/late.tmp");
    Patterns source({"*.tmp", "*.log", "*.tmp"});
    // Stop is pressed while the first file is about to be appended.
    sink.onEvents = [&](int count) {
        if (count == 2)
            search::StopRequested = true;
    };

    search::WalkDirectory(host::SystemHost(), tree.root(), source, sink);

    // One file per pattern of this directory, nothing from the subdirectory.
    ASSERT_EQ(sink.paths.size(), 3u);
    EXPECT_TRUE(EndsWith(sink.paths[0], ".tmp"));
    EXPECT_TRUE(EndsWith(sink.paths[1], ".log"));
    EXPECT_EQ(sink.paths[2], sink.paths[0]);
    EXPECT_EQ(
        std::count_if(sink.trace.begin(), sink.trace.end(),
            [&](auto& t) { return t.find(host::kSeparator + std::string("sub")) != std::string::npos; }),
        0);
}

#if !defined(_WIN32)
TEST_F(JunkSearch, StopWhileReadersReadAheadEndsTheWalkInTheDirectoryItIsIn)
{
    testsupport::MakeManyDirectories(tree, 400);
    testsupport::ScopedEnvironment environment;
    environment.set("VANTREL_READ_AHEAD", "eager");
    Patterns source({"*.tmp", "*.log"});
    std::size_t stoppedAt = 0;
    std::string stoppedIn;
    // Stop is pressed deep into the walk, while readers read the directories after it.
    sink.onEvents = [&](int) {
        if (stoppedAt == 0 && sink.paths.size() == 40) {
            search::StopRequested = true;
            stoppedAt = sink.trace.size();
            stoppedIn = sink.paths.back().substr(0, sink.paths.back().rfind('/'));
        }
    };

    search::WalkDirectory(host::SystemHost(), tree.root(), source, sink);

    ASSERT_NE(stoppedAt, 0u);
    // After the stop, at most one more file for the second pattern, from the same directory.
    EXPECT_LE(sink.paths.size(), 41u);
    // Every status and file after it names that directory's own entries or patterns.
    for (std::size_t i = stoppedAt; i < sink.trace.size(); ++i) {
        const std::string& line = sink.trace[i];
        if (line == "events")
            continue;
        const std::string path = line.substr(line.find(' ') + 1);
        EXPECT_EQ(path.rfind(stoppedIn + "/", 0), 0u) << line;
        EXPECT_EQ(path.find('/', stoppedIn.size() + 1), std::string::npos) << line;
    }
}

// The sink throws once it has the given number of files.
class ThrowingSink : public RecordingSink
{
public:
    void append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size) override
    {
        if (paths.size() == throwAt)
            throw std::runtime_error("the sink gave up");
        RecordingSink::append(path, foundIn, size);
    }
    std::size_t throwAt = 0;
};

TEST_F(JunkSearch, AWalkLeftByAnExceptionWhileReadersReadEndsThemAndTheNextWalkIsWhole)
{
    testsupport::MakeManyDirectories(tree, 400);
    testsupport::ScopedEnvironment environment;
    environment.set("VANTREL_READ_AHEAD", "eager");
    Patterns source({"*.tmp"});
    const Paths whole = walk(tree.root(), {"*.tmp"});
    ASSERT_GT(whole.size(), 100u);

    for (const std::size_t throwAt : {std::size_t{1}, whole.size() / 2}) {
        ThrowingSink throwing;
        throwing.sized = true;
        throwing.throwAt = throwAt;
        EXPECT_THROW(
            search::WalkDirectory(host::SystemHost(), tree.root(), source, throwing), std::runtime_error);
        EXPECT_EQ(throwing.paths, Paths(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(throwAt)));
    }
    sink.clear();
    EXPECT_EQ(walk(tree.root(), {"*.tmp"}), whole);
}

// Stop, or a sink that gives up, while sizes are still being read: a stopped walk hands
// over the size of every file it listed before it returns; one left by an exception
// leaves nothing running behind it.
TEST_F(JunkSearch, AWalkStoppedOrLeftWithSizesStillBeingReadEndsClean)
{
    testsupport::MakeManyDirectories(tree, 400);
    testsupport::ScopedEnvironment environment;
    environment.set("VANTREL_READ_AHEAD", "off");
    std::map<std::string, std::uint64_t> onDisk;
    {
        std::vector<std::pair<std::string, std::uint64_t>> expected;
        ExpectedWalk(tree.root(), {".tmp"}, expected);
        onDisk.insert(expected.begin(), expected.end());
    }
    Patterns source({"*.tmp"});
    sink.sized = true;
    sink.sizesLater = true;
    sink.onEvents = [&](int) {
        if (sink.paths.size() == 150)
            search::StopRequested = true;
    };
    search::WalkDirectory(host::SystemHost(), tree.root(), source, sink);
    search::StopRequested = false;

    ASSERT_GE(sink.paths.size(), 150u);
    ASSERT_LE(sink.paths.size(), 151u);
    EXPECT_EQ(sink.lateSizes, sink.paths.size());
    for (std::size_t i = 0; i < sink.paths.size(); ++i)
        EXPECT_EQ(sink.sizes[i], (host::FoundSize{onDisk.at(sink.paths[i]), true, false})) << sink.paths[i];

    ThrowingSink throwing;
    throwing.sized = true;
    throwing.sizesLater = true;
    throwing.throwAt = 200;
    EXPECT_THROW(
        search::WalkDirectory(host::SystemHost(), tree.root(), source, throwing), std::runtime_error);
    EXPECT_EQ(throwing.paths.size(), 200u);
}

TEST_F(JunkSearch, SizesStayRightWhenThePatternsChangeWhileReadersReadAhead)
{
    testsupport::MakeManyDirectories(tree, 200);
    testsupport::ScopedEnvironment environment;
    environment.set("VANTREL_READ_AHEAD", "eager");
    Patterns source({"*.tmp"});
    sink.sized = true;
    // Halfway, the mask becomes *.log: readers had read the sizes of *.tmp files ahead.
    sink.onEvents = [&](int count) {
        if (count == 200)
            source.current = {"*.log"};
    };

    search::WalkDirectory(host::SystemHost(), tree.root(), source, sink);

    ASSERT_GT(sink.paths.size(), 50u);
    std::size_t logs = 0;
    for (std::size_t i = 0; i < sink.paths.size(); ++i) {
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(sink.paths[i].c_str(), &st), 0);
        EXPECT_EQ(sink.sizes[i], (host::FoundSize{static_cast<std::uint64_t>(st.st_size), true, false}))
            << sink.paths[i];
        logs += EndsWith(sink.paths[i], ".log");
    }
    EXPECT_GT(logs, 0u);
}

#endif

TEST_F(JunkSearch, SearchAllStopsBeforeTheNextDrive)
{
    tree.file("c/one.tmp");
    tree.file("d/two.tmp");
    Patterns source({"*.tmp"});
    sink.onEvents = [&](int) { search::StopRequested = true; };

    search::SearchAllDrives(host::SystemHost(), {tree.path("c"), tree.path("d")}, source, sink);

    EXPECT_EQ(sink.paths, (Paths{tree.path("c/one.tmp")}));
}

TEST_F(JunkSearch, SearchAllWalksEachRootInTurnAfterClearing)
{
    tree.file("c/one.tmp");
    tree.file("d/two.tmp");
    Patterns source({"*.tmp"});
    search::StopRequested = true;

    search::SearchAllDrives(
        host::SystemHost(), {tree.path("c"), tree.path("missing"), tree.path("d")}, source, sink);

    EXPECT_EQ(sink.trace.front(), "clear");
    EXPECT_EQ(sink.paths, (Paths{tree.path("c/one.tmp"), tree.path("d/two.tmp")}));
}

TEST_F(JunkSearch, NestedSearchRunsToItsEndThenTheOuterSearchResumesAppending)
{
    tree.file("outer/a.tmp");
    tree.file("outer/b.tmp");
    tree.file("inner/x.tmp");
    Patterns source({"*.tmp"});
    bool nested = false;
    sink.onEvents = [&](int count) {
        if (count == 2 && !nested) {
            nested = true;
            search::SearchDirectory(host::SystemHost(), tree.path("inner"), source, sink);
        }
    };

    search::SearchDirectory(host::SystemHost(), tree.path("outer"), source, sink);

    // The nested search emptied the list; the outer one then appended its two files.
    ASSERT_EQ(sink.paths.size(), 3u);
    EXPECT_EQ(sink.paths[0], tree.path("inner/x.tmp"));
    EXPECT_EQ(std::count_if(sink.paths.begin(), sink.paths.end(),
                  [&](auto& p) { return p.find(Component("outer")) != std::string::npos; }),
        2);
}

TEST_F(JunkSearch, DirectoryVanishingMidWalkIsSkipped)
{
    tree.file("gone/deep/x.tmp");
    tree.file("stays/y.tmp");
    tree.file("top.tmp");
    Patterns source({"*.tmp"});
    sink.onEvents = [&](int) { testsupport::RemoveTree(tree.path("gone")); };

    search::WalkDirectory(host::SystemHost(), tree.root(), source, sink);

    EXPECT_EQ(sink.paths, (Paths{tree.path("top.tmp"), tree.path("stays/y.tmp")}));
}

TEST_F(JunkSearch, MissingRootListsNothing)
{
    EXPECT_TRUE(walk(tree.path("does-not-exist"), {"*.*"}).empty());
    tree.file("plain");
    EXPECT_TRUE(walk(tree.path("plain"), {"*.*"}).empty());
}

#if defined(_WIN32)
// The ANSI calls reach no path of MAX_PATH characters or more; the walk reaches them
// through the wide calls, so directories that deep are walked like any other.
TEST_F(JunkSearch, DirectoriesBeyondMaxPathAreWalkedLikeAnyOther)
{
    // Made through the wide calls, which reach further ("\\?\" paths).
    std::wstring level = L"\\\\?\\" + testsupport::WideText(tree.root());
    std::vector<std::string> files;
    std::string path = tree.root();
    while (path.size() < MAX_PATH + 40) {
        level += L"\\dddddddddd";
        path += "\\dddddddddd";
        ASSERT_TRUE(CreateDirectoryW(level.c_str(), nullptr));
        const HANDLE file
            = CreateFileW((level + L"\\x.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        files.push_back(path + "\\x.tmp");
    }

    const Paths found = walk(tree.root(), {"*.tmp"});

    EXPECT_EQ(found, files);
    EXPECT_EQ(sink.incompleteWalks, 0);
    EXPECT_GT(files.back().size(), static_cast<std::size_t>(MAX_PATH));
}
#else
// The empty file `name` made in the folder `dir`; false when it cannot be.
bool Touch(int dir, const char* name)
{
    const int fd = ::openat(dir, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// The folder `leaf` with x.tmp in it, made in the folder `dir`; false when it cannot be.
bool MakeLeaf(int dir, const std::string& leaf)
{
    if (::mkdirat(dir, leaf.c_str(), 0755) != 0)
        return false;
    const int fd = ::openat(dir, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool made = fd >= 0 && Touch(fd, "x.tmp");
    if (fd >= 0)
        ::close(fd);
    return made;
}

struct Comb
{
    int depth; // folders named "d", each in the one before
    int every; // the first level and every `every`-th after it hold a leaf
    std::string leaf; // the leaf folder's name, made after the level's "d"
    std::string bottom = {}; // a file in the deepest folder, when named
};

// A comb below `top`, made through descriptors: its paths go beyond PATH_MAX, and the
// walk comes back up to its levels for their leaves. Throws when it cannot be made.
void MakeComb(const std::string& top, const Comb& comb)
{
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool made = fd >= 0;
    for (int level = 0; made && level < comb.depth; ++level) {
        made = ::mkdirat(fd, "d", 0755) == 0 && (level % comb.every != 0 || MakeLeaf(fd, comb.leaf));
        const int next = made ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
        made = fd >= 0;
    }
    if (made && !comb.bottom.empty())
        made = Touch(fd, comb.bottom.c_str());
    if (fd >= 0)
        ::close(fd);
    if (!made)
        throw std::runtime_error("cannot make a comb of folders in " + top);
}

TEST_F(JunkSearch, DeepTreesBeyondPathMaxAreWalkedWithoutExhaustingAnything)
{
    constexpr int kDepth = 3000;
    MakeComb(tree.root(), {kDepth, 100, "leaf", "bottom.tmp"});

    const Paths found = walk(tree.root(), {"*.tmp"});

    ASSERT_EQ(found.size(), kDepth / 100 + 1u);
    const auto bottom
        = std::find_if(found.begin(), found.end(), [](auto& p) { return EndsWith(p, "bottom.tmp"); });
    ASSERT_NE(bottom, found.end());
    EXPECT_EQ(
        bottom->size(), tree.root().size() + std::size_t{kDepth} * 2 + std::string("/bottom.tmp").size());
    EXPECT_GT(bottom->size(), 4096u);
    for (const auto& p : found)
        EXPECT_TRUE(EndsWith(p, "/leaf/x.tmp") || EndsWith(p, "/bottom.tmp")) << p;
}

TEST_F(JunkSearch, MountPointsBelowTheRootAreSkippedBindMountsOfTheSameFileSystemIncluded)
{
    tree.file("top.tmp");
    tree.file("a/x.tmp");
    tree.dir("a/loop");
    tree.dir("b");
    const auto run = testsupport::InPrivateMountNamespace([&] {
        // b shows a again, and a/loop the whole tree: both on the root's own device.
        std::string out = testsupport::BindMount(tree.path("a"), tree.path("b"))
            + testsupport::BindMount(tree.root(), tree.path("a/loop"));
        for (const auto& path : walk(tree.root(), {"*.tmp"}))
            out += path + "\n";
        sink.paths.clear();
        // A mount point named as the root is walked: only those below it are skipped.
        for (const auto& path : walk(tree.path("b"), {"*.tmp"}))
            out += path + "\n";
        return out;
    });
    if (!run.available)
        GTEST_SKIP() << run.whyNot;
    EXPECT_EQ(
        run.output, tree.path("top.tmp") + "\n" + tree.path("a/x.tmp") + "\n" + tree.path("b/x.tmp") + "\n");
}

// A name for a comb's leaf folders that this file system lists after "d", so that
// the walk comes back up to every level for its leaf.
std::string LeafListedAfterD(const TempTree& tree)
{
    for (const char* name : {"leaf", "e", "z", "m", "a", "leaf2", "q", "b", "x"}) {
        const std::string sample = tree.dir(std::string("order-") + name);
        ::mkdir((sample + "/d").c_str(), 0755);
        ::mkdir((sample + "/" + name).c_str(), 0755);
        if (DirectoryOrder(sample).back() == name)
            return name;
    }
    return {};
}

TEST_F(JunkSearch, DeepCombComesBackUpThroughTheLevelsItWasInEvenWhenAnAncestorIsRenamed)
{
    constexpr int kDepth = 700;
    const std::string leaf = LeafListedAfterD(tree);
    ASSERT_FALSE(leaf.empty()) << "no leaf name that this file system lists after d";
    const std::string top = tree.dir("comb");
    MakeComb(top, {kDepth, 1, leaf});
    // Far below the first levels, the third one is renamed: the walk must return
    // through the directories it went down, not look them up by name again.
    bool renamed = false;
    sink.onEvents = [&](int) {
        if (!renamed && sink.status.size() > top.size() + std::size_t{2} * 650) {
            renamed = ::rename((top + "/d/d/d").c_str(), (top + "/d/d/moved").c_str()) == 0;
            ASSERT_TRUE(renamed);
        }
    };

    const Paths found = walk(top, {"*.tmp"});

    ASSERT_TRUE(renamed);
    Paths expected;
    std::string level = top;
    for (int i = 0; i < kDepth; ++i) {
        expected.push_back(level + "/" + leaf + "/x.tmp");
        level += "/d";
    }
    std::reverse(expected.begin(), expected.end());
    // Compared without printing thousands of deep paths.
    EXPECT_EQ(found.size(), expected.size());
    const auto differ = std::mismatch(found.begin(), found.end(), expected.begin(), expected.end());
    EXPECT_TRUE(differ.first == found.end() && differ.second == expected.end())
        << "first difference at entry " << differ.first - found.begin();
}

#endif

} // namespace
