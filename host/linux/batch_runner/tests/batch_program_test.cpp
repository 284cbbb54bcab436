// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-batch as a program: run to its end, and started the way the window starts it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "cleanup/system_batch.h"
#include "host/linux/batch_runner/tests/batch_tree.h"
#include "host/linux/linux_host.h"
#include "host/path.h"
#include "testsupport/run_program.h"

namespace {

using batchtest::Isolate;
using batchtest::WindowsTree;
using batchtest::Without;
using testsupport::RunProgram;
using testsupport::TempTree;

std::string WriteRealBatch(const TempTree& tree)
{
    const std::string path = tree.path("Del.bat");
    cleanup::WriteBatchFile(path, {cleanup::kBatchLines.begin(), cleanup::kBatchLines.end()});
    return path;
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

    for (const std::vector<std::string>& args : {std::vector<std::string>{VANTREL_BATCH, "--help"},
             {VANTREL_BATCH, "-x", batch}, {VANTREL_BATCH, batch, batch}, {VANTREL_BATCH, batch, "--"}}) {
        const auto result = RunProgram(args);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "usage: vantrel-batch BATCHFILE\n");
    }
    EXPECT_EQ(windows.listing(), before);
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

} // namespace
