// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/application_events.h"

#include "host/error.h"

std::optional<std::string> ExceptionMessage(const std::exception_ptr& error)
{
    try {
        // Rethrowing is how the code gets at the exception's type; the catches pick its text, an
        // abort yielding nothing.
        std::rethrow_exception(error);
    } catch (const host::Abort&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        // Any thrown non-std::exception value falls here.
        return std::string("Unknown exception");
    }
}
