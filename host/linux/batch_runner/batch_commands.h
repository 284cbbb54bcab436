// SPDX-License-Identifier: GPL-3.0-or-later
// The file-system side of del, rd and md: every step relative to an open directory,
// no symbolic link followed below a variable's own value, no other file system entered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "host/linux/batch_runner/batch_line.h"

namespace cleanup::batch {

// What the commands removed: how many files and their bytes. In a dry run nothing is
// removed or made; each file that would be removed is told, once, and counted instead.
class BatchEffects
{
public:
    BatchEffects() = default;
    // A dry run that tells `listed` the path of each file a run would remove.
    explicit BatchEffects(std::function<void(const std::string& path)> listed)
        : listed_(std::move(listed))
    {
    }

    bool dryRun() const { return static_cast<bool>(listed_); }
    // Removes the non-directory entry `name` of the directory open as `directory`,
    // whose path is `directoryPath`; in a dry run tells it instead.
    void removeFile(int directory, const std::string& name, const std::string& directoryPath);
    std::uint64_t files() const { return files_; }
    std::uint64_t bytes() const { return bytes_; }

private:
    std::function<void(const std::string&)> listed_;
    std::unordered_set<std::string> told_; // a file two lines name is removed once
    std::uint64_t files_ = 0;
    std::uint64_t bytes_ = 0;
};

enum class HiddenEntries { Skip, Include, Only };

struct DeleteOptions
{
    bool recursive = false; // /s
    HiddenEntries hidden = HiddenEntries::Skip; // /a, /a:h, /a:-h
};

// del: removes the non-directory entries of the named directory that match the last
// component, and with /s those of every subdirectory too.
void DeleteFiles(const TargetPath& path, const DeleteOptions& options, BatchEffects& effects);

// rd: removes the named directory; `tree` (/s) removes everything in it first.
// A link or a mount point is never a directory to remove.
void RemoveDirectory(const TargetPath& path, bool tree, BatchEffects& effects);

// md: creates the named directory and any missing parents.
void MakeDirectory(const TargetPath& path, const BatchEffects& effects);

} // namespace cleanup::batch
