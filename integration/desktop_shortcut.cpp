// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut to the program that every start places on the user's desktop.
#include "integration/desktop_shortcut.h"

#include "host/path.h"
#include "locale/language.h"

namespace integration {

void CreateDesktopShortcut(host::Host& host, const std::string& target, const std::string& suffix)
{
    host::ShellLink link;
    link.target = target;
    link.workingDirectory = host::DirectoryOf(target);
    const std::string desktop = host.desktopDirectory();
    link.description = lang::Text(host, lang::text::ProductName);
    link.iconLocation = host.programIconFile(target);
    if (desktop.empty())
        return;
    // The suffix starts with the separator that joins it to the desktop path.
    std::string name = suffix;
    if (!name.empty() && (name.front() == host::kSeparator || name.front() == '\\'))
        name.erase(0, 1);
    host.createShellLink(link, desktop, name);
}

} // namespace integration
