// SPDX-License-Identifier: GPL-3.0-or-later
// A delete pass run from the window: survivors go to the keep list, messages to the
// status line, counts to the summary beside it, and the window's events keep running
// between entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "app/pending_status.h"
#include "cleanup/delete_pass.h"

namespace app {

class EventPoints;
class ResultList;
class SummaryLine;
class WindowView;

class ListDeletePass final : public cleanup::DeletePassSink
{
public:
    // How many of the `toDelete` entries have been tried so far, and the files this
    // pass removed, the files that resisted (each counted once, however many rows list
    // it) and the bytes freed.
    struct Progress
    {
        std::uint64_t tried = 0;
        std::uint64_t toDelete = 0;
        std::uint64_t removed = 0;
        std::uint64_t resisted = 0;
        std::uint64_t freed = 0;
        bool ended = false;
    };
    // `toTrash`: the pass moves its files into the trash, and its summary says so.
    ListDeletePass(ResultList& keepList, std::uint64_t toDelete, WindowView& view, SummaryLine& summary,
        bool toTrash = false);
    ~ListDeletePass() override;
    ListDeletePass(const ListDeletePass&) = delete;
    ListDeletePass& operator=(const ListDeletePass&) = delete;

    void setStatus(std::string_view text) override;
    void keep(const cleanup::ListedEntry& entry, std::string_view reason) override;
    void tried(const cleanup::ListedEntry& entry, const host::Removal& outcome) override;
    void processEvents() override;

private:
    void showProgress();

    ResultList& keepList_;
    WindowView& view_;
    SummaryLine& summary_;
    Progress progress_;
    bool toTrash_;
    std::unordered_set<std::string> resisted_; // the paths of the files that resisted
    PendingStatus status_;
    std::unique_ptr<EventPoints> events_;
};

} // namespace app
