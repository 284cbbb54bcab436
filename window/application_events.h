// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where an exception that escapes a handler ends up: its message goes
// to the status line; an abort shows nothing; no dialog is ever shown.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <string>

class ApplicationEvents
{
public:
    using ExceptionHandler = std::function<void(const QString& message)>;

    // The handler that shows a message (the main window's status line).
    static void setOnException(ExceptionHandler handler);
    // Shows the exception that is being handled now.
    static void handle(const std::exception_ptr& error);
};

// Runs a handler; whatever it throws reaches ApplicationEvents.
template <typename Handler>
void Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ApplicationEvents::handle(std::current_exception());
    }
}

// The application object: exceptions escaping any event delivery reach the same handler.
class VantrelApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
