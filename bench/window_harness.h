// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window for the window benchmarks: offscreen, in a sandboxed home as
// the window tests use, shown and left to settle before anything is timed.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <string>

#include "host/host.h"
#include "integration/product_page.h"
#include "window/UVantrel.h"
#include "window/application_events.h"
#include "window/deepblue_style.h"
#include "window/tests/test_environment.h"

namespace bench {

// The sandbox, the application object and the window, made in the order they need.
class WindowSession
{
public:
    WindowSession(int& argc, char** argv)
        : platform_((qputenv("QT_QPA_PLATFORM", "offscreen"), 0))
        , engine_((ProductPage::prepareEngine(), 0))
        , application_(argc, argv)
        , window(host::SystemHost())
    {
        ApplyDeepBlueStyle(application_);
    }

private:
    int platform_;
    TestEnvironment environment_;
    int engine_;
    VantrelApplication application_;

public:
    TFVantrel window;
};

// Shows the window and waits until it is exposed and the product page has settled,
// so that its loading does not compete with what is timed. False when the page never
// finished loading (it is then left to load on).
inline bool ShowAndSettle(TFVantrel& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was never exposed");
    bool loaded = false;
    QObject::connect(
        window.WebBrowser2, &QWebEngineView::loadFinished, &window, [&loaded] { loaded = true; });
    const bool settled = QTest::qWaitFor([&] { return loaded; }, 5000);
    QTest::qWait(200);
    return settled;
}

// Lets everything the previous step left queued (batched list layout, repaints) run.
inline void Drain()
{
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
inline long ProcStatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

} // namespace bench
