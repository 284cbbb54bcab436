// SPDX-License-Identifier: GPL-3.0-or-later
// The clock of a long loop's event points, for any window: a ticker thread raises a flag
// once the interval has passed since the events last ran, so that a point that is not
// due costs one flag read and no point reads the clock. With an interval of 0 the flag
// stays up and no thread runs.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace app {

class EventTicker
{
public:
    explicit EventTicker(std::chrono::milliseconds interval);
    ~EventTicker();
    EventTicker(const EventTicker&) = delete;
    EventTicker& operator=(const EventTicker&) = delete;

    bool due() const { return due_.load(std::memory_order_relaxed); }
    // The events have run: the next interval starts now.
    void ran();
    std::chrono::milliseconds interval() const { return interval_; }

private:
    void tick();

    const std::chrono::milliseconds interval_;
    std::atomic<bool> due_;
    std::mutex mutex_; // guards due_ going down and stopping_, for the ticker's waits
    std::condition_variable changed_;
    bool stopping_ = false;
    std::thread ticker_;
};

} // namespace app
