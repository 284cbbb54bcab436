/*
 * Machine values are not kept on this host: every read gives no value and every write gives false.
 */
#include "host/linux/linux_host.h"

namespace host::linux_host {

std::optional<RegistryValue> LinuxHost::readMachineValue(std::string_view, std::string_view)
{
    return std::nullopt;
}

bool LinuxHost::writeMachineString(std::string_view, std::string_view, std::string_view) { return false; }

} // namespace host::linux_host
