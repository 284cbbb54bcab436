// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut to the program that every start places on the user's desktop.
#pragma once

#include <string>

#include "host/host.h"

namespace integration {

// Writes a shortcut to `target` on the desktop, named by `suffix` (a separator and the name),
// described by text 1 of the current table. Failures pass unnoticed.
void CreateDesktopShortcut(host::Host& host, const std::string& target, const std::string& suffix);

} // namespace integration
