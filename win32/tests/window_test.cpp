// SPDX-License-Identifier: GPL-3.0-or-later
// The native window on a temporary tree, driven through its messages as a user's clicks
// would send them: the rules behind each command are the logic's and tested there; these
// check that the window reaches them and shows what they say.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/tests/app_test_support.h"
#include "host/error.h"
#include "locale/language.h"
#include "search/junk_types.h"
#include "win32/UVantrel.h"
#include "win32/control_ids.h"
#include "win32/popup_menu.h"
#include "win32/wide_text.h"

namespace {

// The table's text with `id`, as the resource holds it.
std::wstring TableText(int id)
{
    const wchar_t* text = nullptr;
    const int units
        = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    return units > 0 ? std::wstring(text, static_cast<std::size_t>(units)) : std::wstring();
}

std::wstring TabText(HWND tabs, int index)
{
    wchar_t caption[128]{};
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = caption;
    tab.cchTextMax = 127;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    return caption;
}

// How many characters of `text` the font `control` draws with has no glyph for: a caption
// of boxes instead of Chinese or Japanese.
int MissingGlyphs(HWND control, const std::wstring& text)
{
    HDC dc = GetDC(control);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(
        dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return static_cast<int>(std::count(glyphs.begin(), glyphs.end(), WORD{0xffff}));
}

// The app tests' host, whose search can be made to fail and whose stored language can be
// made unreadable.
class WindowHost : public apptest::AppHost
{
public:
    std::unique_ptr<host::DirectoryTree> newDirectoryTree() override
    {
        if (!treeFailure.empty())
            throw host::Error(treeFailure);
        return AppHost::newDirectoryTree();
    }
    std::optional<host::RegistryValue> readMachineValue(std::string_view key, std::string_view value) override
    {
        if (storedLanguage && value == lang::kLanguageValue)
            return host::RegistryValue{host::RegistryValue::Type::String, *storedLanguage};
        return AppHost::readMachineValue(key, value);
    }

    std::string treeFailure;
    std::optional<std::string> storedLanguage;
};

// The app tests' tree and settings sandbox, with the window on a folder of the tree as its
// one drive.
class WindowTest : public apptest::AppTest
{
protected:
    WindowTest()
    {
        windowHost.module = host.module;
        windowHost.state = host.state;
        windowHost.desktop = host.desktop;
        windowHost.testDrives = {{tree.dir("drive"), "test"}};
        windowHost.storedLanguage = "20000"; // English, whatever an earlier program stored
    }

    TFVantrel& window()
    {
        if (!window_)
            window_ = std::make_unique<TFVantrel>(windowHost);
        return *window_;
    }

    void click(int id) { SendMessageW(window().control(id), BM_CLICK, 0, 0); }
    void choose(int menuItem)
    {
        SendMessageW(window().handle(), WM_COMMAND, static_cast<WPARAM>(menuItem), 0);
    }

    std::set<std::string> listedPaths()
    {
        std::set<std::string> paths;
        for (std::size_t row = 0; row < window().results().size(); ++row)
            paths.emplace(window().results().path(row));
        return paths;
    }

    WindowHost windowHost;

private:
    std::unique_ptr<TFVantrel> window_;
};

TEST_F(WindowTest, SearchListsTheOpenDirectorysJunkAndTheDeleteCommandsRemoveIt)
{
    const std::string top = tree.file("drive/top.tmp");
    const std::string deep = tree.file("drive/sub/deep.tmp");
    const std::string other = tree.file("drive/sub/other.~x");
    const std::string kept = tree.file("drive/sub/kept.txt");

    click(ids::Search);
    ASSERT_EQ(listedPaths(), (std::set<std::string>{top, deep, other}));
    EXPECT_FALSE(window().summaryText().empty());

    // The tick items of the menu act on the list.
    choose(ids::TickAll);
    EXPECT_EQ(window().results().ticked().rows, window().results().size());
    choose(ids::InvertTicks);
    EXPECT_EQ(window().results().ticked().rows, 0U);

    // A file that several patterns list stands once per pattern: every row of it ticked.
    for (std::size_t row = 0; row < window().results().size(); ++row)
        window().results().setTicked(row, window().results().path(row) == deep);
    const std::wstring beforeDelete = window().summaryText();
    click(ids::DeleteTicked);
    EXPECT_EQ(GetFileAttributesA(deep.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(listedPaths(), (std::set<std::string>{top, other}));
    EXPECT_NE(window().summaryText(), beforeDelete);

    click(ids::DeleteAll);
    for (const std::string& path : {top, other})
        EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_NE(GetFileAttributesA(kept.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(listedPaths().empty() || listedPaths() == std::set<std::string>{""});
    EXPECT_TRUE(IsWindowEnabled(window().control(ids::Search))) << "the commands come back after the pass";
}

TEST_F(WindowTest, SearchSearchesTheFolderOpenedInTheDirectoryList)
{
    tree.file("drive/outside.tmp");
    const std::string inside = tree.file("drive/sub/inside.tmp");
    const HWND folders = window().control(ids::DirectoryList);
    const std::wstring sub = L"sub";
    const LRESULT row = SendMessageW(
        folders, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(sub.c_str()));
    ASSERT_GE(row, 0) << "the open directory's subfolders are rows";
    SendMessageW(folders, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(window().handle(), WM_COMMAND, MAKEWPARAM(ids::DirectoryList, LBN_DBLCLK),
        reinterpret_cast<LPARAM>(folders));

    click(ids::Search);
    EXPECT_EQ(listedPaths(), std::set<std::string>{inside});
}

TEST_F(WindowTest, TheLanguageMenuRetextsTheControls)
{
    const struct
    {
        int item;
        int base;
    } cases[] = {{ids::Chinese, lang::kChineseBase}, {ids::Japanese, lang::kJapaneseBase},
        {ids::TraditionalChinese, lang::kTraditionalChineseBase}, {ids::English, lang::kEnglishBase}};
    for (const auto& c : cases) {
        choose(c.item);
        EXPECT_EQ(WindowText(window().handle()),
            TableText(c.base + lang::text::ProductName) + TableText(c.base + lang::text::Version))
            << c.base;
        EXPECT_EQ(WindowText(window().control(ids::Search)), TableText(c.base + lang::text::Search))
            << c.base;
        EXPECT_EQ(WindowText(window().control(ids::ClearSystem)), TableText(c.base + lang::text::ClearSystem))
            << c.base;
        EXPECT_EQ(TabText(window().control(ids::PageTabs), 1), TableText(c.base + lang::text::FileTypeTab))
            << c.base;
        // Drawn, not boxes: the controls' font has every glyph of their captions.
        for (const int id : {ids::Search, ids::ClearSystem})
            EXPECT_EQ(MissingGlyphs(window().control(id), WindowText(window().control(id))), 0)
                << c.base << " " << id;
    }
    EXPECT_EQ(WindowText(window().control(ids::Search)), L"Search");
}

TEST_F(WindowTest, AnExceptionInAHandlerEndsInTheStatusLine)
{
    window(); // opened on its drive before the tree fails
    windowHost.treeFailure = "Cannot read the tree.";
    click(ids::Search);
    EXPECT_EQ(window().statusText(), L"Cannot read the tree.");

    // The window goes on: the next command works.
    windowHost.treeFailure.clear();
    const std::string found = tree.file("drive/found.tmp");
    click(ids::Search);
    EXPECT_EQ(listedPaths(), std::set<std::string>{found});
}

// A stored language that is no number ends the start there: the message shows, and the
// window keeps its designed captions.
TEST_F(WindowTest, AFailedStartShowsWhyAndKeepsTheDesign)
{
    windowHost.storedLanguage = "abc";
    EXPECT_NE(window().statusText().find(L"abc"), std::wstring::npos) << Narrow(window().statusText());
    EXPECT_EQ(WindowText(window().control(ids::Search)), L"搜索");
}

TEST_F(WindowTest, TheCommandRowKeepsItsDesignedPlacesAndWrapsWhenNarrow)
{
    const struct
    {
        int id;
        RECT box;
    } cases[] = {{ids::MaskField, {160, 16, 273, 37}}, {ids::Search, {279, 13, 347, 40}},
        {ids::SearchAll, {351, 13, 419, 40}}, {ids::Stop, {423, 13, 491, 40}},
        {ids::DeleteTicked, {495, 13, 560, 40}}, {ids::DeleteAll, {567, 13, 637, 40}},
        {ids::ClearSystem, {640, 13, 737, 40}}};
    for (const auto& c : cases) {
        RECT box{};
        GetWindowRect(window().control(c.id), &box);
        MapWindowPoints(nullptr, window().handle(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_TRUE(EqualRect(&box, &c.box))
            << c.id << ": " << box.left << "," << box.top << " " << box.right << "," << box.bottom;
    }
    RECT client{};
    GetClientRect(window().handle(), &client);
    RECT status{};
    GetWindowRect(window().control(ids::StatusLine), &status);
    MapWindowPoints(nullptr, window().handle(), reinterpret_cast<POINT*>(&status), 2);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.bottom - status.top, 19);

    // Narrower than the row: its controls wrap inside the window, the middle band below them.
    constexpr int narrow = 300;
    RECT frame{0, 0, narrow, 500};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window().handle(), GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongW(window().handle(), GWL_EXSTYLE)));
    SetWindowPos(window().handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LONG rowBottom = 0;
    for (const auto& c : cases) {
        RECT box{};
        GetWindowRect(window().control(c.id), &box);
        MapWindowPoints(nullptr, window().handle(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_LE(box.right, narrow) << c.id;
        rowBottom = std::max(rowBottom, box.bottom);
    }
    RECT tabs{};
    GetWindowRect(window().control(ids::PageTabs), &tabs);
    MapWindowPoints(nullptr, window().handle(), reinterpret_cast<POINT*>(&tabs), 2);
    EXPECT_GE(tabs.top, rowBottom);
}

// Tab walks the command row left to right, then the tabs, the open sheet and the result
// list, and round again.
TEST_F(WindowTest, TabGoesRoundTheControlsInTheDesignedOrder)
{
    std::vector<HWND> expected;
    for (const int id :
        {ids::DriveList, ids::MaskField, ids::Search, ids::SearchAll, ids::Stop, ids::DeleteTicked,
            ids::DeleteAll, ids::ClearSystem, ids::PageTabs, ids::DirectoryList, ids::ResultList})
        if (const HWND control = window().control(id)) // the list is there once its control is
            expected.push_back(control);
    std::vector<HWND> walked{expected.front()};
    for (std::size_t step = 1; step <= expected.size(); ++step)
        walked.push_back(GetNextDlgTabItem(window().handle(), walked.back(), FALSE));
    expected.push_back(expected.front());
    EXPECT_EQ(walked, expected);
}

// The mask field and the junk-type list are what a search looks for: the types start with
// their default ticks, and what the user types or unticks changes the next search.
TEST_F(WindowTest, TheMaskFieldAndTheTypeTicksDecideWhatASearchFinds)
{
    const std::string old = tree.file("drive/a.old"); // a type ticked at start
    const std::string odd = tree.file("drive/b.zzz");
    const HWND types = window().control(ids::TypeList);
    auto ticked = [&](std::size_t row) {
        return (SendMessageW(types, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK)
            == (2U << 12);
    };
    const std::vector<bool> defaults = search::DefaultTicks();
    for (std::size_t row = 0; row < defaults.size(); ++row)
        EXPECT_EQ(ticked(row), defaults[row]) << row;

    click(ids::Search);
    EXPECT_EQ(listedPaths(), std::set<std::string>{old});

    SetWindowTextW(window().control(ids::MaskField), L"*.zzz");
    LVITEMW untick{};
    untick.stateMask = LVIS_STATEIMAGEMASK;
    untick.state = 1U << 12;
    SendMessageW(
        types, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&untick)); // every row
    EXPECT_FALSE(ticked(0));
    click(ids::Search);
    EXPECT_EQ(listedPaths(), std::set<std::string>{odd});
}

// The tabs show one sheet at a time, and only the one shown takes input; the splitter
// gives the left column the width it is dragged to.
TEST_F(WindowTest, TheTabsShowOneSheetAndTheSplitterMovesTheColumn)
{
    const HWND tabs = window().control(ids::PageTabs);
    const HWND folders = window().control(ids::DirectoryList);
    const HWND types = window().control(ids::TypeList);
    for (const int tab : {1, 0}) {
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR changed{tabs, ids::PageTabs, TCN_SELCHANGE};
        SendMessageW(window().handle(), WM_NOTIFY, ids::PageTabs, reinterpret_cast<LPARAM>(&changed));
        EXPECT_EQ((GetWindowLongW(types, GWL_STYLE) & WS_VISIBLE) != 0, tab == 1) << tab;
        EXPECT_EQ(IsWindowEnabled(types) != FALSE, tab == 1) << tab;
        EXPECT_EQ((GetWindowLongW(folders, GWL_STYLE) & WS_VISIBLE) != 0, tab == 0) << tab;
        EXPECT_EQ(IsWindowEnabled(folders) != FALSE, tab == 0) << tab;
    }

    auto widthOf = [](HWND control) {
        RECT box{};
        GetWindowRect(control, &box);
        return box.right - box.left;
    };
    EXPECT_EQ(widthOf(folders), 281);
    const int middle = 200; // a point of the splitter, which starts at x 281
    SendMessageW(window().handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(282, middle));
    SendMessageW(window().handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, middle));
    SendMessageW(window().handle(), WM_LBUTTONUP, 0, MAKELPARAM(400, middle));
    EXPECT_EQ(widthOf(folders), 400);
    EXPECT_EQ(widthOf(types), 400);
}

// The items of the menu as made for where it opened, in order (0: a separator), with the
// checked and the greyed ones.
TEST(PopupMenuTest, TheMenuShowsTheItemsOfWhereItOpened)
{
    struct Shown
    {
        std::vector<UINT> items;
        std::set<UINT> checked, greyed;
    };
    auto shown = [](const PopupMenu& popup, const PopupMenu::Content& content) {
        HMENU menu = popup.build(content);
        Shown result;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT id = GetMenuItemID(menu, i);
            result.items.push_back(id);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if ((state & MF_CHECKED) != 0)
                result.checked.insert(id);
            if ((state & MF_GRAYED) != 0 && id != 0) // a separator is never enabled
                result.greyed.insert(id);
        }
        DestroyMenu(menu);
        return result;
    };
    const std::vector<UINT> languages{ids::Chinese, ids::English, ids::TraditionalChinese, ids::Japanese};
    auto then = [&](std::vector<UINT> items) {
        items.insert(items.end(), languages.begin(), languages.end());
        return items;
    };
    const struct
    {
        const char* where;
        PopupMenu::Content content;
        Shown expected;
    } cases[] = {
        {"on the result list, over a row, trash on",
            {{.tickCommands = true, .moveToTrash = true, .previewClearSystem = true}, true, true},
            {then({ids::OpenContainingFolder, ids::CopyPath, 0, ids::TickAll, ids::TickNone, ids::InvertTicks,
                 ids::MoveToTrash, 0, ids::PreviewClearSystem, 0}),
                {ids::MoveToTrash, ids::Japanese}, {}}},
        {"on the result list, over no row, no preview", {{.tickCommands = true}, false, false},
            {then({ids::OpenContainingFolder, ids::CopyPath, 0, ids::TickAll, ids::TickNone, ids::InvertTicks,
                 ids::MoveToTrash, 0}),
                {ids::Japanese}, {ids::OpenContainingFolder, ids::CopyPath}}},
        {"on a protected folder", {{.protectFolder = true, .folderProtected = true}, std::nullopt, false},
            {then({ids::ProtectFolder, 0}), {ids::ProtectFolder, ids::Japanese}, {}}},
        {"elsewhere", {{}, std::nullopt, false}, {languages, {ids::Japanese}, {}}},
    };
    PopupMenu popup;
    popup.markLanguage(app::LanguageItem::Japanese);
    for (const auto& c : cases) {
        const Shown made = shown(popup, c.content);
        EXPECT_EQ(made.items, c.expected.items) << c.where;
        EXPECT_EQ(made.checked, c.expected.checked) << c.where;
        EXPECT_EQ(made.greyed, c.expected.greyed) << c.where;
    }
}

} // namespace
