// SPDX-License-Identifier: GPL-3.0-or-later
// Lets pending window events run from inside a long loop, at most every few
// milliseconds: skipping a point costs a clock read, so a walk over a million files
// is not bound by repainting while Stop and every other command still answer. The
// window is brought up to date (and so repainted) less often than events run.
#pragma once

#include <QElapsedTimer>

#include <functional>

class EventPump
{
public:
    // `beforeEvents` brings the window up to date (queued rows, status text) first.
    explicit EventPump(std::function<void()> beforeEvents);

    void pump();
    // Brings the window up to date without running events.
    void sync() { beforeEvents_(); }

    // Tests set 0 to let events run at every point.
    static void setIntervalMs(qint64 interval) { intervalMs_ = interval; }

private:
    static inline qint64 intervalMs_ = 8;
    static constexpr qint64 kRefreshEvery = 5; // intervals between updates of the window
    std::function<void()> beforeEvents_;
    QElapsedTimer sinceLast_;
    QElapsedTimer sinceRefresh_;
};
