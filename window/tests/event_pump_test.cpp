// SPDX-License-Identifier: GPL-3.0-or-later
// The event pump apart from the window, with Qt Core alone, so that ThreadSanitizer
// can watch its ticker: a loop that pumps at the usual interval runs queued events and
// brings the window up to date, and each pump ends its ticker when it goes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "window/event_pump.h"

namespace {

TEST(EventPump, PumpsOneAfterAnotherRunQueuedEventsAndEndTheirTickers)
{
    int argc = 1;
    char name[] = "event_pump_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    EventPump::setIntervalMs(8);
    for (int pumpNumber = 0; pumpNumber < 3; ++pumpNumber) {
        bool ran = false;
        int refreshes = 0;
        QTimer::singleShot(0, &application, [&ran] { ran = true; });
        {
            EventPump pump([&refreshes] { ++refreshes; });
            QElapsedTimer guard; // only so that a broken pump fails instead of hanging
            guard.start();
            while (!(ran && refreshes > 0) && guard.elapsed() < 20000)
                pump.pump();
        }
        EXPECT_TRUE(ran);
        EXPECT_GT(refreshes, 0);
    }
}

} // namespace
