// SPDX-License-Identifier: GPL-3.0-or-later
// Folders the user protects: a search never enters them and a delete pass refuses
// every file inside them. Kept in the program's registry key, one folder a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace search {

class ProtectedFolders
{
public:
    ProtectedFolders() = default;
    explicit ProtectedFolders(const std::vector<std::string>& folders);

    // The folders stored in the settings; none when nothing is stored or it cannot be read.
    static ProtectedFolders Load(host::Host& host);
    // Stores the folders; false when the settings cannot be written.
    bool save(host::Host& host) const;

    // True when `path` is one of the folders or lies inside one.
    bool protects(std::string_view path) const;
    // True when `folder` itself is one of them.
    bool contains(std::string_view folder) const;
    // Adds or removes `folder` (a full path); false when it cannot be stored (a name
    // with a line break).
    bool add(std::string_view folder);
    void remove(std::string_view folder);

    const std::vector<std::string>& folders() const { return folders_; }
    bool empty() const { return folders_.empty(); }

private:
    std::vector<std::string> folders_; // each without a trailing separator, but a root
};

} // namespace search
