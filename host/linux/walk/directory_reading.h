// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls that read one open directory, shared by the walk and its readers.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "host/directory.h"

namespace host::linux_host {

inline constexpr int kDirectoryOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
// Room for one getdents64 call; larger directories take several.
inline constexpr std::size_t kDirectoryBufferSize = std::size_t{64} * 1024;

// What an open file is: its device, inode, mount, change time and whether it is a
// directory.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t mount = 0; // 0: not told
    std::uint64_t changed = 0; // change time in nanoseconds
    std::uint64_t born = 0; // birth time in nanoseconds, when asked for and told; else 0
    bool directory = false;
};

// statx with the mount id where the kernel has it, fstat elsewhere; false when neither
// works. The birth time is asked for only with `birth`, as some file systems (FUSE, NFS)
// may fetch it afresh each time.
bool Examine(int fd, FileIdentity& id, bool birth = false);

// Whether the file system of the open file `fd` gives a directory a new inode number
// each time it loads one: the FAT family (vfat, msdos, exfat) and FUSE, where the FUSE
// layer numbers the nodes unless the file system passes its own (few do).
bool RenumbersDirectories(int fd);

// A quarter of the descriptors the process may open (SIZE_MAX without a limit): the
// share a walk keeps for the directories it stands in, and as much again for its
// readers, so that half stays for the rest of the program.
std::size_t QuarterOfDescriptorLimit();

// Reads every entry of the open directory `fd` from where its offset stands into
// `listing`, through `buffer`; false when reading fails.
bool ReadEntries(int fd, std::vector<char>& buffer, DirectoryListing& listing);

} // namespace host::linux_host
