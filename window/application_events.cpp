// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application_events.h"

#include "host/error.h"

namespace {

ApplicationEvents::ExceptionHandler& Handler()
{
    // A function-local static is built on first use, so setOnException and handle share one
    // handler no matter when they are first called.
    static ApplicationEvents::ExceptionHandler handler;
    return handler;
}

} // namespace

void ApplicationEvents::setOnException(ExceptionHandler handler)
{
    Handler() = std::move(handler);
}

void ApplicationEvents::handle(const std::exception_ptr& error)
{
    QString message;
    try {
        // Rethrowing is how the stored exception's type is recovered: host::Abort shows nothing,
        // and any other std::exception gives its what() decoded as UTF-8.
        std::rethrow_exception(error);
    } catch (const host::Abort&) {
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    // Until setOnException has been called, the handler is empty and the message is dropped.
    if (Handler())
        Handler()(message);
}

bool VantrelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ApplicationEvents::handle(std::current_exception());
        // Reports the event as not handled; the exception goes no further than here.
        return false;
    }
}
