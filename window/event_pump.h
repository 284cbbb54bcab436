// SPDX-License-Identifier: GPL-3.0-or-later
// Lets pending window events run from inside a long loop, at most every few
// milliseconds. A walk passes a point hundreds of thousands of times, so a point that
// is not due costs one flag read: a ticker thread raises the flag once the interval
// has passed since events last ran, and no point reads the clock. The window is
// brought up to date (and so repainted) less often than events run. Only the thread
// that made it pumps.
#pragma once

#include <QElapsedTimer>

#include <functional>

#include "app/event_ticker.h"
#include "app/window_view.h"
#include "host/thread_checks.h"

class EventPump final : public app::EventPoints
{
public:
    // `beforeEvents` brings the window up to date (queued rows, status text) first.
    explicit EventPump(std::function<void()> beforeEvents);
    ~EventPump() override;
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void pump()
    {
        if (ticker_.due())
            runEvents();
    }
    void pass() override { pump(); }
    // Brings the window up to date without running events.
    void sync()
    {
        window_.check();
        beforeEvents_();
    }

    // Tests set 0 to let events run at every point.
    static void setIntervalMs(qint64 interval) { nextIntervalMs = interval; }

private:
    void runEvents();

    static inline qint64 nextIntervalMs = 8;
    static constexpr qint64 kRefreshEvery = 5; // intervals between updates of the window
    host::OwnerThread window_; // the window's thread: the only one that runs events
    std::function<void()> beforeEvents_;
    QElapsedTimer sinceRefresh_;
    app::EventTicker ticker_;
};
