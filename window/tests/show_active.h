// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a window and makes it the active one, so that the keyboard reaches it.
#pragma once

#include <QTest>
#include <QWidget>

// True once the window is shown and active.
inline bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
}
