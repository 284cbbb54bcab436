// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/linux/unique_fd.h"

namespace host::linux_host {
namespace {

// Attempts at an unused passing name before giving up with EEXIST.
constexpr int kMaxPassingNames = 100;

} // namespace

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // Interrupted before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes would loop forever, so it is reported as EIO.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int ReplaceWithNewFile(int folderFd, const std::string& name, std::string_view bytes, mode_t mode)
{
    // For name "state" and pid 4242 the passing names are ".state.4242.0", ".state.4242.1", and so
    // on; the pid keeps processes apart.
    const std::string stem = "." + name + "." + std::to_string(::getpid()) + ".";
    std::string passing;
    UniqueFd file;
    for (int n = 0; !file.valid(); ++n) {
        if (n == kMaxPassingNames)
            return EEXIST;
        passing = stem + std::to_string(n);
        file.reset(::openat(folderFd, passing.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        // Only a taken name moves on to the next number; any other error ends the attempt.
        if (!file.valid() && errno != EEXIST)
            return errno;
    }
    // The mode as asked, whatever the umask.
    int error = 0;
    // The data reaches the disk before the rename, so the name never points at an unwritten file.
    if (::fchmod(file.get(), mode) != 0 || !WriteAll(file.get(), bytes) || ::fdatasync(file.get()) != 0)
        error = errno;
    // release hands the descriptor over, so a failing close is reported and UniqueFd does not
    // close it again.
    if (::close(file.release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::renameat(folderFd, passing.c_str(), folderFd, name.c_str()) != 0)
        error = errno;
    // On any failure the passing file is removed and whatever stood at `name` stays untouched.
    if (error != 0)
        ::unlinkat(folderFd, passing.c_str(), 0);
    return error;
}

} // namespace host::linux_host
