// SPDX-License-Identifier: GPL-3.0-or-later
// The result list on Windows: a virtual list view (LVS_OWNERDATA) that draws
// app::ResultList's rows with a tick box each, so that rows added in large batches cost
// the view nothing but a new count.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/result_list.h"

class ResultListControl final : public app::ResultList
{
public:
    ResultListControl() = default;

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

private:
    void rowsAboutToBeShown(std::size_t first, std::size_t last) override;
    void rowsShown() override;
    void aboutToReplaceAll() override;
    void allReplaced() override;
    void rowsChanged(std::size_t first, std::size_t last, RowChange what) override;

    HWND list_ = nullptr;
    std::function<void(std::size_t)> rowActivated_;
};
