// SPDX-License-Identifier: GPL-3.0-or-later
// The real Del.bat under Wine's own cmd and under vantrel-batch, each on a copy of the
// same Windows layout: both must leave the same entries behind, but for the differences
// named below. Skips without wine64.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "cleanup/system_batch.h"
#include "host/linux/batch_runner/tests/batch_tree.h"
#include "testsupport/run_program.h"

namespace {

using batchtest::WindowsTree;
using testsupport::RunProgram;
using testsupport::TempTree;

// Wine in a prefix of its own below `home`, made on first use: its drives are its own
// C: and the folders given to `mapDrive` only. Z: (the whole Linux file system) is taken
// away before any batch runs, so nothing outside the test's folders is within reach.
class ThrowawayWine
{
public:
    explicit ThrowawayWine(const TempTree& home)
        : directory_(home.path("wine"))
    {
        environment_.set("VANTREL_WINE_DIR", directory_);
    }
    ~ThrowawayWine()
    {
        // A prefix that cannot be stopped is left to its own end: a destructor does not throw.
        try {
            run({"--stop"});
        } catch (...) {
        }
    }
    ThrowawayWine(const ThrowawayWine&) = delete;
    ThrowawayWine& operator=(const ThrowawayWine&) = delete;

    // Boots the prefix; false (with the reason in `why`) when Wine does not start.
    bool boot(std::string& why)
    {
        const auto result = run({"cmd", "/c", "exit"});
        if (result.exitCode != 0) {
            why = "wine64 does not start here: " + result.err;
            return false;
        }
        const std::string devices = directory_ + "/prefix/dosdevices/";
        if (::unlink((devices + "z:").c_str()) != 0 && errno != ENOENT) {
            why = "cannot take Z: away from the prefix";
            return false;
        }
        return true;
    }
    void mapDrive(char letter, const std::string& folder)
    {
        const std::string device = directory_ + "/prefix/dosdevices/" + letter + ":";
        ASSERT_EQ(::symlink(folder.c_str(), device.c_str()), 0) << device;
    }
    testsupport::ProgramResult run(std::vector<std::string> args, const std::string& directory = {})
    {
        args.insert(args.begin(), WINE_RUN);
        return RunProgram(args, directory);
    }

private:
    std::string directory_;
    testsupport::ScopedEnvironment environment_;
};

// What Wine's cmd removes and vantrel-batch leaves, and why.
struct OnlyCmdRemoves
{
    const char* entry;
    const char* why;
};
constexpr OnlyCmdRemoves kOnlyCmdRemoves[] = {
    // cmd matches a mask against the short name as well (A~1.TMP for a.tmpx), as Windows
    // does where a volume keeps short names; vantrel-batch matches long names only.
    {"c/a.tmpx", "short name"},
    // Wine's del ignores the hidden attribute; Windows' own del leaves hidden files
    // without /a, and so does vantrel-batch.
    {"c/.hidden.tmp", "hidden"},
    {"c/.hiddendir/.e.tmp", "hidden"},
    {"c/Recycled/.hid", "hidden"},
};

TEST(WineCmd, RemovesWhatVantrelBatchRemovesFromTheSameTree)
{
    if (::access(WINE64, X_OK) != 0)
        GTEST_SKIP() << WINE64 << " is not installed (Debian package wine64)";
    TempTree scratch;
    ThrowawayWine wine(scratch);
    std::string why;
    if (!wine.boot(why))
        GTEST_SKIP() << why;

    const std::vector<std::string> lines{cleanup::kBatchLines.begin(), cleanup::kBatchLines.end()};
    WindowsTree underCmd;
    WindowsTree underRunner;
    const auto before = underCmd.listing();
    ASSERT_EQ(underRunner.listing(), before);

    // cmd: the tree is T:, the batch and the variables it names are on S:.
    wine.mapDrive('t', underCmd.tree.root());
    wine.mapDrive('s', scratch.root());
    scratch.file("Del.bat", cleanup::BatchText(lines));
    scratch.file("run.bat",
        cleanup::BatchText({"@set SYSTEMDRIVE=T:\\c", "@set windir=T:\\c\\windows",
            R"(@set UserProfile=T:\c\users\me)", R"(@call S:\Del.bat)"}));
    const auto cmd = wine.run({"cmd", "/c", "S:\\run.bat"}, scratch.root());
    ASSERT_EQ(cmd.exitCode, 0) << cmd.out << cmd.err;

    // vantrel-batch: the same variables, as Linux paths.
    testsupport::ScopedEnvironment environment;
    batchtest::Isolate(environment, underRunner.environment(), scratch.dir("home"));
    const std::string runnerBatch = scratch.file("runner/Del.bat", cleanup::BatchText(lines));
    const auto runner = RunProgram({VANTREL_BATCH, runnerBatch});
    ASSERT_EQ(runner.exitCode, 0) << runner.err;

    const auto cmdLeft = underCmd.listing();
    const auto runnerLeft = underRunner.listing();
    EXPECT_NE(cmdLeft, before);
    std::vector<std::string> differences;
    for (const auto& only : kOnlyCmdRemoves) {
        EXPECT_TRUE(runnerLeft.contains(only.entry) && !cmdLeft.contains(only.entry))
            << only.entry << ": " << only.why;
        differences.emplace_back(only.entry);
    }
    EXPECT_EQ(batchtest::Without(runnerLeft, differences), cmdLeft);
}

} // namespace
