// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own options: --help and --version print and end the program before a
// window (or a display) is needed; Qt's own options (-platform NAME, -style NAME, ...)
// are left to the application object, and whatever it leaves is no option of ours.
#pragma once

#include <string>

struct CommandLine
{
    enum class Request { Window, Help, Version };
    Request request = Request::Window;
};

// Reads --help (-h) and --version (-v) from the arguments as the program received them,
// passing over the values of Qt's options that take one.
CommandLine ReadOwnOptions(int argc, char** argv);
std::string UsageText();
std::string VersionText();
