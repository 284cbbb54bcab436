// SPDX-License-Identifier: GPL-3.0-or-later
// A search run from the window: appends to the result list with each file's size, and
// keeps the status line, the summary beside it and the window's events going.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/pending_status.h"
#include "search/search_sink.h"

namespace host {
class Host;
}

namespace app {

class EventPoints;
class ResultList;
class SummaryLine;
class WindowView;

class ListSearch final : public search::SearchSink
{
public:
    // Without `countSizes` no file is stat'ed and the list shows no sizes.
    ListSearch(host::Host& host, ResultList& results, WindowView& view, SummaryLine& summary,
        bool countSizes = true);
    ~ListSearch() override;
    ListSearch(const ListSearch&) = delete;
    ListSearch& operator=(const ListSearch&) = delete;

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

    host::Host& host_;
    ResultList& results_;
    WindowView& view_;
    SummaryLine& summary_;
    bool countSizes_;
    PendingStatus status_;
    bool incomplete_ = false; // the status line says so once the search has ended
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::unique_ptr<EventPoints> events_;
};

} // namespace app
