// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/summary_line.h"

#include "app/list_summary.h"
#include "app/result_list.h"
#include "app/window_view.h"
#include "locale/language.h"

namespace app {

SummaryLine::SummaryLine(host::Host& host, WindowView& view, const ResultList& results)
    : host_(host)
    , view_(view)
    , results_(results)
{
}

// Every kind goes through here: the counts replace the old ones, with unused counts passed as
// zero, and the line is shown at once.
void SummaryLine::set(
    Kind kind, std::uint64_t first, std::uint64_t second, std::uint64_t third, double seconds)
{
    kind_ = kind;
    first_ = first;
    second_ = second;
    third_ = third;
    seconds_ = seconds;
    show();
}

void SummaryLine::searching(std::uint64_t files, std::uint64_t bytes)
{
    set(Kind::Searching, files, bytes, 0);
}

void SummaryLine::searched(std::uint64_t files, std::uint64_t bytes, double seconds, bool stopped)
{
    set(stopped ? Kind::Stopped : Kind::Searched, files, bytes, 0, seconds);
}

void SummaryLine::deleting(std::uint64_t done, std::uint64_t total)
{
    set(Kind::Deleting, done, total, 0);
}

void SummaryLine::deleted(std::uint64_t removed, std::uint64_t resisted, std::uint64_t freed)
{
    set(Kind::Deleted, removed, resisted, freed);
}

void SummaryLine::trashed(std::uint64_t moved, std::uint64_t resisted)
{
    set(Kind::Trashed, moved, resisted, 0);
}

void SummaryLine::cleared(std::uint64_t files, std::uint64_t bytes)
{
    set(Kind::Cleared, files, bytes, 0);
}

void SummaryLine::previewed(std::uint64_t files, std::uint64_t bytes)
{
    set(Kind::Previewed, files, bytes, 0);
}

void SummaryLine::nothingToClear()
{
    set(Kind::NothingToClear, 0, 0, 0);
}

void SummaryLine::show()
{
    // The text is rebuilt on each call from the stored counts and the current ticks, so calling
    // again after a language or tick change redraws it.
    view_.showSummary(text());
}

std::string SummaryLine::countsText() const
{
    // Each kind passes only the counts its text uses: Deleted uses all three, Searched and Stopped
    // add seconds, and Nothing gives empty text.
    switch (kind_) {
    case Kind::Nothing:
        return {};
    case Kind::Searching:
        return SearchingSummary(host_, first_, second_);
    case Kind::Searched:
        return SearchedSummary(host_, first_, second_, seconds_);
    case Kind::Stopped:
        return StoppedSummary(host_, first_, second_, seconds_);
    case Kind::Deleting:
        return DeletingSummary(host_, first_, second_);
    case Kind::Deleted:
        return DeletedSummary(host_, first_, second_, third_);
    case Kind::Trashed:
        return TrashedSummary(host_, first_, second_);
    case Kind::Cleared:
        return ClearedSummary(host_, first_, second_);
    case Kind::Previewed:
        return PreviewSummary(host_, first_, second_);
    case Kind::NothingToClear:
        return lang::Text(host_, lang::text::NothingToClear);
    }
    // Reached only by a value outside the enum.
    return {};
}

// The ticked rows follow the counts while any are ticked; a delete pass under way works
// on the ticks it started with, so they are left out until it ends.
std::string SummaryLine::text() const
{
    std::string out = countsText();
    const ResultList::Ticked ticked = results_.ticked();
    // With no ticked rows, or while deleting, the counts stand alone. Three ticked rows after a
    // search give the search counts, a separator, then the ticked summary.
    if (ticked.rows == 0 || kind_ == Kind::Deleting)
        return out;
    // The separator goes only between two parts, so under Kind::Nothing the ticked summary stands
    // alone.
    if (!out.empty())
        out += " | ";
    return out + TickedSummary(host_, ticked.rows, ticked.bytes);
}

} // namespace app
