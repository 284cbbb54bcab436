// SPDX-License-Identifier: GPL-3.0-or-later
// main() for a window test: the sandboxed environment first, then the web engine's
// start-up flags, then the application object, then the test object.
#pragma once

#include <QTest>

#include "integration/product_page.h"
#include "window/application_events.h"
#include "window/tests/test_environment.h"

#define VANTREL_WINDOW_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        TestEnvironment environment;                                                                         \
        ProductPage::prepareEngine();                                                                        \
        VantrelApplication application(argc, argv);                                                          \
        TestClass test(environment);                                                                         \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
