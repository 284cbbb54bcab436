// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/event_pump.h"

#include <QCoreApplication>

EventPump::EventPump(std::function<void()> beforeEvents)
    : beforeEvents_(std::move(beforeEvents))
{
    sinceLast_.start();
    sinceRefresh_.start();
}

void EventPump::pump()
{
    if (sinceLast_.elapsed() < intervalMs_)
        return;
    if (sinceRefresh_.elapsed() >= kRefreshEvery * intervalMs_) {
        beforeEvents_();
        sinceRefresh_.restart();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceLast_.restart();
}
