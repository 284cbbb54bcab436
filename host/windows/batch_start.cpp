// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the system-junk batch: cmd runs it in a window that is never shown; the
// program neither waits for it nor looks at the result.
#include <windows.h>

#include "host/windows/windows_host.h"

namespace host::windows_host {

void WindowsHost::startBatch(const std::string& path)
{
    // Quoted, so that a folder with a space in its name is not read as a shorter program.
    const std::string commandLine = "\"" + path + "\"";
    WinExec(commandLine.c_str(), SW_HIDE);
}

} // namespace host::windows_host
