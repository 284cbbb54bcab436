// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/message_pump.h"

MessagePump::MessagePump(std::function<void()> beforeMessages)
    : interval_(nextIntervalMs)
    , beforeMessages_(std::move(beforeMessages))
    , refreshed_(std::chrono::steady_clock::now())
    , due_(interval_.count() <= 0)
{
    if (interval_.count() > 0)
        ticker_ = std::thread([this] { tick(); });
}

MessagePump::~MessagePump()
{
    if (!ticker_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    ticker_.join();
}

// Raises the flag an interval after messages last ran, then waits until they have run.
void MessagePump::tick()
{
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, interval_, [this] { return stopping_; })) {
        due_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, [this] { return stopping_ || !due_.load(std::memory_order_relaxed); });
    }
}

void MessagePump::dispatch(MSG& message)
{
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd) {
        HWND topLevel = GetAncestor(message.hwnd, GA_ROOT);
        if (topLevel && IsDialogMessageW(topLevel, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void MessagePump::runMessages()
{
    window_.check();
    const auto now = std::chrono::steady_clock::now();
    if (now - refreshed_ >= kRefreshEvery * interval_) {
        beforeMessages_();
        refreshed_ = now;
    }
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The main loop ends on WM_QUIT: it goes back for that loop to see (looking
        // again here would only find it again).
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatch(message);
    }
    if (interval_.count() <= 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        due_.store(false, std::memory_order_relaxed);
    }
    changed_.notify_one();
}
