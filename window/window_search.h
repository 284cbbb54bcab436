// SPDX-License-Identifier: GPL-3.0-or-later
// A search run from the window: reads the mask field and the ticked junk types,
// appends to the result list with each file's size, and keeps the status line, the
// summary beside it and events going.
#pragma once

#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <string>

#include "search/search_sink.h"
#include "window/event_pump.h"

class ResultListModel;

// What the window shows of a search besides the list: the status line's text, and
// the summary of what was found (with the time taken once the search has ended).
struct SearchDisplay
{
    std::function<void(std::string_view)> showStatus;
    std::function<void(const ResultListModel&, std::optional<double> seconds)> showSummary;
};

class WindowSearch final : public search::SearchSink
{
public:
    // Without `countSizes` no file is stat'ed and the list shows no sizes.
    WindowSearch(ResultListModel& results, SearchDisplay display, bool countSizes = true);
    ~WindowSearch() override;
    WindowSearch(const WindowSearch&) = delete;
    WindowSearch& operator=(const WindowSearch&) = delete;

    void setStatus(std::string_view text) override;
    bool wantsSizes() const override { return countSizes_; }
    void append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size) override;
    bool takesSizesLater() const override { return countSizes_; }
    std::uint64_t appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat) override;
    void sizeRead(std::uint64_t ticket, std::optional<std::uint64_t> bytes) override;
    void incomplete() override { incomplete_ = true; }
    void clear() override;
    void processEvents() override;

private:
    void showProgress();

    ResultListModel& results_;
    SearchDisplay display_;
    bool countSizes_;
    std::string status_;
    bool statusChanged_ = false;
    bool incomplete_ = false; // the status line says so once the search has ended
    QElapsedTimer started_;
    EventPump pump_;
};
