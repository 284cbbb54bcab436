// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/directory_list.h"

#include <algorithm>

#include "search/protected_folders.h"
#include "win32/deepblue.h"
#include "win32/wide_text.h"

namespace {

// Level 2 starts the glyph 2 + 2 × 12 = 26 pixels from the row's left.
constexpr int kIndentPerLevel = 12; // pixels
// The height measure gives every row, as the list is LBS_OWNERDRAWFIXED.
constexpr int kRowHeight = 16;
// The room kept for the glyph: the name starts 2 pixels after it.
constexpr int kGlyphWidth = 14;

// Rows in the order people read their names: the user's locale, without regard to
// case, numbers by value; names that compare equal keep their byte order.
void SortAsRead(std::vector<app::DirectoryRow>& rows)
{
    // Each comparison converts both names to wide text again.
    std::sort(rows.begin(), rows.end(), [](const app::DirectoryRow& a, const app::DirectoryRow& b) {
        const std::wstring left = Wide(a.name);
        const std::wstring right = Wide(b.name);
        // SORT_DIGITSASNUMBERS puts "file2" before "file10".
        const int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_DIGITSASNUMBERS,
            left.c_str(), static_cast<int>(left.size()), right.c_str(), static_cast<int>(right.size()));
        // Names the locale counts equal, such as "Docs" and "docs" here, fall back to byte order,
        // so std::sort gets a strict order and equal names always come out the same way.
        return order != CSTR_EQUAL ? order == CSTR_LESS_THAN : a.name < b.name;
    });
}

// A folder, open or closed, or a lock for a protected one.
void DrawGlyph(HDC dc, int left, const RECT& row, bool open, bool locked)
{
    // Half the 16-pixel row height, so each glyph is drawn from the row's middle.
    const int middle = (row.top + row.bottom) / 2;
    if (locked) {
        // The lock's body, with a 1-pixel hoop framed above it.
        deepblue::FillBox(dc, RECT{left + 2, middle - 2, left + 11, middle + 5}, deepblue::kProtected);
        deepblue::FrameBox(dc, RECT{left + 4, middle - 6, left + 9, middle - 1}, deepblue::kProtected, 1);
        return;
    }
    const COLORREF folder = RGB(0xe0, 0xa8, 0x30);
    // The folder's tab, then its body; an open folder gets a lighter front panel over the body.
    deepblue::FillBox(dc, RECT{left + 1, middle - 5, left + 6, middle - 3}, folder);
    deepblue::FillBox(dc, RECT{left + 1, middle - 3, left + 13, middle + 5}, folder);
    if (open)
        deepblue::FillBox(dc, RECT{left + 3, middle - 1, left + 13, middle + 5}, RGB(0xf5, 0xd2, 0x7a));
}

} // namespace

void DirectoryList::create(HWND parent, int id)
{
    // Owner-drawn rows of fixed height reach the parent as WM_MEASUREITEM and WM_DRAWITEM;
    // LBS_HASSTRINGS keeps the names for type-ahead; the size is zero until the layout places it.
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS
            | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
        0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
        nullptr);
}

void DirectoryList::openDirectory(const std::string& path)
{
    app::DirectoryRows read = app::ReadDirectoryRows(host_, path);
    // The open directory is taken from what was read, not from `path` as given.
    directory_ = read.directory;
    rows_.clear();
    for (const auto& ancestor : read.ancestors)
        rows_.push_back({ancestor, true, false});
    // The last ancestor is the open directory itself; its index is the row selected below.
    if (!rows_.empty())
        rows_.back().open = true;
    const std::size_t openRow = rows_.empty() ? 0 : rows_.size() - 1;
    // Only the children are sorted; the ancestors keep the order they were read in.
    SortAsRead(read.children);
    for (const auto& child : read.children)
        rows_.push_back({child, false, false});

    // Redraw stays off while the list is refilled, then a single InvalidateRect repaints it.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const Row& row : rows_) // the names, for typing a name's first letters
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row.row.name).c_str()));
    // -1 clears the selection when there are no rows.
    SendMessageW(list_, LB_SETCURSEL, rows_.empty() ? static_cast<WPARAM>(-1) : openRow, 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    // Runs after the list is filled, so the callback sees the new rows.
    if (opened_)
        opened_();
}

void DirectoryList::openCurrentRow()
{
    // LB_GETCURSEL gives -1 when no row is selected; the bounds check covers that.
    const LRESULT current = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (current >= 0 && static_cast<std::size_t>(current) < rows_.size())
        openDirectory(std::string(rows_[static_cast<std::size_t>(current)].row.path));
}

std::string DirectoryList::folderAt(POINT screenPoint) const
{
    POINT point = screenPoint;
    ScreenToClient(list_, &point);
    // The low word is the nearest row; a nonzero high word means the point lies outside the list's
    // client area.
    const LRESULT hit = SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    const auto index = static_cast<std::size_t>(LOWORD(hit));
    if (HIWORD(hit) != 0 || index >= rows_.size())
        return {};
    return rows_[index].row.path;
}

bool DirectoryList::isProtected(const std::string& folder) const
{
    // With no folders set, nothing is marked.
    return protectedFolders_ && protectedFolders_->protects(folder);
}

void DirectoryList::measure(MEASUREITEMSTRUCT& item) const
{
    item.itemHeight = kRowHeight;
}

void DirectoryList::draw(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // The background is filled even when itemID is no row (as for an empty list), so that only the
    // fill and the focus frame are drawn then.
    deepblue::FillBox(dc, item.rcItem, selected ? RGB(0x2b, 0x5a, 0xa6) : RGB(255, 255, 255));
    if (item.itemID < rows_.size()) {
        const Row& row = rows_[item.itemID];
        const bool locked = isProtected(row.row.path);
        const int left = item.rcItem.left + 2 + row.row.level * kIndentPerLevel;
        DrawGlyph(dc, left, item.rcItem, row.ancestor, locked);

        // The list's font, in bold for the open directory and italics for a protected folder.
        LOGFONTW look{};
        // Every row reads the list's current font and makes a bold or italic copy of it, which is
        // deleted once the row is drawn.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)), sizeof look, &look);
        look.lfWeight = row.open ? FW_BOLD : FW_NORMAL;
        look.lfItalic = locked ? TRUE : FALSE;
        HFONT font = CreateFontIndirectW(&look);
        HGDIOBJ before = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? RGB(255, 255, 255) : (locked ? deepblue::kProtected : deepblue::kText));
        RECT text = item.rcItem;
        text.left = left + kGlyphWidth + 2;
        const std::wstring name = Wide(row.row.name);
        DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The old font goes back into the device context before this one is deleted.
        SelectObject(dc, before);
        DeleteObject(font);
    }
    // The focus frame is drawn last, over the text.
    if ((item.itemState & ODS_FOCUS) != 0)
        deepblue::FrameBox(dc, item.rcItem, RGB(0xb3, 0x5c, 0x00), 1);
}
