// SPDX-License-Identifier: GPL-3.0-or-later
// A delete pass run from the window: survivors go to the keep list, messages to
// the status line, counts to the summary beside it, and events keep running between
// entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "cleanup/delete_pass.h"
#include "window/event_pump.h"

class ResultListModel;

class WindowDeletePass final : public cleanup::DeletePassSink
{
public:
    // `showSummary` is handed how many of the `toDelete` entries have been tried so far,
    // and at the end the files this pass removed, the files that resisted (each counted
    // once, however many rows list it) and the bytes freed.
    struct Progress
    {
        std::uint64_t tried = 0;
        std::uint64_t toDelete = 0;
        std::uint64_t removed = 0;
        std::uint64_t resisted = 0;
        std::uint64_t freed = 0;
        bool ended = false;
    };
    WindowDeletePass(ResultListModel& keepList, std::uint64_t toDelete,
        std::function<void(std::string_view)> showStatus, std::function<void(const Progress&)> showSummary);
    ~WindowDeletePass() override;
    WindowDeletePass(const WindowDeletePass&) = delete;
    WindowDeletePass& operator=(const WindowDeletePass&) = delete;

    void setStatus(std::string_view text) override;
    void keep(const cleanup::ListedEntry& entry, std::string_view reason) override;
    void tried(const cleanup::ListedEntry& entry, const host::Removal& outcome) override;
    void processEvents() override;

private:
    void showProgress();

    ResultListModel& keepList_;
    std::function<void(std::string_view)> showStatus_;
    std::function<void(const Progress&)> showSummary_;
    Progress progress_;
    std::unordered_set<std::string> resisted_; // the paths of the files that resisted
    std::string status_;
    bool statusChanged_ = false;
    EventPump pump_;
};
