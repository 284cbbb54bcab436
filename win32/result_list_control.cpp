// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/result_list_control.h"

#include <algorithm>

#include "app/list_summary.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kPathColumn = 0;
constexpr int kMutedColumn = 1;
constexpr int kMutedMargin = 6; // each side of the muted text
constexpr int kUnticked = 1; // state images: the list view counts them from 1
constexpr int kTicked = 2;
// The widest size a row shows, to measure the muted column by.
constexpr const wchar_t* kWidestSize = L"1,023 bytes";

// Host texts arrive in the ANSI code page.
std::wstring Wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// The tick boxes the list view draws for LVS_EX_CHECKBOXES, copied from a list view made
// for the purpose: this list draws and flips its ticks itself, as a virtual list must.
HIMAGELIST TickImages(HWND parent)
{
    HWND model = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 0, 0, parent, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(model, LVS_EX_CHECKBOXES);
    HIMAGELIST images = ImageList_Duplicate(ListView_GetImageList(model, LVSIL_STATE));
    DestroyWindow(model);
    return images;
}

bool Pressed(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

int TextWidth(HWND window, const std::wstring& text)
{
    HDC dc = GetDC(window);
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

} // namespace

ResultListControl::~ResultListControl()
{
    if (list_)
        RemoveWindowSubclass(list_, &ResultListControl::listProcedure, kSubclassId);
}

void ResultListControl::create(HWND parent, int id)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER
            | LVS_SHOWSELALWAYS,
        0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
        nullptr);
    // The texts come as UTF-16 whatever the parent's character set.
    ListView_SetUnicodeFormat(list_, TRUE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    ListView_SetImageList(list_, TickImages(parent), LVSIL_STATE);
    // The ticks are this list's to tell: the list view asks for them with each row.
    ListView_SetCallbackMask(list_, LVIS_STATEIMAGEMASK);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    SendMessageW(list_, LVM_INSERTCOLUMNW, kPathColumn, reinterpret_cast<LPARAM>(&column));
    column.fmt = LVCFMT_RIGHT;
    SendMessageW(list_, LVM_INSERTCOLUMNW, kMutedColumn, reinterpret_cast<LPARAM>(&column));
    SetWindowSubclass(
        list_, &ResultListControl::listProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    measureMutedColumn();
    ListView_SetItemCountEx(list_, shownRows(), 0);
}

// The list view's own messages: the keys that tick rows replace its defaults (Space
// would select the focused row alone), and its columns follow its width and font.
LRESULT CALLBACK ResultListControl::listProcedure(
    HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR self)
{
    auto* control = reinterpret_cast<ResultListControl*>(self);
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter opens a row rather than pressing the window's default button.
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = DefSubclassProc(list, message, wParam, lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            return code | DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (control->key(wParam))
            return 0;
        break;
    case WM_CHAR:
        // The characters of the keys above; the rest find rows by their first letters.
        if (wParam <= L' ')
            return 0;
        break;
    case WM_SIZE:
    case WM_SETFONT: {
        const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
        if (message == WM_SETFONT)
            control->measureMutedColumn();
        control->fitColumns();
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, &ResultListControl::listProcedure, kSubclassId);
        control->list_ = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// True when `virtualKey`, with the modifiers held now, was one of the list's own keys.
bool ResultListControl::key(WPARAM virtualKey)
{
    const bool control = Pressed(VK_CONTROL);
    const bool shift = Pressed(VK_SHIFT);
    if (Pressed(VK_MENU))
        return false;
    if (!control && !shift && virtualKey == VK_SPACE) {
        toggleSelected();
    } else if (!control && !shift && virtualKey == VK_RETURN) {
        const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
        if (focused >= 0 && static_cast<std::size_t>(focused) < shownRows())
            activate(static_cast<std::size_t>(focused));
    } else if (control && virtualKey == 'A') {
        setAllTicked(!shift);
    } else if (control && !shift && virtualKey == 'I') {
        invertTicks();
    } else {
        return false;
    }
    return true;
}

void ResultListControl::toggleSelected()
{
    std::vector<std::size_t> rows = selectedRows();
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (rows.empty() && focused >= 0 && static_cast<std::size_t>(focused) < shownRows())
        rows.push_back(static_cast<std::size_t>(focused));
    if (!rows.empty())
        invertTicks(rows);
}

bool ResultListControl::notify(const NMHDR& header, LRESULT& result)
{
    if (list_ == nullptr || header.hwndFrom != list_)
        return false;
    result = 0;
    // The list view hands over structures for the answer; only the parameter is const.
    auto* changeable = const_cast<NMHDR*>(&header);
    switch (header.code) {
    case LVN_GETDISPINFOW:
        rowText(*reinterpret_cast<NMLVDISPINFOW*>(changeable));
        return true;
    case LVN_GETINFOTIPW:
        infoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(changeable));
        return true;
    case LVN_ODFINDITEMW:
        result = -1; // rows are not found by their first letters
        return true;
    case NM_CLICK:
    case NM_DBLCLK:
        clicked(*reinterpret_cast<const NMITEMACTIVATE*>(&header), header.code == NM_DBLCLK);
        return true;
    case NM_CUSTOMDRAW: {
        auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(changeable);
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            result = CDRF_NOTIFYITEMDRAW;
        else if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
            result = CDRF_NOTIFYSUBITEMDRAW;
        else if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM))
            draw.clrText = draw.iSubItem == kMutedColumn ? GetSysColor(COLOR_GRAYTEXT) : CLR_DEFAULT;
        return true;
    }
    default:
        return false;
    }
}

void ResultListControl::rowText(NMLVDISPINFOW& info)
{
    LVITEMW& item = info.item;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= shownRows())
        return;
    const auto row = static_cast<std::size_t>(item.iItem);
    if ((item.mask & LVIF_TEXT) != 0) {
        text_ = item.iSubItem == kPathColumn ? Wide(path(row)) : mutedText(row);
        item.pszText = text_.data();
    }
    if ((item.mask & LVIF_STATE) != 0) {
        item.state = (item.state & ~LVIS_STATEIMAGEMASK)
            | INDEXTOSTATEIMAGEMASK(isTicked(row) ? kTicked : kUnticked);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
}

// The tip over a row: its whole path, and under it why a delete pass kept it.
void ResultListControl::infoTip(NMLVGETINFOTIPW& tip) const
{
    if (tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= shownRows() || tip.cchTextMax <= 0)
        return;
    const auto row = static_cast<std::size_t>(tip.iItem);
    std::wstring text = Wide(path(row));
    if (!reason(row).empty())
        text += L"\r\n" + Wide(reason(row));
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(tip.cchTextMax - 1));
    std::copy_n(text.data(), length, tip.pszText);
    tip.pszText[length] = L'\0';
}

// A click on a tick box flips it; a double-click opens the row, and when it hit the tick
// box it flips back what its first click flipped.
void ResultListControl::clicked(const NMITEMACTIVATE& click, bool twice)
{
    const std::optional<std::size_t> onTick = shownRowAt(click.ptAction, LVHT_ONITEMSTATEICON);
    if (onTick)
        invertTicks({*onTick});
    if (!twice)
        return;
    if (const std::optional<std::size_t> row = shownRowAt(click.ptAction, LVHT_ONITEM))
        activate(*row);
}

void ResultListControl::activate(std::size_t row) const
{
    if (rowActivated_)
        rowActivated_(row);
}

std::optional<std::size_t> ResultListControl::shownRowAt(POINT clientPoint, UINT flags) const
{
    LVHITTESTINFO hit{};
    hit.pt = clientPoint;
    const int item = ListView_HitTest(list_, &hit);
    if (item < 0 || static_cast<std::size_t>(item) >= shownRows() || (hit.flags & flags) == 0)
        return std::nullopt;
    return static_cast<std::size_t>(item);
}

std::optional<std::size_t> ResultListControl::rowAt(POINT screenPoint) const
{
    POINT point = screenPoint;
    if (list_ == nullptr || !ScreenToClient(list_, &point))
        return std::nullopt;
    return shownRowAt(point, LVHT_ONITEM);
}

std::vector<std::size_t> ResultListControl::selectedRows() const
{
    std::vector<std::size_t> rows;
    if (list_ == nullptr)
        return rows;
    for (int item = ListView_GetNextItem(list_, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(list_, item, LVNI_SELECTED)) {
        if (static_cast<std::size_t>(item) < shownRows())
            rows.push_back(static_cast<std::size_t>(item));
    }
    return rows;
}

// What the row shows muted at its right, as the Qt window does: "reason · size".
std::wstring ResultListControl::mutedText(std::size_t row) const
{
    std::wstring text = Wide(reason(row));
    const host::FoundSize known = size(row);
    if (known.known) {
        if (!text.empty())
            text += L" \u00b7 ";
        text += Wide(app::SizeText(known.bytes));
    }
    return text;
}

// The muted column takes the room of the widest size, or of the widest reason shown.
void ResultListControl::measureMutedColumn()
{
    if (list_ == nullptr)
        return;
    mutedWidth_ = TextWidth(list_, kWidestSize) + 2 * kMutedMargin;
    widenMutedColumn(0);
}

// Rows from `first` on that carry a reason may need a wider column (only the rows a delete
// pass kept have one).
void ResultListControl::widenMutedColumn(std::size_t first)
{
    int widest = mutedWidth_;
    for (std::size_t row = first; row < shownRows(); ++row) {
        if (!reason(row).empty())
            widest = std::max(widest, TextWidth(list_, mutedText(row)) + 2 * kMutedMargin);
    }
    if (widest == mutedWidth_)
        return;
    mutedWidth_ = widest;
    fitColumns();
}

// The path takes what the muted column leaves, and the muted column no more than half.
void ResultListControl::fitColumns() const
{
    if (list_ == nullptr)
        return;
    RECT client{};
    GetClientRect(list_, &client);
    const int width = client.right - client.left;
    const int muted = std::min(mutedWidth_, width / 2);
    ListView_SetColumnWidth(list_, kMutedColumn, muted);
    ListView_SetColumnWidth(list_, kPathColumn, std::max(0, width - muted));
}

void ResultListControl::rowsAboutToBeShown(std::size_t first, std::size_t /*last*/)
{
    firstNewRow_ = first;
}

// New rows cost the list view their count: it asks for the texts of those it paints.
void ResultListControl::rowsShown()
{
    if (list_ == nullptr)
        return;
    widenMutedColumn(firstNewRow_);
    ListView_SetItemCountEx(list_, shownRows(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

// The old rows go with their selection, and the list starts again at its top.
void ResultListControl::aboutToReplaceAll()
{
    if (list_)
        ListView_SetItemCountEx(list_, 0, 0);
}

void ResultListControl::allReplaced()
{
    if (list_ == nullptr)
        return;
    measureMutedColumn();
    fitColumns();
    ListView_SetItemCountEx(list_, shownRows(), 0);
    InvalidateRect(list_, nullptr, TRUE);
}

// Only the changed rows in view are painted again: a change to every row costs no more
// than a page.
void ResultListControl::rowsChanged(std::size_t first, std::size_t last, RowChange /*what*/)
{
    if (list_ == nullptr || shownRows() == 0)
        return;
    const auto top = static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(list_)));
    const auto page = static_cast<std::size_t>(std::max(0, ListView_GetCountPerPage(list_)));
    const std::size_t from = std::max(first, top);
    const std::size_t to = std::min({last, top + page, shownRows() - 1});
    if (from <= to)
        ListView_RedrawItems(list_, static_cast<int>(from), static_cast<int>(to));
}
