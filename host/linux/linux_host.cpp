// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux host's factories and the program's own path.
#include "host/linux/linux_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "host/linux/install_layout.h"
#include "host/linux/listed_file_remover.h"
#include "host/linux/posix_directory_tree.h"

namespace host::linux_host {

std::unique_ptr<DirectoryTree> LinuxHost::newDirectoryTree()
{
    return std::make_unique<PosixDirectoryTree>();
}

std::unique_ptr<FileRemover> LinuxHost::newFileRemover()
{
    return std::make_unique<ListedFileRemover>();
}

std::string LinuxHost::modulePath()
{
    std::error_code error;
    const auto resolved = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : resolved.string();
}

std::string LinuxHost::directoryProblem(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return S_ISDIR(st.st_mode) ? std::string() : std::strerror(ENOTDIR);
}

std::string LinuxHost::programIconFile(const std::string& programPath)
{
    return ProgramIcon(programPath);
}

std::string LinuxHost::stateDirectory()
{
    return StateDirectory();
}

bool LinuxHost::runningAsAdministrator()
{
    return ::geteuid() == 0;
}

} // namespace host::linux_host
