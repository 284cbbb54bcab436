// SPDX-License-Identifier: GPL-3.0-or-later
// The file-system side of del, rd and md: every step relative to an open directory,
// no symbolic link followed below a variable's own value, no other file system entered.
#pragma once

#include "host/linux/batch_runner/batch_line.h"

namespace cleanup::batch {

enum class HiddenEntries { Skip, Include, Only };

struct DeleteOptions
{
    bool recursive = false; // /s
    HiddenEntries hidden = HiddenEntries::Skip; // /a, /a:h, /a:-h
};

// del: removes the non-directory entries of the named directory that match the last
// component, and with /s those of every subdirectory too.
void DeleteFiles(const TargetPath& path, const DeleteOptions& options);

// rd: removes the named directory; `tree` (/s) removes everything in it first.
// A link or a mount point is never a directory to remove.
void RemoveDirectory(const TargetPath& path, bool tree);

// md: creates the named directory and any missing parents.
void MakeDirectory(const TargetPath& path);

} // namespace cleanup::batch
