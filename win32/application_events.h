// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where an exception that escapes a handler ends up: the window procedure
// runs each message through Guarded, and the message goes to the status line; an abort
// shows nothing; no dialog is ever shown.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

// The text to show for the exception being handled; none for an abort.
std::optional<std::string> ExceptionMessage(const std::exception_ptr& error);

// Runs `handler`; whatever it throws goes to `show` as its message.
template <typename Handler>
void Guarded(Handler&& handler, const std::function<void(const std::string&)>& show)
{
    try {
        handler();
    } catch (...) {
        if (const std::optional<std::string> message = ExceptionMessage(std::current_exception()))
            show(*message);
    }
}
