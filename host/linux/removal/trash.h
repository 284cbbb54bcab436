// SPDX-License-Identifier: GPL-3.0-or-later
// The freedesktop.org trash, reached through descriptors: a file is moved in from a
// directory that is already open and checked, so no path is resolved again.
#pragma once

#include <string>
#include <string_view>

namespace host::linux_host {

// Moves the non-directory entry `name` of the open directory `directoryFd` into the
// trash that serves its file system (the home trash, else the volume's own), and
// records `originalPath` as where it came from. A missing trash folder is created
// the freedesktop way; nothing is created anywhere else. The trash and its folders must
// be the effective user's own and closed to others, and the home trash is reached without
// links below the folder the environment names: root in a home another user controls
// moves nothing where that user could reach. True when the file is in the trash.
bool MoveToTrash(int directoryFd, std::string_view name, const std::string& originalPath);

} // namespace host::linux_host
