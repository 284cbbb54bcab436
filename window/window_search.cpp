// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_search.h"

#include "window/result_list_model.h"

// The timer starts here, so the time in the final summary runs from construction to destruction.
WindowSearch::WindowSearch(ResultListModel& results, SearchDisplay display, bool countSizes)
    : results_(results)
    , display_(std::move(display))
    , countSizes_(countSizes)
    , pump_([this] { showProgress(); })
{
    started_.start();
}

// The list and the status line show where the search stands when it returns, and
// the status line whether it left folders out.
WindowSearch::~WindowSearch()
{
    // This goes through setStatus so that statusChanged_ makes the showProgress call below put
    // this text on the status line.
    if (incomplete_)
        setStatus("Search incomplete: too many files were open to search every folder");
    showProgress();
    // Only this call passes seconds; showProgress always passes nullopt, so the summary shows the
    // time taken just once, after the search.
    display_.showSummary(results_, static_cast<double>(started_.elapsed()) / 1000.0);
}

void WindowSearch::showProgress()
{
    results_.flush();
    display_.showSummary(results_, std::nullopt);
    // The status line is redrawn only when setStatus has stored new text since the last redraw.
    if (statusChanged_) {
        display_.showStatus(status_);
        statusChanged_ = false;
    }
}

void WindowSearch::setStatus(std::string_view text)
{
    status_.assign(text);
    statusChanged_ = true;
}

void WindowSearch::append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size)
{
    results_.append(path, foundIn, size);
}

std::uint64_t WindowSearch::appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat)
{
    return results_.appendSizeLater(path, foundIn, repeat);
}

void WindowSearch::sizeRead(std::uint64_t ticket, std::optional<std::uint64_t> bytes)
{
    results_.setLateSize(ticket, bytes);
}

void WindowSearch::clear()
{
    results_.clear();
}

void WindowSearch::processEvents()
{
    pump_.pump();
}
