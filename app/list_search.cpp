// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/list_search.h"

#include "app/list_summary.h"
#include "app/result_list.h"
#include "app/summary_line.h"
#include "app/window_view.h"
#include "search/junk_search.h"

namespace app {

ListSearch::ListSearch(
    host::Host& host, ResultList& results, WindowView& view, SummaryLine& summary, bool countSizes)
    : host_(host)
    , results_(results)
    , view_(view)
    , summary_(summary)
    , countSizes_(countSizes)
    , events_(view.eventPoints([this] { showProgress(); }))
{
}

// The list and the status line show where the search stands when it returns, the
// status line whether it left folders out, and the summary whether Stop ended it.
ListSearch::~ListSearch()
{
    if (incomplete_)
        setStatus("Search incomplete: too many files were open to search every folder");
    showProgress();
    // Whole milliseconds, as the time was always read.
    const auto taken
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    summary_.searched(results_.fileCount(), results_.totalBytes(),
        static_cast<double>(taken.count()) / 1000.0, search::StopRequested);
}

void ListSearch::showProgress()
{
    results_.flush();
    summary_.searching(results_.fileCount(), results_.totalBytes());
    status_.showOn(view_);
}

void ListSearch::setStatus(std::string_view text)
{
    status_.set(text);
}

void ListSearch::append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size)
{
    results_.append(path, foundIn, size);
}

std::uint64_t ListSearch::appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat)
{
    return results_.appendSizeLater(path, foundIn, repeat);
}

void ListSearch::sizeRead(std::uint64_t ticket, std::optional<std::uint64_t> bytes)
{
    results_.setLateSize(ticket, bytes);
}

void ListSearch::clear()
{
    results_.clear();
}

void ListSearch::processEvents()
{
    events_->pass();
}

} // namespace app
