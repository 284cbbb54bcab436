// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/event_pump.h"

#include <QCoreApplication>

// The interval is read from nextIntervalMs when the pump is built, so setIntervalMs changes only
// pumps made after the call.
EventPump::EventPump(std::function<void()> beforeEvents)
    : beforeEvents_(std::move(beforeEvents))
    , ticker_(std::chrono::milliseconds(nextIntervalMs))
{
    sinceRefresh_.start();
}

EventPump::~EventPump() = default;

void EventPump::runEvents()
{
    window_.check();
    // With the default 8 ms interval and kRefreshEvery of 5, beforeEvents_ runs at most once every
    // 40 ms of pumping. With an interval of 0 it runs each time events run.
    if (sinceRefresh_.elapsed() >= kRefreshEvery * ticker_.interval().count()) {
        beforeEvents_();
        sinceRefresh_.restart();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Tells the ticker that events have just run, so the next interval counts from here.
    ticker_.ran();
}
