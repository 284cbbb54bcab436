// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a piece of a test in a child process as the unprivileged user nobody.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// Runs `body` in a child process as the unprivileged user "nobody" (as setpriv --reuid=65534
// --regid=65534 --clear-groups would start it); gives the child's exit code, 100 when the
// user could not be changed and -1 when the child did not exit normally.
inline int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Why an unprivileged child cannot be had here, or empty text when it can. Tests
// that need one skip with this reason.
inline const char* WhyNoUnprivilegedUser()
{
    return RunUnprivileged([] { return 0; }) == 0 ? "" : "this machine cannot switch to the user nobody";
}

} // namespace testsupport
