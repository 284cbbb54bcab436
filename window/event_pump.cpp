#include "window/event_pump.h"

#include <QCoreApplication>

EventPump::EventPump(std::function<void()> beforeEvents)
    : beforeEvents_(std::move(beforeEvents))
{
    sinceLast_.start();
}

void EventPump::pump()
{
    if (sinceLast_.elapsed() < intervalMs_)
        return;
    beforeEvents_();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceLast_.restart();
}
