/*
 * Gives the Linux host a batch start that does nothing.
 */
#include "host/linux/linux_host.h"

namespace host::linux_host {

// The argument is ignored and the call returns at once.
void LinuxHost::startBatch(const std::string&) {}

} // namespace host::linux_host
