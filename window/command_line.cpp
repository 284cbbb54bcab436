// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/command_line.h"

#include <array>
#include <string_view>

#include "vantrel_version.h"

namespace {

// The options of QGuiApplication and QApplication that take the next argument as their
// value; each may be written with one dash or two.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue{"platform", "platformpluginpath",
    "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon", "qwindowtitle", "title",
    "display", "session", "style", "stylesheet", "name"};

bool TakesValue(std::string_view argument)
{
    if (!argument.starts_with('-'))
        return false;
    // Both "-platform" and "--platform" reduce to "platform"; a lone "-" becomes empty and matches
    // no option.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const std::string_view option : kQtOptionsWithValue) {
        if (argument == option)
            return true;
    }
    return false;
}

} // namespace

// The first help or version option found wins, so "--version --help" prints the version.
CommandLine ReadOwnOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h")
            return {CommandLine::Request::Help};
        if (argument == "--version" || argument == "-v")
            return {CommandLine::Request::Version};
        // Skips the option's value, so in "-title --help" the text "--help" is read as the title
        // and not as a request for help.
        if (TakesValue(argument))
            ++i;
    }
    return {CommandLine::Request::Window};
}

std::string UsageText()
{
    // The text ends with a newline, so main can print it straight after its unknown-option line.
    return "usage: vantrel [--help | --version] [Qt options, such as -platform NAME or -style NAME]\n"
           "\n"
           "Opens the window that finds junk files and removes them.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n";
}

std::string VersionText()
{
    // VANTREL_VERSION is joined to the literals at compile time, so it has to expand to a string
    // literal.
    return "Vantrel " VANTREL_VERSION "\n";
}
