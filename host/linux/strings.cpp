// SPDX-License-Identifier: GPL-3.0-or-later
// String resources: the tables compiled into the program.
#include "host/linux/linux_host.h"
#include "resources/resources.h"

namespace host::linux_host {

std::string LinuxHost::loadString(int id)
{
    return std::string(resources::FindString(id));
}

} // namespace host::linux_host
