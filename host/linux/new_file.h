// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file whole, and putting a new file in place of whatever stands at a name
// without ever writing through it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace host::linux_host {

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool WriteAll(int fd, std::string_view bytes);

// Writes `bytes` into a new file of `mode` in the open folder `folderFd`, under a passing
// name made without following links (O_EXCL, O_NOFOLLOW, O_NONBLOCK), and renames it to
// `name`: whatever stood there (a link, a FIFO, an older file) is replaced, never written
// through nor waited on, and a reader never sees half a file. Gives 0, or the error.
int ReplaceWithNewFile(int folderFd, const std::string& name, std::string_view bytes, mode_t mode);

} // namespace host::linux_host
