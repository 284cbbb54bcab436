// SPDX-License-Identifier: GPL-3.0-or-later
// Each drive's current directory, kept as the system keeps one per drive: the start
// directory for the drive that holds it, then the last directory opened on each drive.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace app {

class DriveDirectories
{
public:
    explicit DriveDirectories(host::Host& host)
        : host_(host)
    {
    }

    // The drives' roots, one per row of the drive list; forgets what was kept.
    void setRoots(std::vector<std::string> roots);
    // The row of the drive that holds `path` (the longest root above it), or -1.
    int driveHolding(const std::string& path) const;
    // Keeps `path` as the current directory of the drive that holds it.
    void remember(const std::string& path);
    // The drive's current directory, or the nearest directory above it that still opens,
    // or the drive's root.
    std::string currentDirectory(int row) const;

private:
    bool opens(const std::string& path) const;

    host::Host& host_;
    std::vector<host::Drive> drives_;
    std::map<int, std::string> current_;
};

} // namespace app
