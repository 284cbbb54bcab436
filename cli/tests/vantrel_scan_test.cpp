// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-scan end to end over real temporary trees.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/host.h"
#include "host/path.h"
#include "search/junk_search.h"
#include "search/junk_types.h"
#include "search/tests/recording_sink.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/system_text.h"
#include "testsupport/temp_tree.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using testsupport::RunProgram;
using testsupport::TempTree;

// The program beside this one: every program lands in the same folder.
std::string ScanProgram()
{
#if defined(_WIN32)
    return host::ModuleDirectory(host::SystemHost()) + "vantrel-scan.exe";
#else
    return VANTREL_SCAN;
#endif
}

testsupport::ProgramResult Scan(std::vector<std::string> args, std::vector<std::string> prefix = {})
{
    prefix.push_back(ScanProgram());
    prefix.insert(prefix.end(), args.begin(), args.end());
    return RunProgram(prefix);
}

// Why a path cannot be walked, in the system's words: on Linux the C library's, on
// Windows the message of the system's error code.
#if defined(_WIN32)
std::string SystemMessage(DWORD error)
{
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text != nullptr ? text : "";
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}
const std::string kNotFound = SystemMessage(ERROR_FILE_NOT_FOUND);
const std::string kNotADirectory = SystemMessage(ERROR_DIRECTORY);
#else
const std::string kNotFound = "No such file or directory";
const std::string kNotADirectory = "Not a directory";
#endif

std::string Lines(const std::vector<std::string>& paths, char end = '\n')
{
    std::string out;
    for (const auto& p : paths)
        out += p + end;
    return out;
}

// What the search code lists for the same input, through the in-process sink.
std::vector<std::string> InProcess(
    const std::vector<std::string>& roots, std::string_view masks, const std::vector<bool>& ticks)
{
    searchtest::Patterns patterns(search::ActivePatterns(masks, ticks));
    searchtest::RecordingSink sink;
    testsupport::ScopedStopRequest stop;
    for (const auto& root : roots)
        search::WalkDirectory(host::SystemHost(), root, patterns, sink);
    return sink.paths;
}

TEST(VantrelScan, PrintsWhatTheSearchListsWithTheDefaultMasksAndTicks)
{
    TempTree tree;
    for (const char* name : {"a.tmp", "b.~doc", "Thumbs.db", "x.bak", "x.log", "chklist", "keep.txt",
             "setup.ex$", "0.nch", "sub/~lock", "sub/deeper/core.dmp", ".hid/skip.tmp"})
        tree.file(name);
    tree.hide(".hid");

    const auto result = Scan({tree.root()});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, Lines(InProcess({tree.root()}, search::kDefaultMasks, search::DefaultTicks())));
    // Default masks list a.tmp first, then the ticked rows list it again.
    EXPECT_EQ(result.out.find(tree.path("a.tmp") + "\n"), 0u);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 9);
}

TEST(VantrelScan, MasksTypesAndSeveralDirectoriesAppendInTurn)
{
    TempTree tree;
    tree.file("one/a.log");
    tree.file("one/b.tmp");
    tree.file("two/c.log");
    tree.file("two/ d.bak");

    EXPECT_EQ(Scan({"--masks", " *.log, *.bak ", "--types=", tree.path("one"), tree.path("two")}).out,
        Lines({tree.path("one/a.log"), tree.path("two/c.log"), tree.path("two/ d.bak")}));
    EXPECT_EQ(Scan({"--masks=", "--types", "1,14", tree.path("one")}).out,
        Lines({tree.path("one/a.log"), tree.path("one/b.tmp")}));
    EXPECT_EQ(Scan({"--masks", "", "--types", "", tree.path("one")}).out, "");
}

TEST(VantrelScan, PrintsExactBytesOfAwkwardNamesNulTerminatedWithDashZero)
{
    TempTree tree;
#if defined(_WIN32)
    // A line break is no part of a name on Windows.
    const std::vector<std::string> names = {"bad\xff\xfe.tmp", "semi;colon.tmp", "-dash.tmp", "sp ace.tmp"};
#else
    const std::vector<std::string> names = {"bad\xff\xfe.tmp", "new\nline.tmp", "-dash.tmp", "sp ace.tmp"};
#endif
    for (const auto& name : names)
        tree.file(name);
    std::vector<std::string> expected = InProcess({tree.root()}, "*.tmp", {});

    const auto result = Scan({"-0", "--types=", "--masks", "*.tmp", tree.root()});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, Lines(expected, '\0'));
    for (const auto& name : names)
        EXPECT_NE(result.out.find(tree.path(name) + '\0'), std::string::npos) << name;
}

TEST(VantrelScan, DirectoryNamesBeginningWithDashAfterDoubleDash)
{
    TempTree tree;
    tree.file("-odd/x.tmp");

    EXPECT_EQ(RunProgram({ScanProgram(), "--types=", "--", "-odd"}, tree.root()).out,
        host::Join("-odd", "x.tmp") + "\n");
    EXPECT_EQ(RunProgram({ScanProgram(), "--types=", "-odd"}, tree.root()).exitCode, 2);
}

// Arguments in, exit code and text out: help, version, the type list, every kind of
// wrong argument, folders that cannot be walked, --unique, --size, and output that
// cannot be written, small or large.
TEST(VantrelScan, CommandLineConventions)
{
    TempTree tree;
    tree.file("only/a.tmp", "abc");
    tree.file("plain");
#if !defined(_WIN32)
    // Enough output to fill more than one buffer, for the full device.
    const std::string longName(200, 'n');
    for (int i = 0; i < 3000; ++i)
        tree.file("many/" + longName + std::to_string(i) + ".tmp");
#endif
    const std::string& root = tree.root();
    const std::string a = tree.path("only/a.tmp");
    const std::string only = tree.path("only");
    const std::string missing = tree.path("missing");

    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> outHas; // each must appear in the output; none: no output
        std::string errHas; // must appear on standard error; empty: nothing there
        bool toFullDevice = false;
    };
    const std::string usage = "usage: vantrel-scan";
    const std::string full = "vantrel-scan: cannot write the output: No space left on device";
    const Case cases[] = {
        {{"--help"}, 0, {usage, "--list-types", "Exit status"}, ""},
        {{"--version"}, 0, {"vantrel-scan " VANTREL_VERSION "\n"}, ""},
        {{"--list-types"}, 0,
            {"1\t-\t*.log\n2\tx\t*.?\?$\n3\tx\t*.*~\n4\t-\t*.bak\n", "\n27\tx\t*.pec2bac\n"}, ""},
        {{}, 2, {}, "vantrel-scan: no DIR given (or --all)\n" + usage},
        {{"--all", root}, 2, {}, "vantrel-scan: --all: cannot be given with DIR " + root + "\n"},
        {{"--types", "0", root}, 2, {}, "vantrel-scan: --types: row 0 is not between 1 and 27\n"},
        {{"--types=99", root}, 2, {}, "vantrel-scan: --types: row 99 is not between 1 and 27\n"},
        {{"--types", "123456", root}, 2, {}, "vantrel-scan: --types: row 123456 is not between 1 and 27\n"},
        // Rows are numbers: leading zeros change nothing, only the value can be out of range.
        {{"--types", "00000000028", root}, 2, {},
            "vantrel-scan: --types: row 00000000028 is not between 1 and 27\n"},
        {{"--types", "0000", root}, 2, {}, "vantrel-scan: --types: row 0000 is not between 1 and 27\n"},
        {{"--types", "99999999999999999999999", root}, 2, {},
            "vantrel-scan: --types: row 99999999999999999999999 is not between 1 and 27\n"},
        {{"--types", "014,00000000000000000000014", "--masks=", only}, 0, {a + "\n"}, ""},
        {{"--types", "1,,2", root}, 2, {}, "vantrel-scan: --types: '' is not a row number\n"},
        {{"--types", "x", root}, 2, {}, "vantrel-scan: --types: 'x' is not a row number\n"},
        {{"--masks"}, 2, {}, "vantrel-scan: --masks: needs a value\n"},
        {{"--bogus", root}, 2, {}, "vantrel-scan: --bogus: unknown option\n" + usage},
        {{"--types=", missing, tree.path("plain"), root}, 1, {a + "\n"},
            "vantrel-scan: " + missing + ": " + kNotFound + "\nvantrel-scan: " + tree.path("plain") + ": "
                + kNotADirectory + "\n"},
        {{"--unique", "--types=14", "--masks=*.tmp", only}, 0, {a + "\n"}, ""},
        {{"--size", "--types=", "--masks", "a.*", root}, 0, {"3\t" + a + "\n"}, ""},
        {{"--size", "-0", "--types=", "--masks", "a.*", root}, 0, {std::string("3\t") + a + '\0'}, ""},
#if !defined(_WIN32)
        {{"--types=", "--masks", "a.tmp", root}, 1, {}, full, true},
        {{"--types=", root}, 1, {}, full, true},
        {{"--help"}, 1, {}, full, true},
#endif
    };
    for (const auto& c : cases) {
        std::vector<std::string> prefix;
        if (c.toFullDevice)
            prefix = {"sh", "-c", R"(exec "$0" "$@" > /dev/full)"};
        const auto result = Scan(c.args, prefix);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        if (c.outHas.empty()) {
            EXPECT_EQ(result.out, "") << label;
        }
        for (const auto& text : c.outHas)
            EXPECT_NE(result.out.find(text), std::string::npos) << label << " lacks " << text;
        if (c.errHas.empty()) {
            EXPECT_EQ(result.err, "") << label;
        } else {
            EXPECT_NE(result.err.find(c.errHas), std::string::npos) << label << "\n" << result.err;
        }
    }
    // The mask and the ticked row 14 both list a.tmp: twice, or once with --unique.
    EXPECT_EQ(Scan({"--types=14", "--masks=*.tmp", only}).out, a + "\n" + a + "\n");
    EXPECT_EQ(Scan({"--unique", "--types=14", "--masks=*.tmp", only}).out, a + "\n");
}

#if defined(_WIN32)
// Arguments come as the system gives them, in the ANSI code page, and paths go out in
// it; a name that the code page cannot hold is listed with "?" in place of what it
// lacks, as FindFirstFileA gives it.
TEST(VantrelScan, TakesArgumentsAndPrintsPathsInTheAnsiCodePage)
{
    TempTree tree;
    const auto accented = testsupport::SystemText("été.tmp");
    ASSERT_TRUE(accented) << "the code page holds no é";
    tree.file(*accented);
    const std::wstring chinese = testsupport::WideText(tree.path("")) + L"\u6587.tmp";
    const HANDLE file = CreateFileW(chinese.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    const bool heldByCodePage = testsupport::SystemText("文").has_value();

    EXPECT_EQ(Scan({"--types=", "--masks", *testsupport::SystemText("É*"), tree.root()}).out,
        tree.path(*accented) + "\n");
    const std::string all = Scan({"--types=", "--masks", "*.tmp", "--unique", tree.root()}).out;
    EXPECT_NE(all.find(tree.path(*accented) + "\n"), std::string::npos) << all;
    if (!heldByCodePage) {
        EXPECT_NE(all.find(tree.path("?.tmp") + "\n"), std::string::npos) << all;
    }
}

TEST(VantrelScan, AllDrivesAreTheReadyDrivesInLetterOrder)
{
    const auto drives = host::SystemHost().drives();
    ASSERT_FALSE(drives.empty());
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].root;
        ASSERT_EQ(root.size(), 3u) << root;
        EXPECT_EQ(root.substr(1), ":\\");
        EXPECT_EQ(host::SystemHost().directoryProblem(root), "") << root;
        if (i > 0) {
            EXPECT_LT(drives[i - 1].root, root);
        }
    }
}
#else
TEST(VantrelScan, UnreadableDirectoriesAreSkippedAndTheirSiblingsWalked)
{
    TempTree tree;
    tree.file("a/first.tmp");
    tree.file("locked/hidden-from-us.tmp");
    tree.file("z/last.tmp");
    ASSERT_EQ(::chmod(tree.path("locked").c_str(), 0), 0);

    const auto result
        = Scan({"--types=", "--masks", "*.tmp", tree.root()}, testsupport::AsUnprivilegedUser());

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("/a/first.tmp\n"), std::string::npos);
    EXPECT_NE(result.out.find("/z/last.tmp\n"), std::string::npos);
    EXPECT_EQ(result.out.find("hidden-from-us"), std::string::npos);
}

TEST(VantrelScan, MountPointsBelowTheRootAreNotEntered)
{
    TempTree tree;
    tree.file("before.tmp");
    tree.dir("mnt");
    // A private mount namespace keeps the test's mount away from the rest of the system.
    const std::vector<std::string> unshare = ::geteuid() == 0 ? std::vector<std::string>{"unshare", "-m"}
                                                              : std::vector<std::string>{"unshare", "-rm"};
    std::vector<std::string> args = unshare;
    const std::string script = "mount -t tmpfs none \"$1/mnt\" && touch \"$1/mnt/inside.tmp\" && exec \"$2\" "
                               "--types= --masks '*.tmp' \"$1\" \"$1/mnt\"";
    args.insert(args.end(), {"sh", "-c", script, "sh", tree.root(), VANTREL_SCAN});

    const auto result = RunProgram(args);
    if (result.exitCode != 0 && result.err.find("unshare") != std::string::npos)
        GTEST_SKIP() << "no private mount namespace here: " << result.err;

    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Walking the parent skips the mount; walking the mount itself lists it.
    EXPECT_EQ(result.out, Lines({tree.path("before.tmp"), tree.path("mnt/inside.tmp")}));
}

std::ptrdiff_t Count(const std::string& text, char c)
{
    return std::count(text.begin(), text.end(), c);
}

// With few files to open, a tree deeper than that is listed whole, with the walk's readers and
// without; a limit so low that the walk cannot go deeper ends in exit status 1 and a message.
TEST(VantrelScan, ALowLimitOfOpenFilesListsEverythingOrSaysTheListIsIncomplete)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime takes descriptors of its own, so a limit of a few is no test";
#endif
    TempTree tree;
    testsupport::MakeChain(tree.root(), 300, 3);
    const std::vector<std::string> args{"--types=", "--masks", "*.tmp", tree.root()};
    const auto whole = Scan(args);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_EQ(Count(whole.out, '\n'), 100);
    for (const char* readAhead : {"off", "eager"}) {
        testsupport::ScopedEnvironment environment;
        environment.set("VANTREL_READ_AHEAD", readAhead);
        // At 5: the standard streams, the root and its first folder, no more; descriptors
        // the test's runner left open are closed first, so that they take none of them.
        for (const char* limit : {"64", "5"}) {
            const auto result = Scan(args,
                {"sh", "-c", R"(exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && ulimit -n "$0" && exec "$@")",
                    limit});
            const std::string context = std::string("limit ") + limit + ", readers " + readAhead;
            if (std::string(limit) == "64") {
                EXPECT_EQ(result.exitCode, 0) << context << ": " << result.err;
                EXPECT_TRUE(result.out == whole.out)
                    << context << ": " << Count(result.out, '\n') << " paths";
                EXPECT_EQ(result.err, "") << context;
                continue;
            }
            EXPECT_EQ(result.exitCode, 1) << context;
            EXPECT_TRUE(result.out == tree.path("d/junk.tmp\n"))
                << context << ": " << Count(result.out, '\n') << " paths";
            EXPECT_EQ(result.err,
                "vantrel-scan: incomplete: folders were left out because too many files were open\n")
                << context;
        }
    }
}

TEST(VantrelScan, AllDrivesWalksFromTheRootFirst)
{
    auto drives = host::SystemHost().drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root, "/");
    for (const auto& drive : drives) {
        struct stat st
        {
        };
        EXPECT_EQ(::stat(drive.root.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << drive.root;
    }
}

#endif

} // namespace
