// SPDX-License-Identifier: GPL-3.0-or-later
// The host of the system the program runs on: on Linux, the Linux host.
#include "host/linux/linux_host.h"

namespace host {

Host& SystemHost()
{
    static linux_host::LinuxHost host;
    return host;
}

} // namespace host
