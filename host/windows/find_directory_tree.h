// SPDX-License-Identifier: GPL-3.0-or-later
// DirectoryTree over FindFirstFileW and FindNextFileW: each directory is listed once
// with the pattern "<directory>\*", and entered by its path only when it is a real
// directory of the root's volume. Paths below the root are in the "\\?\" form, so every
// name is reached as itself and a directory deeper than MAX_PATH is walked as well.
#pragma once

#include <string>
#include <vector>

#include "host/directory.h"

namespace host::windows_host {

class FindDirectoryTree final : public DirectoryTree
{
public:
    bool openRoot(const std::string& path) override;
    bool enter(std::string_view name) override;
    void leave() override;
    bool read(DirectoryListing& listing) override;
    DirectoryId currentDirectory() const override;
    std::optional<std::uint64_t> fileSize(std::string_view name) override;

private:
    struct Level
    {
        std::wstring path; // in the "\\?\" form
        DirectoryId id;
    };
    std::vector<Level> levels_;
};

} // namespace host::windows_host
