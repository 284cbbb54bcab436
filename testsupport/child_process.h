// SPDX-License-Identifier: GPL-3.0-or-later
// Processes a test runs alongside itself: programs it may stop at any moment, and pieces of the
// test that run in a forked child so that a hang fails the test instead of stopping it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// A program started with the current environment; its standard input is `input` (open
// once the constructor returns), its standard output a pipe the test reads, its standard
// error the test's own. Killed and reaped on destruction when still running.
class ChildProcess
{
public:
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& input = "/dev/null")
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
        if (spawned != 0) {
            ::close(out_);
            throw std::runtime_error("cannot start " + args.front());
        }
    }
    ~ChildProcess()
    {
        if (running_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the next byte the program writes; false when it closed its output instead.
    bool awaitOutput()
    {
        char byte = 0;
        ssize_t got = 0;
        do
            got = ::read(out_, &byte, 1);
        while (got < 0 && errno == EINTR);
        return got == 1;
    }

    void kill(int signal) { ::kill(pid_, signal); }
    pid_t pid() const { return pid_; }

    // The exit code, or 128 + the signal that ended the program.
    int wait()
    {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) { }
        running_ = false;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool running_ = true;
};

// Runs `body` in a forked child that SIGALRM ends after `limitSeconds`; gives the child's exit
// code, or -1 when it did not exit normally (a hang ended by the alarm, a crash).
inline int RunInChild(const std::function<int()>& body, unsigned limitSeconds)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        ::alarm(limitSeconds);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
