// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/event_pump.h"

#include <QCoreApplication>

#include <chrono>

EventPump::EventPump(std::function<void()> beforeEvents)
    : interval_(nextIntervalMs)
    , beforeEvents_(std::move(beforeEvents))
    , due_(interval_ <= 0)
{
    sinceRefresh_.start();
    if (interval_ > 0)
        ticker_ = std::thread([this] { tick(); });
}

EventPump::~EventPump()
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

// Raises the flag an interval after events last ran, then waits until they have run.
void EventPump::tick()
{
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::milliseconds(interval_), [this] { return stopping_; })) {
        due_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, [this] { return stopping_ || !due_.load(std::memory_order_relaxed); });
    }
}

void EventPump::runEvents()
{
    window_.check();
    if (sinceRefresh_.elapsed() >= kRefreshEvery * interval_) {
        beforeEvents_();
        sinceRefresh_.restart();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (interval_ <= 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        due_.store(false, std::memory_order_relaxed);
    }
    changed_.notify_one();
}
