// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the system-junk batch: vantrel-batch (installed or beside the program), as a detached
// process with no terminal and no output, never awaited and never left a zombie; it leaves
// its report beside the batch.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/linux/batch_report.h"
#include "host/linux/install_layout.h"
#include "host/linux/linux_host.h"
#include "host/path.h"

namespace host::linux_host {

void LinuxHost::startBatch(const std::string& path)
{
    const std::string module = modulePath();
    if (module.empty())
        return;
    // Everything the children need is made before fork: after it only
    // async-signal-safe calls are allowed, the window having threads.
    const std::string program = CompanionProgram(module, "vantrel-batch");
    const std::string directory = DirectoryOf(path);
    std::string argument0 = program;
    std::string option = "--report";
    std::string report = BatchReportPath(path);
    std::string argument1 = path;
    char* const argv[] = {argument0.data(), option.data(), report.data(), argument1.data(), nullptr};
    // The report of an earlier run must not pass for this one's.
    ::unlink(report.c_str());

    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        ::setsid();
        // The grandchild runs the batch; its parent ends at once, so init adopts it.
        if (::fork() != 0)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            if (null > STDERR_FILENO)
                ::close(null);
        }
        ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0)
            ::_exit(127);
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
}

} // namespace host::linux_host
