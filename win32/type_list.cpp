// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/type_list.h"

#include <commctrl.h>

#include "search/junk_types.h"
#include "win32/wide_text.h"

namespace {

// The state images of a list view's tick boxes: 1 unticked, 2 ticked.
constexpr UINT kUnticked = 1U << 12;
constexpr UINT kTicked = 2U << 12;

// Returns only the state-image bits, since LVIS_STATEIMAGEMASK is the mask asked for; a ticked row
// gives kTicked and an unticked row gives kUnticked.
UINT ItemState(HWND list, int row)
{
    return static_cast<UINT>(
        SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
}

void SetTick(HWND list, int row, bool ticked)
{
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    // LVM_SETITEMSTATE changes only the bits under stateMask, so a row's selection and focus stay
    // as they were when its tick is set.
    item.state = ticked ? kTicked : kUnticked;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

} // namespace

void TypeList::create(HWND parent, int id)
{
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 0,
        0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // LVS_EX_CHECKBOXES gives every row a state image, starting unticked; without it no row would
    // ever read as ticked in ticks().
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // A first width only; fitColumn later sets the column to the client width.
    column.cx = 200;
    SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    int row = 0;
    for (const auto pattern : search::kJunkTypes) {
        std::wstring text = Wide(pattern);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        // Rows follow the order of search::kJunkTypes, so a tick's index in ticks() and setTicks()
        // is its pattern's index there.
        item.iItem = row++;
        // The list view copies the text when the item is inserted, so the local string may go when
        // the loop moves on.
        item.pszText = text.data();
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void TypeList::fitColumn()
{
    RECT inside{};
    GetClientRect(list_, &inside);
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, inside.right - inside.left);
}

std::vector<bool> TypeList::ticks() const
{
    const auto rows = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
    std::vector<bool> ticks;
    ticks.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        ticks.push_back((ItemState(list_, row) & LVIS_STATEIMAGEMASK) == kTicked);
    return ticks;
}

void TypeList::setTicks(const std::vector<bool>& ticks)
{
    const auto rows = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
    // Entries beyond the row count are ignored, and a short vector leaves the remaining rows as
    // they were.
    for (int row = 0; row < rows && static_cast<std::size_t>(row) < ticks.size(); ++row)
        SetTick(list_, row, ticks[static_cast<std::size_t>(row)]);
}

bool TypeList::tickChanged(const NMHDR& header)
{
    if (header.code != LVN_ITEMCHANGED)
        return false;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // Only state-image changes count: for 1<<12 to 2<<12 the XOR is 3<<12, nonzero, while a
    // selection-only change leaves these bits equal and gives false.
    return (change.uChanged & LVIF_STATE) != 0
        && ((change.uOldState ^ change.uNewState) & LVIS_STATEIMAGEMASK) != 0;
}
