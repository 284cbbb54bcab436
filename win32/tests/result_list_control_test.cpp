// SPDX-License-Identifier: GPL-3.0-or-later
// The result list's view on Windows, driven through the list view's own messages: rows
// shown at a flush, their texts, ticks by click and by key, opening a row, a replaced
// list, and a walk's worth of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/result_list_control.h"
#include "win32/tests/test_window.h"

namespace {

using app::ResultList;
using win32test::TestWindow;

// The control id given to the list at creation; the hand-built info-tip notification carries the
// same id in its header.
constexpr int kListId = 100;

class ResultListControlTest : public ::testing::Test
{
protected:
    // Each test gets a fresh 700 by 400 hidden window and a 600 by 300 list inside it. The width
    // test takes its half from that list size, and the paint test relies on the height too.
    void SetUp() override
    {
        if (!window_.handle())
            GTEST_SKIP() << win32test::kNoWindows;
        // The notification route is set before the list is created, so any notification the list
        // view sends while being made already reaches list_. Without it, clicks and key presses
        // handled through WM_NOTIFY would never tick or open a row.
        window_.onNotify(
            [this](const NMHDR& header, LRESULT& result) { return list_.notify(header, result); });
        list_.create(window_.handle(), kListId);
        ASSERT_NE(list_.handle(), nullptr);
        MoveWindow(list_.handle(), 0, 0, 600, 300, TRUE);
        list_.onRowActivated([this](std::size_t row) { activated_.push_back(row); });
    }

    // Every path gets the same size value and no reason. Nothing shows until the flush at the end,
    // because append only queues.
    void show(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            list_.append(path, {}, {100, true, false});
        list_.flush();
    }

    // Reads column `column` of `row` through LVM_GETITEMTEXTW. The buffer starts empty, so a
    // failed read gives an empty string, and a text longer than 1023 units is cut.
    std::wstring text(int row, int column = 0) const
    {
        wchar_t buffer[1024] = L"";
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 1024;
        SendMessageW(list_.handle(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }

    int count() const { return ListView_GetItemCount(list_.handle()); }

    // The tick box the list view draws for `row`.
    int tickImage(int row) const
    {
        // The state image index sits in bits 12 to 15 of the item state. Shifting by 12 gives 1
        // for an empty box, 2 for a ticked one and 0 for no box at all.
        return static_cast<int>(ListView_GetItemState(list_.handle(), row, LVIS_STATEIMAGEMASK) >> 12);
    }

    // Reads the ticks from the control's own state through isTicked, not from the drawn images,
    // for each row it reports as shown.
    std::vector<bool> ticks() const
    {
        std::vector<bool> all;
        for (std::size_t row = 0; row < list_.shownRows(); ++row)
            all.push_back(list_.isTicked(row));
        return all;
    }

    // Item -1 clears the selection of every row first, so the given rows replace the selection
    // rather than add to it.
    void select(const std::vector<int>& rows)
    {
        ListView_SetItemState(list_.handle(), -1, 0, LVIS_SELECTED);
        for (const int row : rows)
            ListView_SetItemState(
                list_.handle(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // A point in the middle of `row`'s tick box, or of its path, in the list's client area.
    POINT tickBox(int row) const
    {
        // The box is found from the other rectangles because no rectangle is asked for the state
        // image itself.
        RECT label{};
        ListView_GetItemRect(list_.handle(), row, &label, LVIR_LABEL);
        RECT icon{};
        ListView_GetItemRect(list_.handle(), row, &icon, LVIR_ICON);
        RECT bounds{};
        ListView_GetItemRect(list_.handle(), row, &bounds, LVIR_BOUNDS);
        // The state image sits left of the icon and the label.
        const int right = std::min(icon.left, label.left);
        // Example: bounds.left 0, icon.left 16 and label.left 20 give right 16, so x is 8, the
        // middle of the strip left of the icon.
        return {(bounds.left + right) / 2, (bounds.top + bounds.bottom) / 2};
    }
    POINT pathAt(int row) const
    {
        RECT label{};
        ListView_GetItemRect(list_.handle(), row, &label, LVIR_LABEL);
        // Ten pixels into the label keeps the point on the path text and well clear of the tick
        // box.
        return {label.left + 10, (label.top + label.bottom) / 2};
    }

    // The messages go straight to the list view. runPending then handles anything posted while
    // handling them, before the test looks at the result. With `twice`, the down, up,
    // double-click, up order matches what a real double click sends.
    void click(POINT at, bool twice = false) const
    {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        SendMessageW(list_.handle(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(list_.handle(), WM_LBUTTONUP, 0, where);
        if (twice) {
            SendMessageW(list_.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, where);
            SendMessageW(list_.handle(), WM_LBUTTONUP, 0, where);
        }
        TestWindow::runPending();
    }

    // A key pressed on the list, with Ctrl and Shift held as asked.
    void press(WPARAM key, bool control = false, bool shift = false) const
    {
        // Ctrl and Shift are set in the thread's key state so that key-state reads during
        // WM_KEYDOWN see them held. They are cleared afterwards, so a later plain press is not
        // taken as a chord. An lParam of 1 is a repeat count of one.
        BYTE keys[256]{};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(list_.handle(), WM_KEYDOWN, key, 1);
        keys[VK_CONTROL] = 0;
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    // window_ is declared before list_, so it is built first and destroyed last. The list is
    // destroyed while its parent still exists.
    TestWindow window_{700, 400};
    ResultListControl list_;
    // The row of each activation, in the order the list reported them.
    std::vector<std::size_t> activated_;
};

TEST_F(ResultListControlTest, ShowsFlushedRowsWithPathSizeAndReason)
{
    struct Row
    {
        std::string path;
        host::FoundSize size;
        std::string reason;
        std::wstring shownPath;
        std::wstring shownRest;
    };
    // Paths arrive in the ANSI code page: "\xe9" is é in Wine's (and western Windows') 1252.
    const std::vector<Row> rows = {
        {"", {}, "", L"", L""}, // the design's empty entry
        {"C:\\temp\\a.tmp", {512, true, false}, "", L"C:\\temp\\a.tmp", L"512 bytes"},
        {"C:\\caf\xe9\\b.log", {3 * 1024 * 1024, true, false}, "", L"C:\\caf\u00e9\\b.log", L"3.0 MiB"},
        {"C:\\kept\\c.tmp", {2048, true, false}, "Defeated: in use", L"C:\\kept\\c.tmp",
            L"Defeated: in use \u00b7 2.0 KiB"},
        {"C:\\kept\\d.tmp", {}, "Defeated", L"C:\\kept\\d.tmp", L"Defeated"},
    };
    // Byte 0xE9 only becomes U+00E9 under code page 1252; elsewhere the expected texts would not
    // match.
    ASSERT_EQ(GetACP(), 1252u) << "the expected texts are those of code page 1252";
    for (const Row& row : rows)
        list_.append(row.path, {}, row.size, row.reason);
    // Appended rows wait in a queue; the view's item count stays zero until flush.
    EXPECT_EQ(count(), 0) << "queued rows show at the flush only";
    list_.flush();
    ASSERT_EQ(count(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(text(static_cast<int>(i)), rows[i].shownPath) << i;
        EXPECT_EQ(text(static_cast<int>(i), 1), rows[i].shownRest) << i;
        // Every row, the empty one included, starts with state image 1, an empty box.
        EXPECT_EQ(tickImage(static_cast<int>(i)), 1) << "unticked, " << i;
    }
    // A partial-string search from the start (index -1) for "C:" finds no row, even though every
    // path but the empty one begins with it.
    LVFINDINFOW find{};
    find.flags = LVFI_PARTIAL | LVFI_STRING;
    find.psz = L"C:";
    EXPECT_EQ(
        SendMessageW(list_.handle(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)),
        -1)
        << "rows are not found by their letters";
}

TEST_F(ResultListControlTest, ReasonColumnFitsTheWidestReasonUpToHalfTheList)
{
    RECT client{};
    GetClientRect(list_.handle(), &client);
    // Half the client width is the cap on the reason column that the long-reason cases expect.
    const int half = (client.right - client.left) / 2;
    const std::string longReason(400, 'x');
    struct Case
    {
        const char* how;
        bool reset;
        std::string reason;
        bool cut; // at half the list's width
    };
    const Case cases[] = {
        {"appended", false, "Defeated: in use by another program", false},
        {"kept by a pass", true, "Defeated: in use by another program", false},
        {"too long, appended", false, longReason, true},
        {"too long, kept", true, longReason, true},
    };
    // Each case first empties the list with reset({}), so no row or column width from an earlier
    // case is left behind. Then the row arrives either by append and flush or by reset.
    for (const Case& c : cases) {
        std::vector<ResultList::Entry> rows(1);
        rows[0].path = "C:\\a";
        rows[0].size = {2048, true, false};
        list_.reset({});
        if (c.reset) {
            rows[0].reason = c.reason;
            list_.reset(rows);
        } else {
            list_.append(rows[0].path, {}, rows[0].size, c.reason);
            list_.flush();
        }
        const std::wstring shown = text(0, 1);
        // LVM_GETSTRINGWIDTHW measures the shown text in the list's font. An uncut column must be
        // at least this wide.
        const int needed = static_cast<int>(
            SendMessageW(list_.handle(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(shown.c_str())));
        const int width = ListView_GetColumnWidth(list_.handle(), 1);
        if (c.cut)
            EXPECT_EQ(width, half) << c.how;
        else
            EXPECT_GE(width, needed) << c.how;
        // Whatever the reason column takes, the path column takes the rest, so the two together
        // fill the client width exactly.
        EXPECT_EQ(ListView_GetColumnWidth(list_.handle(), 0) + width, client.right - client.left) << c.how;
    }
}

TEST_F(ResultListControlTest, TipShowsThePathAndWhyItStayed)
{
    std::vector<ResultList::Entry> kept(2);
    kept[0].path = "C:\\temp\\a.tmp";
    kept[1].path = "C:\\temp\\b.tmp";
    kept[1].reason = "Defeated";
    list_.reset(kept);
    struct Case
    {
        int row;
        int room;
        std::wstring tip;
    };
    const Case cases[] = {
        {0, 100, L"C:\\temp\\a.tmp"}, {1, 100, L"C:\\temp\\b.tmp\r\nDefeated"},
        {1, 8, L"C:\\temp"}, // cut to the room given
    };
    for (const Case& c : cases) {
        // The buffer is filled with '#' so that only a written terminator ends the string. With
        // room 8 the tip keeps 7 characters plus the null: "C:\temp".
        std::wstring buffer(static_cast<std::size_t>(c.room), L'#');
        NMLVGETINFOTIPW tip{};
        tip.hdr = {list_.handle(), kListId, LVN_GETINFOTIPW};
        tip.pszText = buffer.data();
        tip.cchTextMax = c.room;
        tip.iItem = c.row;
        LRESULT result = 1;
        ASSERT_TRUE(list_.notify(tip.hdr, result));
        EXPECT_EQ(std::wstring(buffer.c_str()), c.tip) << c.row << ", " << c.room;
    }
}

TEST_F(ResultListControlTest, EmptyEntryShowsBeforeTheFirstSearch)
{
    // An empty path with no size or reason still makes one row, with both columns blank.
    list_.append({}, {});
    list_.flush();
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(text(0), L"");
    EXPECT_EQ(text(0, 1), L"");
}

TEST_F(ResultListControlTest, ClickOnTheTickBoxFlipsItsRowOnly)
{
    show({"C:\\a", "C:\\b", "C:\\c"});
    // Clicking row 1's box ticks row 1 only. Clicking the same box again unticks it.
    click(tickBox(1));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tickImage(1), 2) << "the list view draws the tick";
    click(pathAt(2));
    // A click on the path moves the selection to row 2 and leaves every tick as it was.
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false})) << "a click on the path selects only";
    EXPECT_EQ(list_.selectedRows(), (std::vector<std::size_t>{2}));
    click(tickBox(1));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));
}

TEST_F(ResultListControlTest, KeysTickRows)
{
    show({"C:\\a", "C:\\b", "C:\\c", "C:\\d"});
    struct Step
    {
        const char* what;
        std::vector<int> selected;
        WPARAM key;
        bool control;
        bool shift;
        std::vector<bool> ticks;
    };
    const Step steps[] = {
        {"Space flips the selected rows", {0, 2}, VK_SPACE, false, false, {true, false, true, false}},
        {"and again", {0, 2}, VK_SPACE, false, false, {false, false, false, false}},
        {"Ctrl+A ticks every row", {1}, 'A', true, false, {true, true, true, true}},
        {"Ctrl+Shift+A unticks every row", {1}, 'A', true, true, {false, false, false, false}},
        {"Space flips one row", {3}, VK_SPACE, false, false, {false, false, false, true}},
        {"Ctrl+I flips every tick", {1}, 'I', true, false, {true, true, true, false}},
    };
    for (const Step& step : steps) {
        select(step.selected);
        press(step.key, step.control, step.shift);
        EXPECT_EQ(ticks(), step.ticks) << step.what;
        std::vector<std::size_t> selected(step.selected.begin(), step.selected.end());
        // Key commands change ticks only; the rows selected before the press are still the
        // selection.
        EXPECT_EQ(list_.selectedRows(), selected) << step.what << ": the selection stays";
    }
}

TEST_F(ResultListControlTest, DoubleClickAndEnterOpenTheRow)
{
    show({"C:\\a", "C:\\b", "C:\\c"});
    click(pathAt(1), true);
    EXPECT_EQ(activated_, (std::vector<std::size_t>{1}));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));

    // A double-click on the tick box opens row 2, and the ticks end where they started, all false.
    click(tickBox(2), true);
    EXPECT_EQ(activated_, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false})) << "a double-click keeps the tick";

    select({0});
    MSG enter{list_.handle(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    // DLGC_WANTMESSAGE in the reply means dialog-style navigation hands Enter to the list instead
    // of treating it as the default button.
    EXPECT_NE(SendMessageW(list_.handle(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter))
            & DLGC_WANTMESSAGE,
        0)
        << "Enter reaches the list, not the window's default button";
    press(VK_RETURN);
    EXPECT_EQ(activated_, (std::vector<std::size_t>{1, 2, 0}));
}

TEST_F(ResultListControlTest, RowAtAndSelectedRows)
{
    show({"C:\\a", "C:\\b", "C:\\c", "C:\\d"});
    POINT onRow = pathAt(2);
    // rowAt works in screen coordinates, so the client point is converted first.
    ClientToScreen(list_.handle(), &onRow);
    EXPECT_EQ(list_.rowAt(onRow), std::optional<std::size_t>(2));
    RECT last{};
    ListView_GetItemRect(list_.handle(), 3, &last, LVIR_BOUNDS);
    // Forty pixels below the last of four rows is still inside the 300-pixel-tall list, but over
    // no row.
    POINT below{last.left + 10, last.bottom + 40};
    ClientToScreen(list_.handle(), &below);
    EXPECT_EQ(list_.rowAt(below), std::nullopt);

    select({1, 3});
    EXPECT_EQ(list_.selectedRows(), (std::vector<std::size_t>{1, 3}));
}

TEST_F(ResultListControlTest, ReplacedListShowsTheNewRowsUnselected)
{
    show({"C:\\a", "C:\\b", "C:\\c"});
    select({0});
    std::vector<ResultList::Entry> kept(1);
    kept[0].path = "C:\\kept";
    kept[0].reason = "Defeated";
    list_.reset(kept);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(text(0), L"C:\\kept");
    EXPECT_EQ(text(0, 1), L"Defeated");
    // Row 0 was selected before the reset; the new row shows unselected.
    EXPECT_TRUE(list_.selectedRows().empty());

    // clear empties the view, and a following append and flush works on the emptied list.
    list_.clear();
    EXPECT_EQ(count(), 0);
    show({"C:\\new"});
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(text(0), L"C:\\new");
}

TEST_F(ResultListControlTest, ChangedRowsArePaintedAgainWhereInView)
{
    // Only a window on the screen gathers what is to be painted.
    ShowWindow(window_.handle(), SW_SHOWNOACTIVATE);
    // Five hundred rows are far more than 300 pixels of height can show, so row 400 lies out of
    // view.
    show(std::vector<std::string>(500, "C:\\x"));
    // UpdateWindow paints and empties the update region, so GetUpdateRect then reports only what
    // the next call invalidated.
    UpdateWindow(list_.handle());
    RECT changed{};
    list_.setTicked(1, true);
    EXPECT_TRUE(GetUpdateRect(list_.handle(), &changed, FALSE)) << "a row in view is painted again";
    UpdateWindow(list_.handle());
    list_.setTicked(400, true);
    EXPECT_FALSE(GetUpdateRect(list_.handle(), &changed, FALSE)) << "a row out of view leaves those in view";
    // Unticking every row marks the rows in view for painting again.
    list_.setAllTicked(false);
    EXPECT_TRUE(GetUpdateRect(list_.handle(), &changed, FALSE));
}

TEST_F(ResultListControlTest, WalksWorthOfRowsInBatches)
{
    // Flushing after every 750 appends gives 133 full batches, or 99750 rows. The final flush adds
    // the remaining 250.
    constexpr int kRows = 100000;
    constexpr int kBatch = 750;
    for (int row = 0; row < kRows; ++row) {
        list_.append("C:\\walk\\" + std::to_string(row) + ".tmp", {});
        if (row % kBatch == kBatch - 1)
            list_.flush();
    }
    list_.flush();
    ASSERT_EQ(count(), kRows);
    // The first row, one from the middle and the last row are checked, which covers the first
    // batch, a middle batch and the final partial batch.
    for (const int row : {0, 54321, kRows - 1})
        EXPECT_EQ(text(row), L"C:\\walk\\" + std::to_wstring(row) + L".tmp");
    EXPECT_EQ(ListView_GetTopIndex(list_.handle()), 0) << "new rows do not scroll the list";
}

} // namespace
