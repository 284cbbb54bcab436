// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the system-junk batch beside the program, or in the user's state folder.
#include "cleanup/system_batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/error.h"
#include "host/path.h"

namespace cleanup {
namespace {

[[noreturn]] void FailCreate(const std::string& path, int error)
{
    // A short write may leave errno unset; it still means the file is not there whole.
    throw host::Error("Cannot create file \"" + path + "\". " + std::strerror(error != 0 ? error : EIO));
}

} // namespace

void WriteBatchFile(const std::string& path, const std::vector<std::string>& lines)
{
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        FailCreate(path, errno);
    bool written = true;
    for (const auto& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size()
            || std::fwrite("\r\n", 1, 2, file) != 2) {
            written = false;
            break;
        }
    }
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written)
        FailCreate(path, written ? errno : writeError);
}

std::string BatchPath(host::Host& host)
{
    return host::ModuleDirectory(host) + std::string(kBatchFileName);
}

std::string WriteSystemBatch(host::Host& host, const std::vector<std::string>& lines)
{
    const std::string beside = BatchPath(host);
    try {
        WriteBatchFile(beside, lines);
        return beside;
    } catch (const host::Error&) {
        const std::string folder = host.stateDirectory();
        if (folder.empty())
            throw;
        const std::string fallback = host::Join(folder, kBatchFileName);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            FailCreate(fallback, error.value());
        WriteBatchFile(fallback, lines);
        return fallback;
    }
}

} // namespace cleanup
