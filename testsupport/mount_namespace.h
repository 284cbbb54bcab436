// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a piece of a test in a child process with a mount namespace of its own, where
// it may bind-mount directories without changing the machine's mounts.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

namespace testsupport {

struct NamespaceRun
{
    bool available = false; // false: no mount namespace could be had, see whyNot
    std::string whyNot;
    std::string output; // what the body returned
};

// Bind-mounts `from` onto `to`; empty on success, else what went wrong.
inline std::string BindMount(const std::string& from, const std::string& to)
{
    if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0)
        return {};
    return "mount --bind " + from + " " + to + ": " + std::strerror(errno) + "\n";
}

// Runs `body` in a forked child that has unshared its mount namespace (propagation
// private, so nothing it mounts is seen outside, and its mounts go when it ends) and
// gives back the text the body returned. Not available without CAP_SYS_ADMIN.
inline NamespaceRun InPrivateMountNamespace(const std::function<std::string()>& body)
{
    constexpr int kUnavailable = 3;
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, std::string("pipe: ") + std::strerror(errno), {}};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int code = 0;
        std::string text;
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            text = std::string("no private mount namespace (needs root or CAP_SYS_ADMIN): ")
                + std::strerror(errno);
            code = kUnavailable;
        } else {
            try {
                text = body();
            } catch (const std::exception& e) {
                text = std::string("exception: ") + e.what();
                code = 1;
            }
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    NamespaceRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0)
        return {false, "fork failed", {}};
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailable)
        return {false, run.output, {}};
    run.available = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.output += "\n(child ended with status " + std::to_string(status) + ")";
    return run;
}

} // namespace testsupport
