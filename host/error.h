// SPDX-License-Identifier: GPL-3.0-or-later
// Exceptions that end a handler; their message is what the status line shows.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The silent kind: cancels an operation and shows nothing.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return ""; }
};

} // namespace host
