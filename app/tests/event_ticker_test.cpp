// SPDX-License-Identifier: GPL-3.0-or-later
// The clock of the event points: due at once without an interval, never before its
// interval, due again after each run, and gone with its ticker when it goes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/event_ticker.h"

namespace {

using app::EventTicker;
using namespace std::chrono_literals;

// Waits for the ticker however slow the machine is; the test's time limit ends a ticker
// that never raises its flag.
void WaitUntilDue(const EventTicker& ticker)
{
    while (!ticker.due())
        std::this_thread::yield();
}

TEST(EventTicker, WithoutAnIntervalIsAlwaysDue)
{
    EventTicker ticker(0ms);
    EXPECT_TRUE(ticker.due());
    ticker.ran();
    EXPECT_TRUE(ticker.due());
}

TEST(EventTicker, IsNotDueBeforeItsIntervalAndEndsAtOnce)
{
    const EventTicker ticker(1h);
    EXPECT_FALSE(ticker.due());
}

TEST(EventTicker, IsDueAgainAfterEachRun)
{
    EventTicker ticker(1ms);
    for (int run = 0; run < 3; ++run) {
        WaitUntilDue(ticker);
        ticker.ran();
    }
    WaitUntilDue(ticker);
    EXPECT_TRUE(ticker.due());
}

} // namespace
