#include "host/linux/linux_host.h"

namespace host::linux_host {

int LinuxHost::systemDefaultLanguageId() { return 1033; }

} // namespace host::linux_host
