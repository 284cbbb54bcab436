// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux host's factories and the program's own path.
#include "host/linux/linux_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <filesystem>

#include "host/linux/install_layout.h"
#include "host/linux/removal/listed_file_remover.h"
#include "host/linux/walk/posix_directory_tree.h"

namespace host::linux_host {

// VANTREL_READ_AHEAD=eager starts the walk's readers at once, =off never (for tests
// and benchmarks); otherwise they start when the disk proves slow.
std::unique_ptr<DirectoryTree> LinuxHost::newDirectoryTree()
{
    const char* setting = std::getenv("VANTREL_READ_AHEAD");
    const std::string_view choice = setting ? setting : "";
    using ReadAhead = PosixDirectoryTree::ReadAhead;
    const ReadAhead readAhead = choice == "eager" ? ReadAhead::Eager
        : choice == "off"                         ? ReadAhead::Off
                                                  : ReadAhead::WhenSlow;
    return std::make_unique<PosixDirectoryTree>(PosixDirectoryTree::MountCheck::Automatic, readAhead);
}

std::unique_ptr<FileRemover> LinuxHost::newFileRemover()
{
    return std::make_unique<ListedFileRemover>(RemovalProtections(packages_));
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
    // Root may run with another user's environment (sudo -E, su -m), whose HOME or
    // XDG_STATE_HOME would have root write wherever that user chooses.
    return ::geteuid() == 0 ? AccountStateDirectory() : StateDirectory();
}

bool LinuxHost::runningAsAdministrator()
{
    return ::geteuid() == 0;
}

} // namespace host::linux_host
