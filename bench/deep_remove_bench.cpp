// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-deep-remove: "rd /s /q" of one deep chain of folders by the batch
// runner, against rm -rf of the same chain; the chain is made afresh before every
// run and only the removal is timed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"

namespace {

// Creates top, then depth folders named d nested below it. It steps down through descriptors with
// mkdirat and openat, so no path grows with the depth; at the default depth of 5000, a full path
// would be about 10000 characters long.
void MakeChain(const std::string& top, long depth)
{
    // Fails when top already exists, so a chain left over from an aborted run stops the benchmark
    // instead of being timed.
    if (::mkdir(top.c_str(), 0755) != 0)
        throw std::runtime_error("cannot create " + top);
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (long level = 0; level < depth && fd >= 0; ++level) {
        if (::mkdirat(fd, "d", 0755) != 0)
            throw std::runtime_error("cannot create level " + std::to_string(level));
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        // The parent's descriptor is closed before stepping down, so at most two are open at a
        // time, whatever the depth.
        fd = next;
    }
    if (fd < 0)
        throw std::runtime_error("cannot open the chain");
    ::close(fd);
}

// Runs `args` to its end; its wall time in ms.
double TimeProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Timing starts before fork, so process creation and program start-up count for both tools
    // alike.
    const double start = bench::NowMs();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    // The child exits with 127 only when execvp returns, which means the program could not be
    // started; the parent then throws on that status.
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // waitpid is retried until it succeeds, so an interrupted wait does not lose the child.
    while (::waitpid(child, &status, 0) < 0) { }
    const double elapsed = bench::NowMs() - start;
    // A signal or a nonzero exit fails the whole benchmark instead of yielding a time.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed with status " + std::to_string(status));
    return elapsed;
}

void CheckGone(const std::string& path)
{
    struct stat st
    {
    };
    // lstat does not follow links, so anything still at path, even a dangling link, counts as not
    // removed.
    if (::lstat(path.c_str(), &st) == 0)
        throw std::runtime_error(path + " was not removed");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const bench::Options options(
            argc, argv, {{"runs", "5"}, {"warmup", "0"}, {"depth", "5000"}, {"batch", "vantrel-batch"}});
        if (options.positional().size() != 1) {
            std::fputs("usage: vantrel-bench-deep-remove WORKDIR [--depth N] [--batch PROGRAM] [--runs N] "
                       "[--warmup N]\n",
                stderr);
            return 2;
        }
        const std::string work = options.positional()[0];
        const std::string chain = work + "/chain";
        const std::string batchFile = work + "/deep-remove.bat";
        // The work directory reaches this batch line through the environment variable set next,
        // which the child inherits.
        std::ofstream(batchFile, std::ios::binary) << "rd /s /q %VANTREL_BENCH_WORK%\\chain\r\n";
        ::setenv("VANTREL_BENCH_WORK", work.c_str(), 1);

        std::vector<double> batchTimes, rmTimes;
        // Warm-up runs are done in full but not kept: --warmup 2 --runs 5 makes seven runs and
        // keeps the last five.
        for (long run = 0; run < options.number("warmup") + options.number("runs"); ++run) {
            const bool kept = run >= options.number("warmup");
            MakeChain(chain, options.number("depth"));
            const double batch = TimeProgram({options.text("batch"), batchFile});
            CheckGone(chain);
            MakeChain(chain, options.number("depth"));
            const double rm = TimeProgram({"rm", "-rf", "--", chain});
            CheckGone(chain);
            if (kept) {
                batchTimes.push_back(batch);
                rmTimes.push_back(rm);
            }
        }
        ::unlink(batchFile.c_str());
        bench::Info("chain_depth", std::to_string(options.number("depth")));
        bench::Report("deep_rd_batch", bench::Summarise(batchTimes), "ms");
        bench::Report("deep_rm_rf", bench::Summarise(rmTimes), "ms");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-deep-remove: %s\n", e.what());
        return 1;
    }
}
