// SPDX-License-Identifier: GPL-3.0-or-later
// The delete pass over real files found by a real search: it removes what was
// listed and nothing else, also when directories are swapped between the search
// and the pass, and its trash fallback takes the same care.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "cleanup/delete_pass.h"
#include "locale/language.h"
#include "search/junk_search.h"
#include "search/tests/recording_sink.h"
#include "testsupport/read_file.h"
#include "testsupport/refusing_remover.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scoped_language.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testsupport/child_process.h"
#include "testsupport/found_in.h"
#include "testsupport/mount_namespace.h"
#endif

namespace {

using testsupport::Exists;
using testsupport::TempTree;
using Paths = std::vector<std::string>;

// Records, in call order, everything the pass reports, so the tests can compare whole lists:
// kept[i] and reasons[i] always come from the same keep() call, outcomes holds one Removal per
// tried() call, and events counts processEvents() calls.
class RecordingPass : public cleanup::DeletePassSink
{
public:
    // The view is copied into an owned string at once, since the text it shows need not outlive
    // the call.
    void setStatus(std::string_view text) override { statuses.emplace_back(text); }
    void keep(const cleanup::ListedEntry& entry, std::string_view reason) override
    {
        kept.push_back(entry.path);
        reasons.emplace_back(reason);
    }
    // In the plain two-file run below this reaches 2, one call per file tried.
    void processEvents() override { ++events; }
    void tried(const cleanup::ListedEntry&, const host::Removal& outcome) override
    {
        outcomes.push_back(outcome);
    }

    std::vector<host::Removal> outcomes;
    Paths statuses;
    Paths kept;
    Paths reasons;
    int events = 0;
};

// The real remover wrapped in a RefusingRemover, whose deletion refuses, so the same scenario can
// be run a second time through the pass's trash fallback instead of real deletion.
class TrashOnlyHost : public testsupport::SystemHostProxy
{
public:
    std::unique_ptr<host::FileRemover> newFileRemover() override
    {
        return std::make_unique<testsupport::RefusingRemover>(SystemHostProxy::newFileRemover());
    }
};

class DeletePass : public ::testing::Test
{
protected:
    // Where the trash is made depends on these variables; pointing both into the temporary tree
    // keeps the user's own trash untouched and lets trashed() look into the one the pass makes.
    void SetUp() override
    {
#if !defined(_WIN32)
        env.set("XDG_DATA_HOME", tree.dir("data"));
        env.set("HOME", tree.dir("home"));
#endif
    }

    // Searches `root` with `masks` as the window would, then deletes everything listed.
    RecordingPass searchThenDeleteAll(const std::string& root, std::vector<std::string> masks,
        const std::function<void()>& betweenSearchAndDelete, host::Host& host)
    {
        // The same search the window runs, so the listed paths and what they were found in are
        // exactly what a real pass would be handed.
        searchtest::RecordingSink found;
        searchtest::Patterns patterns(std::move(masks));
        search::WalkDirectory(host, root, patterns, found);
        // Kept so that the tests can compare what the pass kept against everything that was
        // listed.
        listed = found.paths;
        std::vector<cleanup::ListedEntry> entries;
        // Each entry pairs a listed path with what the sink recorded for it at the same index.
        for (std::size_t i = 0; i < found.paths.size(); ++i)
            entries.push_back({found.paths[i], found.found[i], false, {}});
        // Runs after the list is fixed and before anything is removed: the gap in which the swaps
        // below change the tree.
        betweenSearchAndDelete();
        RecordingPass pass;
        // protectedFolders is empty unless a test sets it before calling.
        cleanup::RunDeletePass(host, entries, false, pass, protectedFolders);
        return pass;
    }

    // Only meaningful where SetUp pointed XDG_DATA_HOME at tree/data.
    std::string trashed(const std::string& name) const
    {
        return tree.path("data/Trash/files/" + name);
    }

    testsupport::ScopedStopRequest stop;
    testsupport::ScopedLanguage language;
    TempTree tree;
    // Both names are given up front so that whatever a test sets is undone at its end; declared
    // after tree, it is destroyed first.
    testsupport::ScopedEnvironment env{"XDG_DATA_HOME", "HOME"};
    testsupport::SystemHostProxy realHost;
    search::ProtectedFolders protectedFolders;
    Paths listed;
};

// Removes and remakes the folder, so a loop's next round starts from an empty one.
void Empty(const TempTree& tree, const std::string& relative)
{
    testsupport::RemoveTree(tree.path(relative));
    tree.dir(relative);
}

// The status line the pass writes for a refused file in the default language: the Delete text, the
// path, then the failure text.
std::string Failure(const std::string& path)
{
    return "Del" + path + "Defeated";
}

std::string Success(const std::string& path)
{
    // The same for a removed file; the language test builds this shape from lang::Text to get the
    // Japanese version.
    return "Del" + path + "OK";
}

TEST_F(DeletePass, RemovesWhatWasListedWhenNothingChanged)
{
    tree.file("r/a/b/x.tmp");
    tree.file("r/a/b/y.bak");
    tree.file("r/a/b/keep.doc");

    const RecordingPass pass = searchThenDeleteAll(
        tree.path("r"), {"*.tmp", "*.bak"}, [] {}, realHost);

    // An ASSERT, as the checks below index listed; the search lists x.tmp before y.bak and leaves
    // keep.doc out.
    ASSERT_EQ(listed, (Paths{tree.path("r/a/b/x.tmp"), tree.path("r/a/b/y.bak")}));
    EXPECT_EQ(pass.statuses, (Paths{Success(listed[0]), Success(listed[1])}));
    EXPECT_TRUE(pass.kept.empty());
    EXPECT_FALSE(Exists(listed[0]) || Exists(listed[1]));
    EXPECT_TRUE(Exists(tree.path("r/a/b/keep.doc")));
    // One processEvents() call for each of the two files.
    EXPECT_EQ(pass.events, 2);
}

// The language is chosen from the window's menu while a pass runs: each status line
// speaks the language current when its file was tried.
TEST_F(DeletePass, StatusLinesFollowALanguageChosenDuringThePass)
{
    // Switches to Japanese at every processEvents() call: the first status line is written before
    // the first call, so it stays in the default language, and the other two come out in Japanese.
    class SwitchingPass : public RecordingPass
    {
    public:
        void processEvents() override
        {
            RecordingPass::processEvents();
            lang::LanguageBase = lang::kJapaneseBase;
        }
    };
    tree.file("r/a.tmp");
    tree.file("r/b.tmp");
    tree.file("r/c.tmp");
    searchtest::RecordingSink found;
    searchtest::Patterns patterns({"*.tmp"});
    search::WalkDirectory(realHost, tree.path("r"), patterns, found);
    ASSERT_EQ(found.paths.size(), 3u);
    std::vector<cleanup::ListedEntry> entries;
    for (std::size_t i = 0; i < found.paths.size(); ++i)
        entries.push_back({found.paths[i], found.found[i], false, {}});

    SwitchingPass pass;
    // Called without protected folders, so none apply.
    cleanup::RunDeletePass(realHost, entries, false, pass);

    const std::string japanese = lang::Text(realHost, lang::text::Delete) + found.paths[1]
        + lang::Text(realHost, lang::text::Success);
    // If both languages gave the same text, the status check below could not tell them apart.
    ASSERT_NE(japanese, Success(found.paths[1]));
    EXPECT_EQ(pass.statuses,
        (Paths{Success(found.paths[0]), japanese,
            lang::Text(realHost, lang::text::Delete) + found.paths[2]
                + lang::Text(realHost, lang::text::Success)}));
}

// Each row changes the searched tree so that the listed paths lead somewhere else,
// where files of the same names wait; none of them may be touched.
struct Swap
{
    // Printed by PrintTo and used as the test's name by SwapName.
    const char* name;
    // Changes the tree between search and pass; it gets the fixture's tree.
    std::function<void(const TempTree&)> apply;
};

// Lets gtest print a row by its name rather than as raw bytes.
void PrintTo(const Swap& swap, std::ostream* out)
{
    *out << swap.name;
}

class SwappedDirectories : public DeletePass, public ::testing::WithParamInterface<Swap>
{
};

TEST_P(SwappedDirectories, NothingOutsideTheListedDirectoriesIsRemovedOrTrashed)
{
    tree.file("r/a/b/x.tmp");
    tree.file("r/a/b/y.bak");
    // Decoys, at the places the swaps lead to, with the names the listed files have; their content
    // shows whether anything was written or removed.
    for (const char* name : {"other/x.tmp", "other/y.bak", "other-a/b/x.tmp", "other-a/b/y.bak"})
        tree.file(name, "precious");

    TrashOnlyHost trashOnly;
    // The same swap is run twice: once deleting for real, once with deletion refused so that only
    // the trash fallback is left. Each round must keep everything.
    for (host::Host* host : {static_cast<host::Host*>(&realHost), static_cast<host::Host*>(&trashOnly)}) {
        const RecordingPass pass = searchThenDeleteAll(
            tree.path("r"), {"*.tmp", "*.bak"}, [&] { GetParam().apply(tree); }, *host);

        EXPECT_EQ(pass.kept, listed);
        // Both listed files are reported as refused, not as removed.
        EXPECT_EQ(pass.statuses, (Paths{Failure(listed[0]), Failure(listed[1])}));
        for (const char* name : {"other/x.tmp", "other/y.bak", "other-a/b/x.tmp", "other-a/b/y.bak"})
            EXPECT_EQ(testsupport::ReadWholeFile(tree.path(name)), "precious") << name;
        // Nor did the fallback move anything into the trash.
        EXPECT_FALSE(Exists(trashed("x.tmp")) || Exists(trashed("y.bak")));

        // The searched tree as it was, for the next host.
        Empty(tree, "r");
        tree.file("r/a/b/x.tmp");
        tree.file("r/a/b/y.bak");
    }
}

// Being an ASSERT in a helper, a failed rename returns only from this function; the test goes on,
// with the failure recorded.
void Rename(const TempTree& tree, const std::string& from, const std::string& to)
{
    ASSERT_TRUE(testsupport::Rename(tree.path(from), tree.path(to))) << from;
}

// Links are symbolic links on Linux, junctions on Windows.
std::vector<Swap> Swaps()
{
    return
    {
        {"LinkInPlaceOfTheFilesDirectory",
            [](const TempTree& scratch) {
                // The listed folder moves aside and a link to other, holding the decoys, takes its
                // name.
                Rename(scratch, "r/a/b", "r/moved");
                scratch.directoryLink(scratch.path("other"), "r/a/b");
            }},
            {"LinkHigherUp",
                [](const TempTree& scratch) {
                    // The link replaces r/a instead, so r/a/b reaches other-a/b through a link one
                    // level above the files.
                    Rename(scratch, "r/a", "r/moved");
                    scratch.directoryLink(scratch.path("other-a"), "r/a");
                }},
#if !defined(_WIN32)
            {"RelativeLink",
                [](const TempTree& scratch) {
                    Rename(scratch, "r/a/b", "r/moved");
                    // Resolved from r/a, ../../other is the tree's other folder; a relative target
                    // must be caught as well as an absolute one.
                    scratch.symlink("../../other", "r/a/b");
                }},
#endif
            {"AnotherRealDirectoryMovedIn", [](const TempTree& scratch) {
                 // No link here: a different real directory stands at r/a/b holding the decoy
                 // files moved in, and fresh decoys take their places in other, so the pass has to
                 // tell one directory from another and cannot rely on spotting links.
                 Rename(scratch, "r/a/b", "r/moved");
                 scratch.dir("r/a/b");
                 Rename(scratch, "other/x.tmp", "r/a/b/x.tmp");
                 Rename(scratch, "other/y.bak", "r/a/b/y.bak");
                 scratch.file("other/x.tmp", "precious");
                 scratch.file("other/y.bak", "precious");
             }},
    };
}

std::string SwapName(const ::testing::TestParamInfo<Swap>& row)
{
    // gtest accepts only letters, digits and underscores in these names, which every row's name
    // keeps.
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedDirectories, ::testing::ValuesIn(Swaps()), SwapName);

TEST_F(DeletePass, AFileGoneSinceTheSearchOrListedTwiceCountsAsRemoved)
{
    tree.file("r/x.tmp");
    tree.file("r/gone.tmp");

    // Both masks match x.tmp, so it is listed twice, and gone.tmp is deleted after the search.
    const RecordingPass pass = searchThenDeleteAll(
        tree.path("r"), {"x.*", "*.tmp"}, [&] { std::remove(tree.path("r/gone.tmp").c_str()); }, realHost);

    // x.tmp twice plus gone.tmp.
    ASSERT_EQ(listed.size(), 3u); // x.tmp twice
    EXPECT_TRUE(pass.kept.empty());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(pass.statuses[i], Success(listed[i]));
    // A file already gone is counted as removed without anything being trashed in its name.
    EXPECT_FALSE(Exists(trashed("gone.tmp")));
}

TEST_F(DeletePass, AFileThatBecameADirectoryIsNeitherRemovedNorTrashed)
{
    tree.file("r/became.tmp");
    TrashOnlyHost trashOnly;
    for (host::Host* host : {static_cast<host::Host*>(&realHost), static_cast<host::Host*>(&trashOnly)}) {
        // Between search and pass the listed file is replaced by a directory of the same name
        // holding a file, which neither deletion nor trash may take.
        const RecordingPass pass = searchThenDeleteAll(
            tree.path("r"), {"*.tmp"},
            [&] {
                std::remove(tree.path("r/became.tmp").c_str());
                tree.file("r/became.tmp/inside.doc");
            },
            *host);

        EXPECT_EQ(pass.kept, listed);
        EXPECT_EQ(pass.statuses, Paths{Failure(listed[0])});
        EXPECT_TRUE(Exists(tree.path("r/became.tmp/inside.doc")));
        EXPECT_FALSE(Exists(trashed("became.tmp")));
        // Back to the single listed file for the next host.
        Empty(tree, "r");
        tree.file("r/became.tmp");
    }
}

TEST_F(DeletePass, ARootGivenAsALinkIsFollowedButNothingBelowIt)
{
    tree.file("real/x.tmp");
    tree.directoryLink(tree.path("real"), "root-link");

    const RecordingPass pass = searchThenDeleteAll(
        tree.path("root-link"), {"*.tmp"}, [] {}, realHost);

    // The status names the path under the link as given, and the real file behind it is gone: only
    // the root itself is followed, while links met below it are refused as the swap tests show.
    EXPECT_EQ(pass.statuses, Paths{Success(tree.path("root-link/x.tmp"))});
    EXPECT_FALSE(Exists(tree.path("real/x.tmp")));
}

// What deletion refuses goes to the trash unreported (Windows: the Recycle Bin, which the
// test cannot look into).
TEST_F(DeletePass, TheTrashRecordsWhereEachFileCameFromAndKeepsNamesApart)
{
    // Two files of one name in different folders: the second trashed one must not overwrite the
    // first.
    tree.file("r/x.tmp", "first");
    tree.file("r/sub dir/x.tmp", "second");
    TrashOnlyHost trashOnly;

    const RecordingPass pass = searchThenDeleteAll(
        tree.path("r"), {"*.tmp"}, [] {}, trashOnly);

    EXPECT_TRUE(pass.statuses.empty()); // recycled files are not reported
    EXPECT_TRUE(pass.kept.empty());
    EXPECT_FALSE(Exists(tree.path("r/x.tmp")) || Exists(tree.path("r/sub dir/x.tmp")));
#if !defined(_WIN32)
    EXPECT_EQ(testsupport::ReadWholeFile(trashed("x.tmp")), "first");
    // The second name gets the suffix ".2", and its record carries the same name plus
    // ".trashinfo".
    EXPECT_EQ(testsupport::ReadWholeFile(trashed("x.tmp.2")), "second");
    const std::string info = testsupport::ReadWholeFile(tree.path("data/Trash/info/x.tmp.2.trashinfo"));
    // rfind(..., 0) == 0 checks a prefix: the deletion date varies, so only the header and the
    // original path, with its space written as %20, are compared.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + tree.path("r/sub%20dir/x.tmp") + "\nDeletionDate=", 0), 0u)
        << info;
    struct stat st
    {
    };
    // The trash folder is made readable only by its owner.
    ASSERT_EQ(::stat(tree.path("data/Trash").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
}

#if defined(_WIN32)
// DeleteFileA refuses a read-only file, which is then tried once through the shell:
// Windows moves it into the Recycle Bin and the pass says nothing about it; Wine's shell
// refuses it as well, so it stays listed with the failure message.
TEST_F(DeletePass, AReadOnlyFileIsTriedOnceThroughTheShell)
{
    const std::string readOnly = tree.file("r/locked.tmp");
    const std::string plain = tree.file("r/plain.tmp");
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // Confirms the premise: plain deletion does refuse this file.
    ASSERT_FALSE(DeleteFileA(readOnly.c_str()));

    const RecordingPass pass = searchThenDeleteAll(
        tree.path("r"), {"*.tmp"}, [] {}, realHost);

    // testsupport::IsWine() chooses which of the two outcomes described above is expected.
    const bool recycled = !testsupport::IsWine();
    EXPECT_EQ(pass.kept, recycled ? Paths{} : Paths{readOnly});
    EXPECT_EQ(pass.statuses, recycled ? Paths{Success(plain)} : (Paths{Failure(readOnly), Success(plain)}));
    EXPECT_EQ(Exists(readOnly), !recycled);
    EXPECT_FALSE(Exists(plain));
}
#else
// The trash folder is made where the user's data goes, or not at all: never
// relative to the current directory.
TEST_F(DeletePass, AMissingTrashIsMadeInItsPlaceOrTheFileStays)
{
    // The current directory is moved into an empty folder, so that anything made relative to it
    // would show up there at the end.
    const std::string workDir = tree.dir("cwd");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(workDir.c_str()), 0);
    TrashOnlyHost trashOnly;

    // The data folder does not exist yet: the pass has to make it, parents included, for the
    // trash.
    env.set("XDG_DATA_HOME", tree.path("fresh/share"));
    tree.file("r/one.tmp");
    RecordingPass pass = searchThenDeleteAll(
        tree.path("r"), {"*.tmp"}, [] {}, trashOnly);
    EXPECT_TRUE(pass.kept.empty());
    EXPECT_TRUE(Exists(tree.path("fresh/share/Trash/files/one.tmp")));

    tree.file("not-a-folder");
    // Now the data folder would lie under a regular file, so no trash can be made and the file
    // must stay listed.
    env.set("XDG_DATA_HOME", tree.path("not-a-folder/share"));
    tree.file("r/two.tmp");
    // one.tmp is gone, so this run lists two.tmp alone.
    pass = searchThenDeleteAll(
        tree.path("r"), {"*.tmp"}, [] {}, trashOnly);
    EXPECT_EQ(pass.kept, listed);
    EXPECT_TRUE(Exists(tree.path("r/two.tmp")));

    // Nothing was made relative to the current directory by either run.
    EXPECT_TRUE(testsupport::DirectoryOrder(workDir).empty());
    ASSERT_EQ(::chdir(previous), 0);
}
#endif

} // namespace

#if !defined(_WIN32)
namespace {

// A same-device bind mount put in the place of a searched folder: the pass does not
// reach through it. A file on a volume of its own goes to that volume's trash.
TEST_F(DeletePass, NeitherDeletingNorTrashingReachesIntoAMountAndAVolumeKeepsItsOwnTrash)
{
    tree.file("r/a/x.tmp");
    const std::string precious = tree.file("other/x.tmp", "precious");
    tree.file("vol/keep");
    // Everything inside runs in a private mount namespace, so its mounts go with it; failures are
    // gathered as text and returned, and the test expects none.
    const auto run = testsupport::InPrivateMountNamespace([&]() -> std::string {
        TrashOnlyHost trashOnly;
        std::string report;
        // Another folder, or the listed folder itself, mounted where the listed one was.
        for (const char* mounted : {"other", "r/moved"}) {
            for (host::Host* host :
                {static_cast<host::Host*>(&realHost), static_cast<host::Host*>(&trashOnly)}) {
                const RecordingPass pass = searchThenDeleteAll(
                    tree.path("r"), {"*.tmp"},
                    [&] {
                        ::rename(tree.path("r/a").c_str(), tree.path("r/moved").c_str());
                        ::mkdir(tree.path("r/a").c_str(), 0755);
                        // BindMount's text is added to the report, so a failed mount shows up in
                        // the output.
                        report += testsupport::BindMount(tree.path(mounted), tree.path("r/a"));
                    },
                    *host);
                // Refused means: every listed file kept, the decoy still there, and the moved
                // original untouched.
                if (pass.kept != listed || !Exists(precious) || !Exists(tree.path("r/moved/x.tmp")))
                    report += std::string("reached into the bind mount of ") + mounted + "\n";
                ::umount(tree.path("r/a").c_str());
                // The mount is undone first and r is then rebuilt for the next round.
                Empty(tree, "r");
                tree.file("r/a/x.tmp");
            }
        }

        // A tmpfs makes vol a volume of its own.
        if (::mount("vantrel-test", tree.path("vol").c_str(), "tmpfs", 0, nullptr) != 0)
            return report + "cannot mount a tmpfs\n";
        tree.file("vol/y.tmp", "on the volume");
        const RecordingPass pass = searchThenDeleteAll(
            tree.path("vol"), {"*.tmp"}, [] {}, trashOnly);
        // On such a volume the trash is a .Trash- folder named by the user's id at the volume's
        // top, holding files and info as the home trash does.
        const std::string trash = tree.path("vol/.Trash-" + std::to_string(::getuid()));
        if (!pass.kept.empty() || testsupport::ReadWholeFile(trash + "/files/y.tmp") != "on the volume"
            || !Exists(trash + "/info/y.tmp.trashinfo"))
            report += "the volume's trash was not used\n";
        return report;
    });
    // Where no private mount namespace can be had, the test is skipped with the reason.
    if (!run.available)
        GTEST_SKIP() << run.whyNot;
    EXPECT_EQ(run.output, "");
}

} // namespace

using Outcome = host::Removal::Outcome;

// A file listed twice is removed by its first row only; the trash says it took a file
// rather than removed it.
TEST_F(DeletePass, AFileListedTwiceIsRemovedOnceAndTheTrashSaysSo)
{
    TrashOnlyHost trashOnly;
    for (host::Host* host : {static_cast<host::Host*>(&realHost), static_cast<host::Host*>(&trashOnly)}) {
        tree.file("r/whole.tmp");
        const RecordingPass pass = searchThenDeleteAll(
            tree.path("r"), {"*.tmp", "whole.*"}, [] {}, *host);

        ASSERT_EQ(listed.size(), 2u);
        ASSERT_EQ(pass.outcomes.size(), 2u);
        // The first row does the work: Removed with the real host, Trashed through the fallback.
        EXPECT_EQ(pass.outcomes[0].outcome, host == &realHost ? Outcome::Removed : Outcome::Trashed);
        // The second row finds the file gone.
        EXPECT_EQ(pass.outcomes[1].outcome, Outcome::AlreadyGone);
    }
}

// A file in a protected folder, or one a running program holds open, resists both
// ways, untouched and kept out of the trash, and says why.
TEST_F(DeletePass, ProtectedAndOpenFilesResistBothWaysAndSayWhy)
{
    const std::string shielded = tree.file("r/keep/a.tmp");
    const std::string held = tree.file("r/held.tmp");
    const std::string loose = tree.file("r/loose.tmp");
    // Everything below r/keep is protected.
    protectedFolders = search::ProtectedFolders({tree.path("r/keep")});
    TrashOnlyHost trashOnly;
    for (host::Host* host : {static_cast<host::Host*>(&realHost), static_cast<host::Host*>(&trashOnly)}) {
        // Made inside the loop, so each host gets a fresh process holding the file, ended with the
        // round.
        testsupport::ChildProcess holder({"/bin/sleep", "30"}, held);
        std::vector<cleanup::ListedEntry> entries;
        for (const std::string& path : {shielded, held, loose})
            entries.push_back({path, testsupport::FoundInParent(path), false, {}});
        RecordingPass pass;
        cleanup::RunDeletePass(*host, entries, false, pass, protectedFolders);

        EXPECT_EQ(pass.kept, (Paths{shielded, held}));
        ASSERT_EQ(pass.reasons.size(), 2u);
        EXPECT_EQ(pass.reasons[0], "inside a protected folder");
        if (host == &realHost) { // the other host's deletion refuses everything for a reason of its own
            EXPECT_EQ(pass.reasons[1], "in use by sleep (" + std::to_string(holder.pid()) + ")");
        }
        // With the real host loose is removed last and reported; through the fallback loose is
        // trashed unreported, so held's refusal is the last line.
        EXPECT_EQ(pass.statuses.back(), host == &realHost ? Success(loose) : Failure(held));
        EXPECT_TRUE(Exists(shielded) && Exists(held) && !Exists(loose));
        EXPECT_FALSE(Exists(trashed("a.tmp")) || Exists(trashed("held.tmp")));
        // loose is gone after each round; remade for the next host.
        tree.file("r/loose.tmp");
    }
}

// A remover that counts the deletions it is asked for and passes everything on.
class CountingRemover : public host::FileRemover
{
public:
    CountingRemover(std::unique_ptr<host::FileRemover> real, int& deletions)
        : real_(std::move(real))
        , deletions_(deletions)
    {
    }
    host::Removal deleteFile(const host::ListedFile& file) override
    {
        ++deletions_;
        return real_->deleteFile(file);
    }
    host::Removal recycle(const host::ListedFile& file) override { return real_->recycle(file); }

private:
    std::unique_ptr<host::FileRemover> real_;
    int& deletions_;
};

class CountingHost : public testsupport::SystemHostProxy
{
public:
    std::unique_ptr<host::FileRemover> newFileRemover() override
    {
        // Each new remover counts into this host's deletions.
        return std::make_unique<CountingRemover>(SystemHostProxy::newFileRemover(), deletions);
    }
    int deletions = 0;
};

// The trash as the user's choice: every file goes there with its record, each says so
// like a deletion, and what the remover protects resists in the trash's way too.
TEST_F(DeletePass, TheTrashModeNeverDeletesAndKeepsEveryProtection)
{
    const std::string loose = tree.file("r/loose.tmp", "loose");
    const std::string shielded = tree.file("r/keep/a.tmp");
    const std::string held = tree.file("r/held.tmp");
    protectedFolders = search::ProtectedFolders({tree.path("r/keep")});
    testsupport::ChildProcess holder({"/bin/sleep", "30"}, held);
    std::vector<cleanup::ListedEntry> entries;
    for (const std::string& path : {loose, shielded, held})
        entries.push_back({path, testsupport::FoundInParent(path), false, {}});
    CountingHost host;
    RecordingPass pass;

    // The trash is chosen outright here, not reached as a fallback.
    cleanup::RunDeletePass(host, entries, false, pass, protectedFolders, cleanup::RemovalMode::Trash);

    // Not one deletion was asked of the remover.
    EXPECT_EQ(host.deletions, 0);
    EXPECT_FALSE(Exists(loose));
    EXPECT_EQ(testsupport::ReadWholeFile(trashed("loose.tmp")), "loose");
    const std::string info = testsupport::ReadWholeFile(tree.path("data/Trash/info/loose.tmp.trashinfo"));
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + loose + "\nDeletionDate=", 0), 0u) << info;
    EXPECT_EQ(pass.kept, (Paths{shielded, held}));
    EXPECT_EQ(pass.reasons,
        (Paths{"inside a protected folder", "in use by sleep (" + std::to_string(holder.pid()) + ")"}));
    // Unlike the fallback, a file moved to the trash here is reported with the success line; the
    // two resisting files get failure lines.
    EXPECT_EQ(pass.statuses, (Paths{Success(loose), Failure(shielded), Failure(held)}));
    // tried() is reported for all three files, the protected one and the held one included.
    ASSERT_EQ(pass.outcomes.size(), 3u);
    EXPECT_EQ(pass.outcomes[0].outcome, host::Removal::Outcome::Trashed);
    EXPECT_TRUE(Exists(shielded) && Exists(held));
    EXPECT_FALSE(Exists(trashed("a.tmp")) || Exists(trashed("held.tmp")));
}

TEST_F(DeletePass, AFileOnAReadOnlyVolumeSaysSo)
{
    tree.file("vol/x.tmp");
    const auto run = testsupport::InPrivateMountNamespace([&]() -> std::string {
        // The folder is first bind-mounted onto itself, and only that mount is then remounted
        // read-only, leaving the rest of the tree writable.
        if (::mount(tree.path("vol").c_str(), tree.path("vol").c_str(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, tree.path("vol").c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr)
                != 0)
            return "cannot mount read-only\n";
        const RecordingPass pass = searchThenDeleteAll(
            tree.path("vol"), {"*.tmp"}, [] {}, realHost);
        // Returns the first reason given for a kept file, or says that nothing was kept.
        return pass.reasons.empty() ? "nothing kept\n" : pass.reasons.front() + "\n";
    });
    if (!run.available)
        GTEST_SKIP() << run.whyNot;
    EXPECT_EQ(run.output, "on a read-only file system\n");
}

// A listed folder removed and a new one made in its place may get the same inode
// number; a file of a listed name in it was never seen, and stays.
TEST_F(DeletePass, AFolderMadeAnewWithTheOldNumberIsNotTheListedOne)
{
    // The folder's inode number is noted before the search, to see below whether the new folder
    // got it again.
    tree.file("r/a/x.tmp");
    struct stat before
    {
    };
    ::stat(tree.path("r/a").c_str(), &before);
    bool reused = false;
    const RecordingPass pass = searchThenDeleteAll(
        tree.path("r"), {"*.tmp"},
        [&] {
            testsupport::RemoveTree(tree.path("r/a"));
            tree.file("r/a/x.tmp", "never seen");
            struct stat after
            {
            };
            // Only when the new folder carries the old number does this case arise at all;
            // otherwise the test is skipped.
            reused = ::stat(tree.path("r/a").c_str(), &after) == 0 && after.st_ino == before.st_ino;
        },
        realHost);
    if (!reused)
        GTEST_SKIP() << "the file system gave the new folder another inode number";
    // Even with the number the same, the pass tells the folders apart and keeps the file with the
    // reason below.
    EXPECT_EQ(pass.kept, listed);
    EXPECT_EQ(pass.reasons, Paths{"the folder changed since the search"});
    // The unseen file in the new folder keeps its content.
    EXPECT_EQ(testsupport::ReadWholeFile(tree.path("r/a/x.tmp")), "never seen");
}
#endif
