// SPDX-License-Identifier: GPL-3.0-or-later
// What Linux lets root delete but Windows protects, refused by the host itself: files
// that installed packages own and regular files that running programs hold open.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>

#include "host/host.h"
#include "host/linux/removal/open_files.h"
#include "host/linux/removal/package_files.h"

namespace host::linux_host {

// One delete pass's view of what is protected: the open files are read at the first
// regular file asked about; the package tables are shared between passes until the
// package databases change.
class RemovalProtections
{
public:
    explicit RemovalProtections(const PackageDatabases& packages = {});

    // Why the entry `name` of the open directory `directoryFd` must stay; nothing when
    // it may go. Examines the entry itself only when its name is one an open file has.
    std::optional<Removal> refusal(int directoryFd, const char* name);

private:
    std::optional<Removal> inUse(int directoryFd, const char* name);

    std::shared_ptr<PackageFiles> packages_;
    std::optional<OpenFiles> openFiles_;
};

} // namespace host::linux_host
