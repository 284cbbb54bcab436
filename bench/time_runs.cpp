// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-time: runs one command, or several in turn, a few times after
// warm-up runs and reports each one's median, fastest and slowest wall time; with
// --self-report the program measures itself from the moment just before it was
// started; with --drop-caches the page cache is emptied before every run (root only).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"

namespace {

constexpr const char* kUsage
    = "usage: vantrel-bench-time NAME [--runs N] [--warmup N] [--stdout FILE] "
      "[--self-report yes] [--drop-caches yes] -- COMMAND... [--and NAME -- COMMAND...]...\n";

// One command to time, under its name.
struct Timed
{
    std::string name;
    std::vector<char*> command; // ends with a null pointer, for execvp
    std::vector<double> times;
};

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

// Writes what is cached to disk and empties the page cache, so that the next run
// reads from the disk.
void DropCaches()
{
    ::sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    if (!(control << "3\n" << std::flush))
        throw std::runtime_error("cannot drop the page cache (this needs root)");
}

// The commands after the options: "-- COMMAND..." for the first, named by `first`,
// then "--and NAME -- COMMAND..." for each further one; empty when malformed.
std::vector<Timed> ParseCommands(const std::string& first, int from, int argc, char** argv)
{
    std::vector<Timed> commands{{first, {}, {}}};
    for (int i = from; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--and") {
            commands.back().command.push_back(argv[i]);
            continue;
        }
        if (i + 2 >= argc || std::string(argv[i + 2]) != "--")
            return {};
        commands.push_back({argv[i + 1], {}, {}});
        i += 2;
    }
    for (auto& timed : commands) {
        if (timed.command.empty())
            return {};
        timed.command.push_back(nullptr);
    }
    return commands;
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
        const bench::Options options(split, argv,
            {{"runs", "7"}, {"warmup", "1"}, {"stdout", "/dev/null"}, {"self-report", "no"},
                {"drop-caches", "no"}});
        std::vector<Timed> commands = options.positional().size() == 1
            ? ParseCommands(options.positional()[0], split + 1, argc, argv)
            : std::vector<Timed>{};
        if (commands.empty()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const bool selfReport = options.text("self-report") == "yes";
        const bool dropCaches = options.text("drop-caches") == "yes";
        const std::string reportPath = "/tmp/vantrel-bench-report." + std::to_string(::getpid());
        // The commands take turns in every round, so that a machine getting busier or
        // quieter meanwhile weighs on each of them alike.
        const long rounds = options.number("warmup") + options.number("runs");
        for (long round = 0; round < rounds; ++round) {
            for (auto& timed : commands) {
                if (dropCaches)
                    DropCaches();
                const double ms
                    = RunOnce(timed.command.data(), options.text("stdout"), selfReport, reportPath);
                if (round >= options.number("warmup"))
                    timed.times.push_back(ms);
            }
        }
        ::unlink(reportPath.c_str());
        for (const auto& timed : commands)
            bench::Report(timed.name, bench::Summarise(timed.times), "ms");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-time: %s\n", e.what());
        return 1;
    }
}
