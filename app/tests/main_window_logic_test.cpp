// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands over real files through the real host: what Search, Search
// All, Stop, Delete, Delete All and Clear System do to the list, the status line and
// the summary; the language switch; each drive's current directory; the protected
// folders' menu item; the result rows' menu items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/list_summary.h"
#include "app/tests/app_test_support.h"
#include "host/error.h"
#include "host/path.h"
#include "search/junk_types.h"
#include "testsupport/read_file.h"

namespace {

using apptest::AppTest;
using Paths = std::vector<std::string>;

Paths Sorted(Paths paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Three junk files of 512, 100 and 1 bytes, one of them in a subfolder, and a file kept.
class JunkTree : public AppTest
{
protected:
    JunkTree()
        : a(tree.file("a.tmp", std::string(512, 'a')))
        , b(tree.file("b.~x", std::string(100, 'b')))
        , c(tree.file("sub/c.tmp"))
        , kept(tree.file("keep.txt"))
    {
        view.openDirectory = tree.root();
    }

    std::size_t rowOf(const std::string& path) const
    {
        const Paths rows = listed();
        return static_cast<std::size_t>(std::find(rows.begin(), rows.end(), path) - rows.begin());
    }

    const std::string a, b, c, kept;
};

TEST_F(AppTest, StartsWithOneEmptyEntryAndTheDefaultTypesTicked)
{
    logic();
    EXPECT_EQ(listed(), Paths{""});
    EXPECT_EQ(results.shownRows(), 1u);
    logic().start();
    EXPECT_EQ(view.ticks, search::DefaultTicks());
    EXPECT_EQ(view.texts.caption,
        lang::Text(host, lang::text::ProductName) + lang::Text(host, lang::text::Version));
    EXPECT_EQ(view.page, lang::Text(host, lang::text::PageAddress));
    EXPECT_TRUE(view.statuses.empty());
}

TEST_F(JunkTree, SearchListsTheOpenDirectorysJunkAndSumsItUp)
{
    logic().search();
    EXPECT_EQ(Sorted(listed()), Sorted({a, b, c}));
    EXPECT_EQ(results.shownRows(), 3u);
    EXPECT_EQ(results.fileCount(), 3u);
    EXPECT_EQ(results.totalBytes(), 613u);
    EXPECT_TRUE(view.summary.starts_with("3 files, 613 bytes, in ")) << view.summary;
    EXPECT_TRUE(view.summary.ends_with(" s")) << view.summary;
    EXPECT_FALSE(view.statuses.empty());
    EXPECT_FALSE(logic().searching());
}

TEST_F(JunkTree, TheMaskAndTheTickedTypesChooseWhatIsListed)
{
    view.mask = "*.~*";
    logic().search();
    EXPECT_EQ(listed(), Paths{b});
    // A change the window reports is taken up by the next search.
    view.mask = "a.*";
    logic().patternsChanged();
    logic().search();
    EXPECT_EQ(listed(), Paths{a});
}

TEST_F(JunkTree, SearchAllWalksEveryDrive)
{
    const std::string other = tree.file("other/d.tmp");
    host.testDrives = {{tree.path("sub"), "one"}, {tree.path("other"), "two"}};
    logic().showDrives(tree.path("other"));
    logic().searchAll();
    EXPECT_EQ(Sorted(listed()), Sorted({c, other}));
}

TEST_F(JunkTree, StopEndsTheSearchAtItsNextEventPoint)
{
    for (int i = 0; i < 20; ++i)
        tree.file("many/f" + std::to_string(i) + ".tmp");
    const std::string late = tree.file("many/sub/late.tmp");
    view.openDirectory = tree.path("many");
    view.duringEvents = [this] { logic().stop(); };
    logic().search();
    const Paths rows = listed();
    EXPECT_LT(rows.size(), 21u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), late), 0);
    // Not the words of a search that ended by itself.
    const std::string counted
        = std::to_string(results.fileCount()) + (results.fileCount() == 1 ? " file, " : " files, ");
    EXPECT_TRUE(view.summary.starts_with("Stopped: " + counted)) << view.summary;
    EXPECT_TRUE(view.summary.ends_with(" s")) << view.summary;
}

// The summary follows every change of the ticks with how many rows are ticked and the
// size of their files; with none ticked it says what the search said.
TEST_F(JunkTree, TheSummaryCountsTheTickedRowsAsTheyChange)
{
    logic().search();
    const std::string searched = view.summary;
    const struct
    {
        std::function<void()> change;
        std::string ticked;
    } steps[] = {
        {[&] { results.setTicked(rowOf(a), true); }, " | 1 ticked, 512 bytes"},
        {[&] { results.setAllTicked(true); }, " | 3 ticked, 613 bytes"},
        {[&] { results.invertTicks({rowOf(a)}); }, " | 2 ticked, 101 bytes"},
        {[&] { results.invertTicks(); }, " | 1 ticked, 512 bytes"},
        {[&] { results.setAllTicked(false); }, ""},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(view.summary, searched + step.ticked);
    }
}

// The summary is kept as what it says: a switch says it again in the new table, and
// switching back gives the very same text. The strip is told the new language (the
// product page itself is not loaded again), and the menu marks the current language
// (none for a base that names no table).
TEST_F(JunkTree, ASwitchShowsTheSummaryThePageAndTheMenuInTheNewLanguage)
{
    logic().search();
    results.setTicked(rowOf(a), true);
    const std::string english = view.summary;
    const std::size_t in = english.find(", in ");
    ASSERT_NE(in, std::string::npos) << english;
    const std::string seconds = english.substr(in + 5, english.find(" s |") - in - 5);

    const struct
    {
        int base;
        app::LanguageItem item;
    } cases[] = {
        {lang::kJapaneseBase, app::LanguageItem::Japanese},
        {lang::kChineseBase, app::LanguageItem::Chinese},
        {lang::kTraditionalChineseBase, app::LanguageItem::TraditionalChinese},
        {16, app::LanguageItem::None},
        {lang::kEnglishBase, app::LanguageItem::English},
    };
    const std::string page = view.page;
    for (const auto& choice : cases) {
        const int base = choice.base;
        logic().switchLanguage(base);
        auto text = [&](int offset) { return host.loadString(base + offset); };
        const std::string expected = text(lang::text::SearchedSummary).empty()
            ? ""
            : app::Fill(text(lang::text::SearchedSummary), {"3", "613 bytes", seconds}) + " | "
                + app::Fill(text(lang::text::TickedSummary), {"1", "512 bytes"});
        EXPECT_EQ(view.summary, expected) << base;
        EXPECT_EQ(view.pageLanguage, text(lang::text::PageAddress)) << base;
        EXPECT_EQ(view.page, page) << base;
        EXPECT_EQ(view.language, choice.item) << base;
    }
    EXPECT_EQ(view.summary, english);
}

// The row items act on the file of the row the menu opened on, even once the list has
// changed; the design's empty entry names no file, so they do nothing there.
TEST_F(JunkTree, TheRowItemsOpenTheFilesFolderAndCopyItsPath)
{
    logic();
    EXPECT_FALSE(logic().rowMenuOpened(0));
    logic().openContainingFolder();
    logic().copyPath();
    logic().rowDoubleClicked(0);
    EXPECT_TRUE(view.openedFolders.empty());
    EXPECT_EQ(view.copied, "");

    logic().search();
    EXPECT_FALSE(logic().rowMenuOpened(std::nullopt));
    EXPECT_FALSE(logic().rowMenuOpened(results.size()));
    EXPECT_TRUE(logic().rowMenuOpened(rowOf(c)));
    view.openDirectory = tree.dir("elsewhere");
    logic().search(); // the list changes under the open menu
    logic().openContainingFolder();
    logic().copyPath();
    EXPECT_EQ(view.openedFolders, Paths{tree.path("sub")});
    EXPECT_EQ(view.copied, c);

    view.openDirectory = tree.root();
    logic().search();
    logic().rowDoubleClicked(rowOf(a));
    EXPECT_EQ(view.openedFolders.back(), tree.root());
    EXPECT_EQ(Sorted(listed()), Sorted({a, b, c})); // opening deletes nothing

    // A file manager that cannot be started is said on the status line.
    view.folderOpens = false;
    try {
        logic().rowDoubleClicked(rowOf(c));
        ADD_FAILURE() << "no error";
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open the folder " + tree.path("sub"));
    }
}

TEST(ContainingFolder, IsTheFoldersOwnPathWithoutATrailingSeparator)
{
    const struct
    {
        const char* path;
        const char* folder;
    } cases[]
        = { {"", ""},
#if defined(_WIN32)
              {"C:\\a\\b\\c.tmp", "C:\\a\\b"},
              {"C:\\c.tmp", "C:\\"},
              {"\\\\server\\share\\c.tmp", "\\\\server\\share\\"},
#else
              {"/a/b/c.tmp", "/a/b"},
              {"/c.tmp", "/"},
              {"/a/b\xff/c\nd.tmp", "/a/b\xff"}, // bytes that are not UTF-8 stay as they are
#endif
          };
    for (const auto& c : cases)
        EXPECT_EQ(app::ContainingFolder(c.path), c.folder) << c.path;
}

// A file the pass may not remove (here: in a protected folder) stays listed with why,
// and every row left comes back unticked.
TEST_F(JunkTree, DeleteRemovesTheTickedFilesAndListsTheRestUnticked)
{
    logic().search();
    results.setTicked(rowOf(a), true);
    results.setTicked(rowOf(c), true);
    logic().popupOpened(false, tree.path("sub"));
    logic().protectFolder(true);
    std::vector<bool> enabledDuring;
    view.duringEvents = [&] { enabledDuring.push_back(view.listCommandsEnabled || !logic().deleting()); };

    logic().deleteTicked();

    EXPECT_FALSE(testsupport::Exists(a));
    EXPECT_TRUE(testsupport::Exists(b) && testsupport::Exists(c) && testsupport::Exists(kept));
    EXPECT_EQ(Sorted(listed()), Sorted({b, c}));
    EXPECT_FALSE(results.isTicked(0) || results.isTicked(1));
    EXPECT_EQ(results.reason(rowOf(b)), "");
    EXPECT_EQ(results.reason(rowOf(c)), lang::Text(host, lang::text::ReasonProtectedFolder));
    EXPECT_EQ(view.summary, "1 removed, 1 resisted, 512 bytes freed");
    ASSERT_FALSE(enabledDuring.empty());
    EXPECT_EQ(std::count(enabledDuring.begin(), enabledDuring.end(), true), 0);
    EXPECT_TRUE(view.listCommandsEnabled);
    EXPECT_FALSE(logic().deleting());
    EXPECT_EQ(keepList.size(), 0u);
}

TEST_F(JunkTree, DeleteAllRemovesEveryListedFileTickedOrNot)
{
    logic().search();
    results.setTicked(rowOf(b), true);
    logic().deleteAll();
    for (const auto& path : {a, b, c})
        EXPECT_FALSE(testsupport::Exists(path)) << path;
    EXPECT_TRUE(testsupport::Exists(kept));
    EXPECT_EQ(listed(), Paths{});
    EXPECT_EQ(view.summary, "3 removed, 0 resisted, 613 bytes freed");
}

// While a pass runs, the commands that change the list do nothing: no search begins
// and no second pass.
TEST_F(JunkTree, NothingElseChangesTheListWhileAPassRuns)
{
    logic().search();
    const int loopsBefore = view.loops;
    view.duringEvents = [this] {
        logic().search();
        logic().searchAll();
        logic().deleteAll();
    };
    logic().deleteTicked();
    EXPECT_EQ(view.loops, loopsBefore + 1);
    EXPECT_EQ(Sorted(listed()), Sorted({a, b, c}));
    EXPECT_TRUE(testsupport::Exists(a));
}

// After Delete or Delete All the keyboard is on the list again, once the commands are
// back on (the button that had it was off meanwhile); a pass tried inside one, and a
// search, leave the focus where it is.
TEST_F(JunkTree, AfterAPassTheFocusReturnsToTheList)
{
    const std::vector<std::pair<const char*, std::function<void()>>> passes
        = {{"Delete", [this] { logic().deleteTicked(); }}, {"Delete All", [this] { logic().deleteAll(); }}};
    for (const auto& [name, pass] : passes) {
        logic().search();
        EXPECT_EQ(view.listFocusedWithCommands, std::vector<bool>{}) << name;
        view.duringEvents = [this] { logic().deleteAll(); };
        pass();
        view.duringEvents = nullptr;
        EXPECT_EQ(view.listFocusedWithCommands, std::vector<bool>{true}) << name;
        view.listFocusedWithCommands.clear();
    }
}

TEST_F(AppTest, ClearSystemWritesTheBatchAndWaitsForIt)
{
    view.lines = {"del first.tmp", "del second.tmp"};
    logic().clearSystem();
    EXPECT_TRUE(view.clearSystemWaiting);
    ASSERT_EQ(host.startedBatches.size(), 1u);
    const std::string batch = testsupport::ReadWholeFile(host.startedBatches[0]);
    EXPECT_EQ(batch, "del first.tmp\r\ndel second.tmp\r\n");
    logic().clearSystemWaited();
    EXPECT_FALSE(view.clearSystemWaiting);
}

// The trash item: off at first; on, Delete All moves every file into the trash and the
// summary says so; the choice is kept for the next start, and off deletes as before.
TEST_F(JunkTree, TheTrashModeMovesFilesIntoTheTrashAndIsKept)
{
    EXPECT_FALSE(logic().popupOpened(true, "").moveToTrash);
    logic().setMoveToTrash(true);
    EXPECT_TRUE(logic().popupOpened(true, "").moveToTrash);
    logic().search();

    logic().deleteAll();

    for (const auto& path : {a, b, c})
        EXPECT_FALSE(testsupport::Exists(path)) << path;
#if !defined(_WIN32) // Windows' Recycle Bin keeps them out of the test's reach
    for (const char* name : {"a.tmp", "b.~x", "c.tmp"})
        EXPECT_TRUE(testsupport::Exists(tree.path(std::string("data/Trash/files/") + name))) << name;
#endif
    EXPECT_EQ(view.summary, "3 moved to the trash, 0 resisted");
    // The summary is kept as what it says: a language switch shows it in the new words.
    logic().switchLanguage(lang::kJapaneseBase);
    EXPECT_EQ(view.summary,
        app::Fill(host.loadString(lang::kJapaneseBase + lang::text::TrashedSummary), {"3", "0"}));
    logic().switchLanguage(lang::kEnglishBase);
    EXPECT_EQ(view.summary, "3 moved to the trash, 0 resisted");

    app::ResultList otherResults, otherKeep;
    apptest::RecordingView otherView;
    EXPECT_TRUE(app::MainWindowLogic(host, otherView, otherResults, otherKeep).movesToTrash());
    logic().setMoveToTrash(false);
    EXPECT_FALSE(app::MainWindowLogic(host, otherView, otherResults, otherKeep).movesToTrash());
    const std::string again = tree.file("sub/again.tmp");
    view.openDirectory = tree.path("sub"); // not the trash, which lies in the tree too
    logic().search();
    logic().deleteAll();
    EXPECT_FALSE(testsupport::Exists(again));
#if !defined(_WIN32)
    EXPECT_FALSE(testsupport::Exists(tree.path("data/Trash/files/again.tmp")));
#endif
    EXPECT_EQ(view.summary, "1 removed, 0 resisted, 1 bytes freed");
}

// Clear System looks for its batch's report until there is one, then says what it
// removed, or that there was nothing to clear; the end of the rest stops the looking.
TEST_F(AppTest, ClearSystemSaysWhatItsBatchRemoved)
{
    const struct
    {
        host::BatchReport report;
        std::string summary;
    } cases[] = {
        {{true, 3, 2048}, "Cleared 3 files, 2.0 KiB"},
        {{true, 1, 10}, "Cleared 1 file, 10 bytes"},
        {{true, 0, 0}, "Cleared 0 files, 0 bytes"},
        {{false, 0, 0}, "nothing to clear: no Windows folders found"},
    };
    view.lines = {"del x.tmp"};
    for (const auto& c : cases) {
        view.summary = "before";
        host.report.reset();
        logic().clearSystem();
        EXPECT_TRUE(view.clearSystemWatching);
        logic().clearSystemWatched();
        EXPECT_EQ(view.summary, "before"); // still running
        EXPECT_TRUE(view.clearSystemWatching);
        host.report = c.report;

        logic().clearSystemWatched();

        EXPECT_EQ(view.summary, c.summary);
        EXPECT_FALSE(view.clearSystemWatching);
        logic().switchLanguage(lang::kJapaneseBase); // the words follow the language
        EXPECT_NE(view.summary, c.summary);
        logic().switchLanguage(lang::kEnglishBase);
        EXPECT_EQ(view.summary, c.summary);
        EXPECT_EQ(host.reportsAskedFor.back(), host.startedBatches.back());
        logic().clearSystemWaited();
    }
    host.report.reset();
    logic().clearSystem();
    logic().clearSystemWaited();
    EXPECT_FALSE(view.clearSystemWatching);
}

// Each table re-texts every control, and the choice is stored for the next start.
TEST_F(AppTest, ALanguageRetextsTheWindowAndIsKeptForTheNextStart)
{
    for (const int base :
        {lang::kChineseBase, lang::kTraditionalChineseBase, lang::kJapaneseBase, lang::kEnglishBase}) {
        logic().switchLanguage(base);
        auto text = [&](int offset) { return host.loadString(base + offset); };
        EXPECT_EQ(view.texts.caption, text(lang::text::ProductName) + text(lang::text::Version)) << base;
        EXPECT_EQ(view.texts.search, text(lang::text::Search)) << base;
        EXPECT_EQ(view.texts.clearSystem, text(lang::text::ClearSystem)) << base;
        EXPECT_EQ(view.texts.protectFolder, text(lang::text::ProtectFolder)) << base;
        EXPECT_EQ(view.texts.statusLineName, text(lang::text::StatusLineName)) << base;
        EXPECT_EQ(view.texts.clearSystemDescription, text(lang::text::ClearSystemDescription)) << base;

        lang::LanguageBase = lang::kEnglishBase == base ? lang::kJapaneseBase : lang::kEnglishBase;
        lang::ChooseStartLanguage(host);
        EXPECT_EQ(lang::LanguageBase, base);
    }
}

TEST_F(AppTest, EachDriveKeepsItsOwnCurrentDirectory)
{
    const std::string one = tree.dir("one");
    const std::string deep = tree.dir("one/a/b");
    const std::string two = tree.dir("two");
    const std::string start = tree.dir("two/c");
    host.testDrives = {{one, "one"}, {two, "two"}};

    logic().showDrives(start);
    EXPECT_EQ(view.drives.size(), 2u);
    EXPECT_EQ(view.drive, 1); // the drive that holds the start directory
    EXPECT_EQ(view.directory(), start);

    view.drive = 0;
    logic().driveChosen();
    EXPECT_EQ(view.directory(), one); // never opened: its root
    view.showDirectory(deep);
    view.drive = 1;
    logic().driveChosen();
    EXPECT_EQ(view.directory(), start);

    std::filesystem::remove(deep);
    view.drive = 0;
    logic().driveChosen();
    EXPECT_EQ(view.directory(), tree.path("one/a")); // the nearest that still opens
}

TEST_F(AppTest, TheMenuShowsTheItemsOfWhereItOpened)
{
    const std::string folder = tree.dir("keep");
    const struct
    {
        bool onList;
        std::string folder;
        app::PopupItems items;
    } cases[] = {
        {true, "", {true, false, false}},
        {false, folder, {false, true, false}},
        {false, "", {false, false, false}},
    };
    for (const auto& c : cases) {
        const app::PopupItems items = logic().popupOpened(c.onList, c.folder);
        EXPECT_EQ(items.tickCommands, c.items.tickCommands) << c.folder;
        EXPECT_EQ(items.protectFolder, c.items.protectFolder) << c.folder;
        EXPECT_EQ(items.folderProtected, c.items.folderProtected) << c.folder;
    }
    // The preview of Clear System shows where the system can preview its batch.
    for (const bool reports : {true, false}) {
        host.reports = reports;
        EXPECT_EQ(logic().popupOpened(false, "").previewClearSystem, reports);
    }
}

TEST_F(JunkTree, AProtectedFolderIsCheckedInTheMenuSkippedAndKept)
{
    const std::string folder = tree.path("sub");
    logic().popupOpened(false, folder);
    logic().protectFolder(true);
    EXPECT_EQ(view.protectedFoldersShown, 1);
    EXPECT_TRUE(logic().popupOpened(false, folder).folderProtected);
    logic().search();
    EXPECT_EQ(Sorted(listed()), Sorted({a, b}));

    // Kept in the settings: a window made later knows it too.
    app::ResultList otherResults, otherKeep;
    apptest::RecordingView otherView;
    app::MainWindowLogic later(host, otherView, otherResults, otherKeep);
    EXPECT_TRUE(later.protectedFolders().contains(folder));

    logic().protectFolder(false);
    EXPECT_FALSE(logic().popupOpened(false, folder).folderProtected);
    logic().search();
    EXPECT_EQ(Sorted(listed()), Sorted({a, b, c}));
}

} // namespace
