// SPDX-License-Identifier: GPL-3.0-or-later
// Lets pending window messages run from inside a long loop (a search, a delete pass), at
// most every few milliseconds, as the Qt window's event pump does: a point that is not
// due costs one flag read, as a ticker thread raises the flag once the interval has
// passed since messages last ran. The window is brought up to date (and so repainted)
// less often than messages run. Only the thread that made it pumps.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "app/event_ticker.h"
#include "app/window_view.h"
#include "host/thread_checks.h"

class MessagePump final : public app::EventPoints
{
public:
    // `beforeMessages` brings the window up to date (queued rows, status text) first.
    explicit MessagePump(std::function<void()> beforeMessages);
    ~MessagePump() override;
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    void pass() override
    {
        if (ticker_.due())
            runMessages();
    }

    // Runs one message as the window's loops do: a key goes first to the dialog
    // navigation of its top-level window (Tab, the arrow keys between buttons), and is
    // dispatched only when that did not take it. The main message loop uses it too.
    static void dispatch(MSG& message);

    // Tests set 0 to let messages run at every point.
    static void setIntervalMs(int interval) { nextIntervalMs = interval; }

private:
    void runMessages();

    static inline int nextIntervalMs = 8;
    static constexpr int kRefreshEvery = 5; // intervals between updates of the window
    host::OwnerThread window_; // the window's thread: the only one that runs messages
    std::function<void()> beforeMessages_;
    std::chrono::steady_clock::time_point refreshed_;
    app::EventTicker ticker_;
};
