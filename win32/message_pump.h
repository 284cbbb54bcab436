// SPDX-License-Identifier: GPL-3.0-or-later
// Lets pending window messages run from inside a long loop (a search, a delete pass), at
// most every few milliseconds, as the Qt window's event pump does: a point that is not
// due costs one flag read.
#pragma once

#include <functional>

#include "app/window_view.h"

class MessagePump final : public app::EventPoints
{
public:
    // `beforeMessages` brings the window up to date (queued rows, status text) first.
    explicit MessagePump(std::function<void()> beforeMessages);
    ~MessagePump() override;
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    void pass() override;

    // Tests set 0 to let messages run at every point.
    static void setIntervalMs(int interval) { nextIntervalMs = interval; }

private:
    static inline int nextIntervalMs = 8;
    std::function<void()> beforeMessages_;
};
