#include "window/window_delete_pass.h"

#include "window/result_list_model.h"

WindowDeletePass::WindowDeletePass(
    ResultListModel& keepList, std::function<void(std::string_view)> showStatus)
    : keepList_(keepList)
    , showStatus_(std::move(showStatus))
    , pump_([this] { showProgress(); })
{
}

// The keep list and the status line show where the pass stands when it returns.
WindowDeletePass::~WindowDeletePass()
{
    showProgress();
}

void WindowDeletePass::showProgress()
{
    keepList_.flush();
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

void WindowDeletePass::keep(const cleanup::ListedEntry& entry)
{
    keepList_.append(entry.path, entry.foundIn);
}

void WindowDeletePass::processEvents()
{
    pump_.pump();
}
