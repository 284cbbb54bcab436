// A delete pass run from the window: survivors go to the keep list, messages to
// the status line, and events keep running between entries.
#pragma once

#include <functional>
#include <string>

#include "cleanup/delete_pass.h"
#include "window/event_pump.h"

class ResultListModel;

class WindowDeletePass final : public cleanup::DeletePassSink
{
public:
    WindowDeletePass(ResultListModel& keepList, std::function<void(std::string_view)> showStatus);
    ~WindowDeletePass() override;
    WindowDeletePass(const WindowDeletePass&) = delete;
    WindowDeletePass& operator=(const WindowDeletePass&) = delete;

    void setStatus(std::string_view text) override;
    void keep(const cleanup::ListedEntry& entry) override;
    void processEvents() override;

private:
    void showProgress();

    ResultListModel& keepList_;
    std::function<void(std::string_view)> showStatus_;
    std::string status_;
    bool statusChanged_ = false;
    EventPump pump_;
};
