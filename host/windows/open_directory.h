// SPDX-License-Identifier: GPL-3.0-or-later
// Directories opened by path for the walk and for deletion: the root as the user named
// it, every directory below it as itself, a reparse point (a junction, a symbolic link,
// a mounted volume's folder) never followed.
#pragma once

#include <optional>
#include <string>

#include "host/directory.h"
#include "host/windows/unique_handle.h"

namespace host::windows_host {

struct OpenDirectory
{
    UniqueHandle handle;
    DirectoryId id; // the volume's serial number and the directory's file index
};

enum class Reach {
    Root, // opened as named, whatever it leads to
    Below, // refused when it is a reparse point
};

enum class Sharing {
    AllowRename, // others may rename, move or delete it meanwhile
    HoldInPlace, // opened without delete sharing: nobody renames, moves or deletes it while open
};

// Opens `path`, in the "\\?\" form (extended_path.h), as a directory; nothing when it
// cannot be opened, is no directory or is a reparse point that `reach` refuses. A
// reparse point is told by the handle opened on the point itself and by the entry its
// directory lists (where Wine shows a symbolic link of the Linux side).
std::optional<OpenDirectory> OpenDirectoryAt(const std::wstring& path, Reach reach, Sharing sharing);

} // namespace host::windows_host
