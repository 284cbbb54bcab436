// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/result_list_control.h"

void ResultListControl::create(HWND, int)
{
}
bool ResultListControl::notify(const NMHDR&, LRESULT&)
{
    return false;
}
std::optional<std::size_t> ResultListControl::rowAt(POINT) const
{
    return std::nullopt;
}
std::vector<std::size_t> ResultListControl::selectedRows() const
{
    return {};
}
void ResultListControl::rowsAboutToBeShown(std::size_t, std::size_t)
{
}
void ResultListControl::rowsShown()
{
}
void ResultListControl::aboutToReplaceAll()
{
}
void ResultListControl::allReplaced()
{
}
void ResultListControl::rowsChanged(std::size_t, std::size_t, RowChange)
{
}
