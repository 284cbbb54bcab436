// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file of the program's own: at its path, as the folder's access rights allow,
// with the C runtime's message when it cannot.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/path.h"
#include "host/windows/windows_host.h"

namespace host::windows_host {

std::string WindowsHost::writeOwnFile(
    const std::string& directory, std::string_view name, std::string_view bytes, bool makeFolder)
{
    if (makeFolder) {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error)
            return std::strerror(error.value());
    }
    const std::string path = Join(directory, name);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        const int error = written ? errno : writeError;
        // A short write may leave errno unset; it still means the file is not there whole.
        return std::strerror(error != 0 ? error : EIO);
    }
    return {};
}

} // namespace host::windows_host
