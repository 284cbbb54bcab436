// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-floor: the least a search must do, as the yardstick for the others:
// read every directory once with opendir/readdir, skip hidden directories, count files.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::uint64_t Walk(std::string& path)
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
            files += Walk(path);
            path.resize(length);
        }
    }
    ::closedir(dir);
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: vantrel-bench-floor DIR... (prints the number of files seen)\n", stderr);
        return 2;
    }
    std::uint64_t files = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        files += Walk(path);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(files));
    return 0;
}
