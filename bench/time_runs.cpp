// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-time: runs a command a few times after warm-up runs and reports the
// median, fastest and slowest wall time; with --self-report the program measures
// itself from the moment just before it was started.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"

namespace {

constexpr const char* kUsage = "usage: vantrel-bench-time NAME [--runs N] [--warmup N] [--stdout FILE] "
                               "[--self-report yes] -- COMMAND...\n";

// Runs the command once; its wall time in ms, or the time it reported itself.
double RunOnce(char** command, const std::string& stdoutPath, bool selfReport, const std::string& reportPath)
{
    if (selfReport)
        ::unlink(reportPath.c_str());
    const double start = bench::NowMs();
    // The child learns when it was started, on the same clock.
    ::setenv("VANTREL_BENCH_T0_MS", std::to_string(start).c_str(), 1);
    ::setenv("VANTREL_BENCH_REPORT", reportPath.c_str(), 1);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0)
            ::_exit(126);
        ::execvp(command[0], command);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) { }
    const double elapsed = bench::NowMs() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(command[0]) + " failed with status " + std::to_string(status));
    if (!selfReport)
        return elapsed;
    std::ifstream report(reportPath);
    double reported = -1;
    if (!(report >> reported) || reported < 0)
        throw std::runtime_error(std::string(command[0]) + " reported no time");
    return reported;
}

} // namespace

int main(int argc, char** argv)
{
    int split = 1;
    while (split < argc && std::string(argv[split]) != "--")
        ++split;
    if (split >= argc - 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const bench::Options options(
            split, argv, {{"runs", "7"}, {"warmup", "1"}, {"stdout", "/dev/null"}, {"self-report", "no"}});
        if (options.positional().size() != 1) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const bool selfReport = options.text("self-report") == "yes";
        const std::string reportPath = "/tmp/vantrel-bench-report." + std::to_string(::getpid());
        char** command = argv + split + 1;
        for (long i = 0; i < options.number("warmup"); ++i)
            RunOnce(command, options.text("stdout"), selfReport, reportPath);
        std::vector<double> times;
        for (long i = 0; i < options.number("runs"); ++i)
            times.push_back(RunOnce(command, options.text("stdout"), selfReport, reportPath));
        ::unlink(reportPath.c_str());
        bench::Report(options.positional()[0], bench::Summarise(times), "ms");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-time: %s\n", e.what());
        return 1;
    }
}
