// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-delete: Delete All in the real window over many listed files, against
// a plain loop of unlink calls over the same paths; the files are made afresh before
// every run and only the pass or the loop is timed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>

#include "bench/bench_common.h"
#include "bench/window_harness.h"
#include "host/host.h"
#include "window/result_list_model.h"

namespace {

// Directory by directory, as a search lists them.
std::vector<std::string> Paths(const std::string& root, long files, long dirs)
{
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(files));
    // Ceiling division spreads the files over the directories in order, so only the last one can
    // hold fewer; for example, 10 files over 4 dirs gives 3 per directory: d0, d1 and d2 get 3
    // each and d3 gets 1.
    const long perDirectory = (files + dirs - 1) / dirs;
    for (long i = 0; i < files; ++i)
        paths.push_back(
            root + "/d" + std::to_string(i / perDirectory) + "/junk_" + std::to_string(i) + ".tmp");
    return paths;
}

// The list a search of `root` would give: each path with the directory it lies in.
std::vector<ResultListModel::Entry> Listed(const std::string& root, const std::vector<std::string>& paths)
{
    std::vector<ResultListModel::Entry> listed;
    listed.reserve(paths.size());
    std::string directory;
    host::FoundIn foundIn;
    for (const auto& path : paths) {
        // Paths come grouped by directory from Paths, so a directory tree is opened only when the
        // parent changes, not once per file.
        const std::string parent = path.substr(0, path.rfind('/'));
        if (parent != directory) {
            const auto tree = host::SystemHost().newDirectoryTree();
            if (!tree->openRoot(parent))
                throw std::runtime_error("cannot open " + parent);
            directory = parent;
            // Every entry from the same directory shares this value, which holds the opened
            // directory and the length of `root`.
            foundIn = {tree->currentDirectory(), static_cast<std::uint32_t>(root.size())};
        }
        listed.push_back({path, foundIn, false, {}, {}});
    }
    return listed;
}

// mkdir results are ignored, so directories left by an earlier run are reused, and O_TRUNC empties
// any file that still exists.
void MakeFiles(const std::string& root, long dirs, const std::vector<std::string>& paths)
{
    ::mkdir(root.c_str(), 0755);
    for (long d = 0; d < dirs; ++d)
        ::mkdir((root + "/d" + std::to_string(d)).c_str(), 0755);
    for (const auto& path : paths) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + path);
        ::close(fd);
    }
}

// lstat does not follow links, so a dangling symlink left at a path still counts as not deleted;
// the first such path throws.
void CheckGone(const std::vector<std::string>& paths)
{
    struct stat st
    {
    };
    for (const auto& path : paths) {
        if (::lstat(path.c_str(), &st) == 0)
            throw std::runtime_error(path + " was not deleted");
    }
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const bench::Options options(
            argc, argv, {{"runs", "7"}, {"warmup", "1"}, {"files", "100000"}, {"dirs", "4"}});
        if (options.positional().size() != 1) {
            std::fputs("usage: vantrel-bench-delete WORKDIR [--files N] [--dirs N] [--runs N] [--warmup N]\n",
                stderr);
            return 2;
        }
        const std::string root = options.positional()[0] + "/delete";
        // Clamped to at least 1 so the division in Paths never divides by zero.
        const long dirs = std::max(1L, options.number("dirs"));
        const std::vector<std::string> paths = Paths(root, options.number("files"), dirs);

        bench::WindowSession session(argc, argv);
        TFVantrel& window = session.window;
        bench::ShowAndSettle(window);

        std::vector<double> windowTimes, floorTimes;
        // Warm-up runs go through the same creation and checks as kept runs; only their times are
        // dropped.
        for (long run = 0; run < options.number("warmup") + options.number("runs"); ++run) {
            const bool kept = run >= options.number("warmup");

            MakeFiles(root, dirs, paths);
            window.results()->reset(Listed(root, paths));
            // Pending events are run before the clock starts, so work queued by the reset is not
            // counted in the timed click.
            bench::Drain();
            double start = bench::NowMs();
            // Only the click is timed; the size check right after relies on the whole pass having
            // finished before the click returns.
            QTest::mouseClick(window.suiButton1, Qt::LeftButton);
            double elapsed = bench::NowMs() - start;
            if (window.results()->size() != 0)
                throw std::runtime_error(
                    "Delete All left " + std::to_string(window.results()->size()) + " entries");
            CheckGone(paths);
            if (kept)
                windowTimes.push_back(elapsed);

            // The baseline gets the same freshly made files; unlink results are not checked, and
            // CheckGone is not run for this loop.
            MakeFiles(root, dirs, paths);
            start = bench::NowMs();
            for (const auto& path : paths)
                ::unlink(path.c_str());
            elapsed = bench::NowMs() - start;
            if (kept)
                floorTimes.push_back(elapsed);
        }
        // Cleanup is reached only when every run succeeded; an exception leaves the tree in place,
        // and rmdir failures are ignored.
        for (long d = 0; d < dirs; ++d)
            ::rmdir((root + "/d" + std::to_string(d)).c_str());
        ::rmdir(root.c_str());
        bench::Info("delete_files", std::to_string(paths.size()));
        bench::Report("delete_all_window", bench::Summarise(windowTimes), "ms");
        bench::Report("delete_unlink_floor", bench::Summarise(floorTimes), "ms");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-delete: %s\n", e.what());
        // Exit status 1 marks a failed run, kept apart from 2 for a usage error.
        return 1;
    }
}
