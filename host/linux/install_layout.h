// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's companions are: in the installed layout (bin/, libexec/vantrel/,
// share/icons/) when the program runs from there, otherwise beside the program, as in
// the build folder.
#pragma once

#include <string>
#include <string_view>

namespace host::linux_host {

// The helper program `name`: <bin>/../libexec/vantrel/<name> when that file exists,
// otherwise <name> beside the program at `modulePath`.
std::string CompanionProgram(const std::string& modulePath, std::string_view name);

// The program's icon: the icon theme's 256x256 image when installed, otherwise
// vantrel.png beside the program.
std::string ProgramIcon(const std::string& modulePath);

// ${XDG_STATE_HOME:-$HOME/.local/state}/vantrel, or empty text when neither is set.
std::string StateDirectory();

// <home>/.local/state/vantrel in the home the password database gives the effective user,
// whatever the environment says; empty text when it gives none.
std::string AccountStateDirectory();

} // namespace host::linux_host
