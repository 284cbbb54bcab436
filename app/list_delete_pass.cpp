// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/list_delete_pass.h"

#include "app/result_list.h"
#include "app/summary_line.h"
#include "app/window_view.h"

namespace app {

ListDeletePass::ListDeletePass(
    ResultList& keepList, std::uint64_t toDelete, WindowView& view, SummaryLine& summary, bool toTrash)
    : keepList_(keepList)
    , view_(view)
    , summary_(summary)
    , toTrash_(toTrash)
    , events_(view.eventPoints([this] { showProgress(); }))
{
    progress_.toDelete = toDelete;
}

// The keep list, the status line and the summary show where the pass stands when it returns.
ListDeletePass::~ListDeletePass()
{
    progress_.ended = true;
    showProgress();
}

void ListDeletePass::showProgress()
{
    keepList_.flush();
    const Progress& p = progress_;
    if (!p.ended)
        summary_.deleting(p.tried, p.toDelete);
    else if (toTrash_)
        summary_.trashed(p.removed, p.resisted);
    else
        summary_.deleted(p.removed, p.resisted, p.freed);
    status_.showOn(view_);
}

void ListDeletePass::setStatus(std::string_view text)
{
    status_.set(text);
}

void ListDeletePass::keep(const cleanup::ListedEntry& entry, std::string_view reason)
{
    keepList_.append(entry.path, entry.foundIn, entry.size, reason);
}

void ListDeletePass::tried(const cleanup::ListedEntry& entry, const host::Removal& outcome)
{
    ++progress_.tried;
    switch (outcome.outcome) {
    case host::Removal::Outcome::Removed:
        ++progress_.removed;
        progress_.freed += entry.size.bytes; // as the search read it
        break;
    case host::Removal::Outcome::Trashed:
        ++progress_.removed; // gone from its place, but its room is still taken
        break;
    case host::Removal::Outcome::AlreadyGone:
        break; // an earlier row of the same file, or someone else, removed it
    case host::Removal::Outcome::Refused:
        if (resisted_.insert(entry.path).second)
            ++progress_.resisted;
        break;
    }
}

void ListDeletePass::processEvents()
{
    events_->pass();
}

} // namespace app
