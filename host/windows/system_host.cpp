// SPDX-License-Identifier: GPL-3.0-or-later
// The host of the system the program runs on: on Windows, the Windows host.
#include "host/windows/windows_host.h"

namespace host {

Host& SystemHost()
{
    static windows_host::WindowsHost host;
    return host;
}

} // namespace host
