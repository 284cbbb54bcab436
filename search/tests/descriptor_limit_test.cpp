// SPDX-License-Identifier: GPL-3.0-or-later
// The walk under a low limit of open files: a tree deeper than the limit allows to keep
// open is listed whole, with the tree's readers and without, and a walk that truly
// cannot go on says that it is incomplete.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"
#include "search/junk_search.h"
#include "search/tests/recording_sink.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/temp_tree.h"

namespace {

using searchtest::Patterns;
using searchtest::RecordingSink;
using testsupport::TempTree;

// The limit that leaves the process exactly `free` descriptors to open.
rlim_t LimitLeaving(int free)
{
    rlim_t limit = 0;
    for (int found = 0; found < free; ++limit) {
        if (::fcntl(static_cast<int>(limit), F_GETFD) < 0)
            ++found;
    }
    return limit;
}

// Runs `body` in a forked child whose limit of open files `limit` gives (computed there),
// and gives back the text it returned.
std::string WithFileLimit(const std::function<rlim_t()>& limit, const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        rlimit lowered{};
        ::getrlimit(RLIMIT_NOFILE, &lowered);
        lowered.rlim_cur = limit();
        std::string text = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0 ? body() : "setrlimit failed";
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "\n(the child did not end normally)";
    return text;
}

// What a walk reports, one line each: every listed path, then whether it was complete.
std::string Walk(const std::string& root, bool sizesLater)
{
    RecordingSink sink;
    sink.sized = sizesLater;
    sink.sizesLater = sizesLater;
    Patterns patterns({"*.tmp"});
    search::WalkDirectory(host::SystemHost(), root, patterns, sink);
    std::string text;
    for (const auto& path : sink.paths)
        text += path + "\n";
    return text + (sink.incompleteWalks == 0 ? "complete\n" : "incomplete\n");
}

// What a walk's report holds, in few words: deep paths are too long to print.
std::string Summary(const std::string& report)
{
    const auto lines = std::count(report.begin(), report.end(), '\n');
    const auto last = report.rfind('\n', report.size() - 2);
    return std::to_string(lines - 1) + " paths, " + report.substr(last + 1);
}

struct LimitCase
{
    const char* name;
    const char* readAhead; // VANTREL_READ_AHEAD
    bool sizesLater; // sizes read on the tree's own thread, as the window asks
};

void PrintTo(const LimitCase& limitCase, std::ostream* out)
{
    *out << limitCase.name;
}

class WalkUnderFileLimit : public ::testing::TestWithParam<LimitCase>
{
protected:
    void SetUp() override
    {
        environment.set("VANTREL_READ_AHEAD", GetParam().readAhead);
        testsupport::MakeChain(tree.root(), kDepth, 3);
        whole = Walk(tree.root(), GetParam().sizesLater);
    }

    static constexpr int kDepth = 300;
    testsupport::ScopedStopRequest stop;
    TempTree tree;
    testsupport::ScopedEnvironment environment;
    std::string whole; // the walk without a limit
};

TEST_P(WalkUnderFileLimit, ATreeDeeperThanTheLimitAllowsToKeepOpenIsListedWhole)
{
    ASSERT_EQ(Summary(whole), std::to_string(kDepth / 3) + " paths, complete\n");

    const std::string limited
        = WithFileLimit([] { return 64; }, [&] { return Walk(tree.root(), GetParam().sizesLater); });

    EXPECT_TRUE(limited == whole) << Summary(limited);
}

TEST_P(WalkUnderFileLimit, AWalkThatCannotGoDeeperListsWhatItReachedAndSaysItIsIncomplete)
{
    // The root and its first folder: the second can no longer be opened.
    const std::string limited = WithFileLimit(
        [] { return LimitLeaving(2); }, [&] { return Walk(tree.root(), GetParam().sizesLater); });

    EXPECT_TRUE(limited == tree.root() + "/d/junk.tmp\nincomplete\n") << Summary(limited);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkUnderFileLimit,
    ::testing::Values(LimitCase{"WalkAlone", "off", false}, LimitCase{"WithReaders", "eager", false},
        LimitCase{"WithReadersAndSizesLater", "eager", true}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

} // namespace

#endif
