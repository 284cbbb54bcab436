// Writing the system-junk batch beside the program.
#include "cleanup/system_batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    return host::DirectoryOf(host.modulePath()) + std::string(kBatchFileName);
}

} // namespace cleanup
