// SPDX-License-Identifier: GPL-3.0-or-later
// The junk-type list: the 27 patterns of the search, each with a tick box, in a list
// view of one column.
#pragma once

#include <windows.h>

#include <vector>

class TypeList
{
public:
    void create(HWND parent, int id);
    HWND handle() const { return list_; }
    // Keeps the one column as wide as the list.
    void fitColumn();
    std::vector<bool> ticks() const;
    void setTicks(const std::vector<bool>& ticks);
    // The parent's WM_NOTIFY from this list: whether a tick changed.
    static bool tickChanged(const NMHDR& header);

private:
    HWND list_ = nullptr;
};
