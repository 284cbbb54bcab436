// SPDX-License-Identifier: GPL-3.0-or-later
// What Linux lets root delete but Windows protects, refused by the host itself: files
// that installed packages own and regular files that running programs hold open.
#pragma once

#include <sys/stat.h>

#include <optional>

#include "host/host.h"
#include "host/linux/open_files.h"

namespace host::linux_host {

// One delete pass's view of what is protected: read once, at the first file asked about.
class RemovalProtections
{
public:
    // Why the entry `name` of the open directory `directoryFd`, examined as `file`, must
    // stay; nothing when it may go.
    std::optional<Removal> refusal(int directoryFd, const char* name, const struct stat& file);

private:
    std::optional<Removal> inUse(const struct stat& file);

    std::optional<OpenFiles> openFiles_;
};

} // namespace host::linux_host
