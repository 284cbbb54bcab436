// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/event_ticker.h"

namespace app {

EventTicker::EventTicker(std::chrono::milliseconds interval)
    : interval_(interval)
    , due_(interval.count() <= 0)
{
    if (interval_.count() > 0)
        ticker_ = std::thread([this] { tick(); });
}

EventTicker::~EventTicker()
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

// Raises the flag an interval after the events last ran, then waits until they have run.
void EventTicker::tick()
{
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, interval_, [this] { return stopping_; })) {
        due_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, [this] { return stopping_ || !due_.load(std::memory_order_relaxed); });
    }
}

void EventTicker::ran()
{
    if (!ticker_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        due_.store(false, std::memory_order_relaxed);
    }
    changed_.notify_one();
}

} // namespace app
