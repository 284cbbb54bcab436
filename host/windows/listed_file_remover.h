// SPDX-License-Identifier: GPL-3.0-or-later
// Deletes listed files (DeleteFileW, by the very name listed) or recycles them
// (SHFileOperationA, only for a path it takes as it stands) only through
// the directories the search walked: the root as given, then each directory below it
// as itself, never through a reparse point, and only when the last one is still the
// directory the file was listed in. The directories stay open without delete sharing
// until the file is gone, so none of them can be renamed or replaced in between.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/windows/open_directory.h"

namespace host::windows_host {

class ListedFileRemover final : public FileRemover
{
public:
    Removal deleteFile(const ListedFile& file) override;
    Removal recycle(const ListedFile& file) override;

private:
    // Opens and holds the directories from the root down to the one `file` was listed
    // in, and gives the file's path in the "\\?\" form; nothing when the path no longer
    // leads to that directory or cannot be expressed.
    std::optional<std::wstring> holdListedDirectory(const ListedFile& file);

    std::vector<OpenDirectory> held_;
};

} // namespace host::windows_host
