// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/removal_protections.h"

namespace host::linux_host {

std::optional<Removal> RemovalProtections::refusal(int, const char*, const struct stat&)
{
    return std::nullopt;
}

} // namespace host::linux_host
