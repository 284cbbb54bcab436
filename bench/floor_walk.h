// SPDX-License-Identifier: GPL-3.0-or-later
// The floor walk: the least a search must do, as the yardstick for the others: read
// every directory once with opendir/readdir, skip hidden directories, count files.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace bench {

// Counts the files below `path` (left as it was on return).
inline std::uint64_t FloorWalk(std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return 0;
    std::uint64_t files = 0;
    const std::size_t length = path.size();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            path.push_back('/');
            path.append(name);
            struct stat st
            {
            };
            isDir = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            path.resize(length);
        }
        if (!isDir) {
            ++files;
        } else if (name[0] != '.') {
            path.push_back('/');
            path.append(name);
            files += FloorWalk(path);
            path.resize(length);
        }
    }
    ::closedir(dir);
    return files;
}

} // namespace bench
