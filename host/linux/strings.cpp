#include "host/linux/linux_host.h"

namespace host::linux_host {

std::string LinuxHost::loadString(int) { return {}; }

} // namespace host::linux_host
