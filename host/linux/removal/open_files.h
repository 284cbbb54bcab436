// SPDX-License-Identifier: GPL-3.0-or-later
// The regular files other processes hold open, so that a delete pass can leave them as
// Windows would, where a file open elsewhere cannot be deleted.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace host::linux_host {

// The regular files that running processes hold open, read once from /proc.
// Counts open descriptors only: a file a process has only mapped into memory is not seen.
class OpenFiles
{
public:
    // Reads the open descriptors of every process this one may inspect, except its own.
    // Processes it may not inspect, and those that end meanwhile, are left out; nothing
    // is found when `procRoot` cannot be read.
    static OpenFiles Scan(const std::string& procRoot = "/proc");

    // Whether an open file has this name (in any folder): lets the remover skip a stat
    // for every other name. A file open under another of its hard links' names is not
    // seen by it.
    bool mayHold(std::string_view name) const;
    // Whether any open file lies on `device`: lets the remover skip a stat for files elsewhere.
    bool anyOn(dev_t device) const;
    // The process that holds the file with this identity open, if any (the lowest
    // process id when several do).
    std::optional<pid_t> holder(dev_t device, ino_t inode) const;

private:
    struct Held
    {
        dev_t device;
        ino_t inode;
        pid_t pid;
    };
    void addHeldBy(int fdFolder, pid_t pid, std::vector<char>& buffer);
    void index();

    std::vector<Held> held_; // sorted by device, inode and process, one per file
    std::vector<dev_t> devices_; // sorted, each once
    // Looked up by a view, without making a string for every file asked about.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> names_; // the names open files have
};

// The name a process runs under (its "comm"), or empty text when it has ended.
std::string ProgramName(pid_t pid, const std::string& procRoot = "/proc");

} // namespace host::linux_host
