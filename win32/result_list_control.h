// SPDX-License-Identifier: GPL-3.0-or-later
// The result list on Windows: a virtual list view (LVS_OWNERDATA) that draws
// app::ResultList's rows with a tick box each, so that rows added in large batches cost
// the view nothing but a new count. A row shows its path, and at its right, muted, why a
// delete pass kept it and its size. A click on the tick box or Space flips ticks; Ctrl+A,
// Ctrl+Shift+A and Ctrl+I tick every row, none, or flip every tick; a double-click or
// Enter opens a row.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/result_list.h"

class ResultListControl final : public app::ResultList
{
public:
    ResultListControl() = default;
    ~ResultListControl() override;
    ResultListControl(const ResultListControl&) = delete;
    ResultListControl& operator=(const ResultListControl&) = delete;

    // Makes the list view, child `id` of `parent`; the parent places it.
    void create(HWND parent, int id);
    HWND handle() const { return list_; }
    // The parent's WM_NOTIFY: true when it was this list's, with `result` to return.
    bool notify(const NMHDR& header, LRESULT& result);
    // The row under `screenPoint`, if any.
    std::optional<std::size_t> rowAt(POINT screenPoint) const;
    // The rows selected now, in order.
    std::vector<std::size_t> selectedRows() const;
    // A row was double-clicked or opened with Enter.
    void onRowActivated(std::function<void(std::size_t)> handler) { rowActivated_ = std::move(handler); }

    // Flips the tick of every selected row, or of the focused one when none is (Space).
    void toggleSelected();

private:
    void rowsAboutToBeShown(std::size_t first, std::size_t last) override;
    void rowsShown() override;
    void aboutToReplaceAll() override;
    void allReplaced() override;
    void rowsChanged(std::size_t first, std::size_t last, RowChange what) override;

    static LRESULT CALLBACK listProcedure(
        HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    bool key(WPARAM virtualKey);
    void rowText(NMLVDISPINFOW& info);
    void infoTip(NMLVGETINFOTIPW& tip) const;
    void clicked(const NMITEMACTIVATE& click, bool twice);
    void activate(std::size_t row) const;
    std::wstring mutedText(std::size_t row) const;
    void measureMutedColumn();
    void widenMutedColumn(std::size_t first);
    void fitColumns() const;
    std::optional<std::size_t> shownRowAt(POINT clientPoint, UINT flags) const;

    HWND list_ = nullptr;
    std::function<void(std::size_t)> rowActivated_;
    std::wstring text_; // the text last handed to the list view, alive until the next request
    int mutedWidth_ = 0; // the right column's width: the widest size and reason shown
    std::size_t firstNewRow_ = 0; // of the rows being shown
};
