// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-batch as a program: run to its end, and started the way the window starts it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "cleanup/system_batch.h"
#include "host/linux/batch_runner/tests/batch_tree.h"
#include "host/linux/linux_host.h"
#include "host/path.h"
#include "testsupport/read_file.h"
#include "testsupport/run_program.h"
#include "testsupport/unprivileged.h"

namespace {

using batchtest::Isolate;
using batchtest::Listing;
using batchtest::WindowsTree;
using batchtest::Without;
using testsupport::ReadWholeFile;
using testsupport::RunProgram;
using testsupport::TempTree;

std::string WriteRealBatch(const TempTree& tree)
{
    return tree.file(
        "Del.bat", cleanup::BatchText({cleanup::kBatchLines.begin(), cleanup::kBatchLines.end()}));
}

std::set<std::string> Cleaned(const WindowsTree& windows)
{
    auto expected = Without(windows.listing(), WindowsTree::Junk());
    expected.insert("c/windows/temp/");
    return expected;
}

// A Windows layout, a scratch folder holding the real Del.bat, and an environment
// that points at nothing else; each test says which variables it sees.
class BatchProgram : public ::testing::Test
{
protected:
    void isolate(const std::vector<std::string>& variables)
    {
        Isolate(environment, variables, scratch.root());
    }

    WindowsTree windows;
    TempTree scratch;
    const std::string batch = WriteRealBatch(scratch);
    testsupport::ScopedEnvironment environment;
};

TEST_F(BatchProgram, RunsTheBatchFileSilentlyAndEndsWithZero)
{
    isolate(windows.environment());
    const auto expected = Cleaned(windows);

    const auto result = RunProgram({VANTREL_BATCH, batch});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(windows.listing(), expected);
}

TEST_F(BatchProgram, WithoutVariablesOrAFileItTouchesNothingAndStillEndsWithZero)
{
    isolate({}); // HOME has no .wine
    const auto before = windows.listing();

    for (const std::vector<std::string>& args : {std::vector<std::string>{VANTREL_BATCH, batch},
             {VANTREL_BATCH, scratch.path("missing.bat")}, {VANTREL_BATCH}}) {
        const auto result = RunProgram(args);
        EXPECT_EQ(result.exitCode, 0) << args.size();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(windows.listing(), before);
}

TEST_F(BatchProgram, ArgumentsItDoesNotKnowAreRefusedBeforeAnythingRuns)
{
    isolate(windows.environment());
    const auto before = windows.listing();

    for (const std::vector<std::string>& args :
        {std::vector<std::string>{VANTREL_BATCH, "--help"}, {VANTREL_BATCH, "-x", batch},
            {VANTREL_BATCH, batch, batch}, {VANTREL_BATCH, batch, "--"}, {VANTREL_BATCH, "--dry-run"},
            {VANTREL_BATCH, "--dry-run", "--report", batch}, {VANTREL_BATCH, "--report", batch},
            {VANTREL_BATCH, "--report", "-x", batch}, {VANTREL_BATCH, batch, "--dry-run"}}) {
        const auto result = RunProgram(args);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "usage: vantrel-batch [--report REPORTFILE | --dry-run] BATCHFILE\n");
    }
    EXPECT_EQ(windows.listing(), before);
}

// Everything below c/ that the fixture's batch removes, as full paths.
std::set<std::string> RemovedFiles(const WindowsTree& windows)
{
    std::set<std::string> files;
    for (const auto& entry : WindowsTree::Junk())
        if (!entry.ends_with("/"))
            files.insert(windows.tree.path(entry));
    return files;
}

std::set<std::string> NulSeparated(std::string_view text)
{
    std::set<std::string> paths;
    while (!text.empty()) {
        const auto end = text.find('\0');
        paths.emplace(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return paths;
}

TEST_F(BatchProgram, ADryRunPrintsEachFileARunRemovesAndRemovesNothing)
{
    isolate(windows.environment());
    const auto before = windows.listing();

    const auto result = RunProgram({VANTREL_BATCH, "--dry-run", batch});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.ends_with(std::string(1, '\0')));
    EXPECT_EQ(NulSeparated(result.out), RemovedFiles(windows));
    EXPECT_EQ(windows.listing(), before);

    isolate({}); // HOME has no .wine
    const auto none = RunProgram({VANTREL_BATCH, "--dry-run", batch});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(windows.listing(), before);
}

TEST_F(BatchProgram, AReportSaysWhatTheRunRemovedOrThatItFoundNoWindowsFolders)
{
    windows.tree.file("c/big.log", std::string(700, 'x'));
    const std::string report = scratch.path("Del.bat.report");
    isolate({});
    EXPECT_EQ(RunProgram({VANTREL_BATCH, "--report", report, batch}).exitCode, 0);
    EXPECT_EQ(ReadWholeFile(report), "folders=0\nfiles=0\nbytes=0\n");

    isolate(windows.environment());
    const auto result = RunProgram({VANTREL_BATCH, "--report", report, batch});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.err, "");
    // The fixture's own junk holds one byte a file.
    const std::size_t junk = RemovedFiles(windows).size();
    EXPECT_EQ(ReadWholeFile(report),
        "folders=1\nfiles=" + std::to_string(junk + 1) + "\nbytes=" + std::to_string(700 + junk) + "\n");
    EXPECT_EQ(Listing(scratch.root()), (std::set<std::string>{"Del.bat", "Del.bat.report"}));
}

TEST_F(BatchProgram, NeverEntersAnotherFileSystem)
{
    isolate(windows.environment());
    const std::string mounted = windows.tree.dir("c/mounted");
    const std::string temp = windows.tree.path("c/windows/Temp");

    // In a mount namespace of its own: a volume below the system drive (del /s) and
    // one in the place of the temp folder (rd /s); what is left on them is listed
    // before the namespace, and the volumes with it, go away.
    const auto result = RunProgram({"unshare", "--mount", "--propagation", "private", "sh", "-c",
        R"(mount -t tmpfs none "$1" && mount -t tmpfs none "$2" || exit 99
            touch "$1/a.tmp" "$2/t.tmp" && "$3" "$4" && ls -A "$1" "$2")",
        "sh", mounted, temp, VANTREL_BATCH, batch});
    if (result.exitCode == 99 || result.err.find("Operation not permitted") != std::string::npos)
        GTEST_SKIP() << "no mount namespace here: " << result.err;

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, mounted + ":\na.tmp\n\n" + temp + ":\nt.tmp\n");
}

// What the runner must not take for the batch the window wrote, though it holds the
// real lines: it leaves the tree as it was and still ends with 0, silently.
TEST_F(BatchProgram, RunsOnlyARegularFileOfItsOwnUserThatNoOneElseCanWrite)
{
    isolate(windows.environment());
    const auto before = windows.listing();
    const std::string text = ReadWholeFile(batch);

    struct Case
    {
        const char* what;
        std::function<std::string()> make; // gives the path to run
    };
    const Case cases[] = {
        {"a link to the real batch", [&] { return scratch.symlink(batch, "link.bat"); }},
        {"a second name of the real batch",
            [&] {
                const std::string path = scratch.path("second.bat");
                return ::link(batch.c_str(), path.c_str()) == 0 ? path : std::string();
            }},
        {"a file its group may write to",
            [&] {
                const std::string path = scratch.file("group.bat", text);
                return ::chmod(path.c_str(), 0664) == 0 ? path : std::string();
            }},
        {"a file anyone may write to",
            [&] {
                const std::string path = scratch.file("others.bat", text);
                return ::chmod(path.c_str(), 0646) == 0 ? path : std::string();
            }},
    };
    for (const auto& c : cases) {
        const std::string path = c.make();
        ASSERT_FALSE(path.empty()) << c.what;

        const auto result = RunProgram({VANTREL_BATCH, path});

        EXPECT_EQ(result.exitCode, 0) << c.what;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(windows.listing(), before) << c.what;
    }
}

TEST_F(BatchProgram, AFifoAtTheBatchsNameIsNeitherWaitedOnNorRun)
{
    isolate(windows.environment());
    const auto before = windows.listing();
    const std::string text = ReadWholeFile(batch);
    const std::string fifo = scratch.path("fifo.bat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer that hands the real lines to whoever opens the FIFO for reading.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ::_exit(
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }

    const auto result = RunProgram({VANTREL_BATCH, fifo});

    // Lets the writer through when the runner did not, so that it ends.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ::waitpid(writer, nullptr, 0);
    if (reader >= 0)
        ::close(reader);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(windows.listing(), before);
}

// The lines another user (nobody, a real second user) put at the batch's name, in his own
// folder: root's runner does not run them.
TEST_F(BatchProgram, RootDoesNotRunABatchAnotherUserWrote)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, with the user nobody as the other user";
    if (const char* why = testsupport::WhyNoUnprivilegedUser(); *why != '\0')
        GTEST_SKIP() << why;
    isolate(windows.environment());
    const auto before = windows.listing();
    const std::string text = ReadWholeFile(batch);
    const std::string theirs = scratch.dir("theirs");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    const std::string path = theirs + "/Del.bat";
    ASSERT_EQ(testsupport::RunUnprivileged([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
    }),
        0);

    const auto result = RunProgram({VANTREL_BATCH, path});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(windows.listing(), before);
}

// The Linux host as installed beside vantrel-batch.
class InstalledHost : public host::linux_host::LinuxHost
{
public:
    std::string modulePath() override { return host::DirectoryOf(VANTREL_BATCH) + "vantrel"; }
};

TEST_F(BatchProgram, StartBatchStartsTheRunnerDetachedAndLeavesNoChild)
{
    isolate(windows.environment());
    const auto expected = Cleaned(windows);
    InstalledHost host;

    host.startBatch(batch);

    // The intermediate child is already reaped; the runner belongs to init.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // The last line empties the recent items; then the runner ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (windows.listing().contains("c/users/me/Recent/sub/r2.lnk")
        && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(windows.listing(), expected);
}

TEST_F(BatchProgram, TheHostReadsTheRunsReportAndPreviewsWhatARunRemoves)
{
    windows.tree.file("c/big.log", std::string(700, 'x'));
    isolate(windows.environment());
    InstalledHost host;
    ASSERT_TRUE(host.batchReports());
    scratch.file("Del.bat.report", "folders=1\nfiles=9\nbytes=9\n");
    ASSERT_TRUE(host.batchReport(batch));
    auto cleaned = Cleaned(windows);
    cleaned.erase("c/big.log");

    const host::BatchPreview preview = host.previewBatch(batch);

    EXPECT_TRUE(preview.foldersFound);
    std::set<std::string> previewed;
    for (const auto& file : preview.files) {
        previewed.insert(file.path);
        EXPECT_EQ(file.foundIn.rootLength, host::DirectoryOf(file.path).size() - 1) << file.path;
        EXPECT_TRUE(file.foundIn.directory.known()) << file.path;
        EXPECT_TRUE(file.size.known) << file.path;
        EXPECT_EQ(file.size.bytes, file.path.ends_with("big.log") ? 700u : 1u) << file.path;
    }
    auto expected = RemovedFiles(windows);
    expected.insert(windows.tree.path("c/big.log"));
    EXPECT_EQ(previewed, expected);

    host.startBatch(batch);

    // A report left by an earlier run is gone at once; this run's comes when it ends.
    std::optional<host::BatchReport> got = host.batchReport(batch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!got && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        got = host.batchReport(batch);
    }
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->foldersFound);
    EXPECT_EQ(got->files, expected.size());
    EXPECT_EQ(got->bytes, 700u + expected.size() - 1);
    EXPECT_EQ(windows.listing(), cleaned);
}

} // namespace
