// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program to its end and captures its exit code and output as exact bytes.
#pragma once

#if defined(_WIN32)
#include "testsupport/windows/run_program.h"
#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/read_file.h"

extern char** environ;

namespace testsupport {

struct ProgramResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs argv[0] (searched in PATH) with the current environment, in `directory` when
// one is given.
inline ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& directory = {})
{
    char outName[] = "/tmp/vantrel-out-XXXXXX";
    char errName[] = "/tmp/vantrel-err-XXXXXX";
    // Only the copies on its standard streams reach the program.
    const int outFd = ::mkostemp(outName, O_CLOEXEC);
    const int errFd = ::mkostemp(errName, O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    ProgramResult result;
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = ReadWholeFile(outName);
    result.err = ReadWholeFile(errName);
    ::unlink(outName);
    ::unlink(errName);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + args.front());
    return result;
}

// The command prefix that runs a program as an unprivileged user (nobody) when the
// tests run as root, where every permission check would pass.
inline std::vector<std::string> AsUnprivilegedUser()
{
    if (::geteuid() != 0)
        return {};
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

} // namespace testsupport

#endif
