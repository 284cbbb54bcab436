// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/removal_protections.h"

#include <string>

namespace host::linux_host {

std::optional<Removal> RemovalProtections::refusal(int, const char*, const struct stat& file)
{
    return inUse(file);
}

// A regular file a running program holds open resists, as a sharing violation does.
std::optional<Removal> RemovalProtections::inUse(const struct stat& file)
{
    if (!S_ISREG(file.st_mode))
        return std::nullopt;
    if (!openFiles_)
        openFiles_ = OpenFiles::Scan();
    if (!openFiles_->anyOn(file.st_dev))
        return std::nullopt;
    const auto pid = openFiles_->holder(file.st_dev, file.st_ino);
    if (!pid)
        return std::nullopt;
    return Removal::Refused(Refusal::InUse, ProgramName(*pid) + " (" + std::to_string(*pid) + ")");
}

} // namespace host::linux_host
