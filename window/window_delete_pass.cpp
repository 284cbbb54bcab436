// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_delete_pass.h"

#include "window/result_list_model.h"

WindowDeletePass::WindowDeletePass(ResultListModel& keepList, std::uint64_t toDelete,
    std::function<void(std::string_view)> showStatus, std::function<void(const Progress&)> showSummary)
    : keepList_(keepList)
    , showStatus_(std::move(showStatus))
    , showSummary_(std::move(showSummary))
    , pump_([this] { showProgress(); })
{
    progress_.toDelete = toDelete;
}

// The keep list, the status line and the summary show where the pass stands when it returns.
WindowDeletePass::~WindowDeletePass()
{
    progress_.ended = true;
    showProgress();
}

void WindowDeletePass::showProgress()
{
    keepList_.flush();
    showSummary_(progress_);
    if (statusChanged_) {
        showStatus_(status_);
        statusChanged_ = false;
    }
}

void WindowDeletePass::setStatus(std::string_view text)
{
    status_.assign(text);
    statusChanged_ = true;
}

void WindowDeletePass::keep(const cleanup::ListedEntry& entry, std::string_view reason)
{
    keepList_.append(entry.path, entry.foundIn, entry.size, reason);
}

void WindowDeletePass::tried(const cleanup::ListedEntry& entry, const host::Removal& outcome)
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

void WindowDeletePass::processEvents()
{
    pump_.pump();
}
