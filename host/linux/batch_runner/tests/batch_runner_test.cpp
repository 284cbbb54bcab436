// SPDX-License-Identifier: GPL-3.0-or-later
// The batch runner in-process: how lines are read, what each command removes, and
// the safe forms that keep it inside the Windows tree it is pointed at.
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cleanup/system_batch.h"
#include "host/linux/batch_runner/batch_line.h"
#include "host/linux/batch_runner/batch_runner.h"
#include "host/linux/batch_runner/tests/batch_tree.h"
#include "testsupport/mount_namespace.h"

namespace {

using batchtest::Listing;
using batchtest::WindowsTree;
using batchtest::Without;
using cleanup::batch::BatchVariables;
using testsupport::TempTree;

// The batch as the window writes it, each line ended by CR LF.
std::string RealBatchText()
{
    std::string text;
    for (const auto line : cleanup::kBatchLines)
        text.append(line).append("\r\n");
    return text;
}

// The parsed line as text: arguments in brackets, options marked with "*",
// commands joined by " & "; "not run" when the line would not run.
std::string Parsed(std::string_view line, const BatchVariables& variables)
{
    // A null result means the whole line is refused; an empty vector means a line with no
    // commands, printed as "".
    const auto commands = cleanup::batch::ParseLine(line, variables);
    if (!commands)
        return "not run";
    std::string out;
    for (const auto& command : *commands) {
        if (!out.empty())
            out += " & ";
        for (const auto& argument : command)
            out += "[" + argument.text + "]" + (argument.option ? "*" : "");
    }
    return out;
}

TEST(BatchLine, SplitsBeforeExpandingSoThatValuesStayOneArgument)
{
    BatchVariables variables;
    variables.set("Spaced", "/a dir/with & amp");
    variables.set("slashed", "/s");
    variables.set("windir", "/w");

    struct Case
    {
        const char* line;
        const char* parsed;
    };
    // "%SPACED%" stays one argument with its spaces and "&"; "%slashed%" gives "/s" but no option,
    // since options are found before expansion; "%%" gives "%" and an unclosed "%windir" stays
    // literal; an unset variable or "%1" refuses the whole line, even a command before it.
    const Case cases[] = {
        {R"(del /f /s /q %SPACED%\*.tmp )", "[del][/f]*[/s]*[/q]*[/a dir/with & amp\\*.tmp]"},
        {R"(DEL %slashed% /Q)", "[DEL][/s][/Q]*"},
        {R"(rd /s /q %windir%\temp & md %WinDir%\temp )", "[rd][/s]*[/q]*[/w\\temp] & [md][/w\\temp]"},
        {R"(del "%windir%\Local Settings\*.*" /s)", "[del][/w\\Local Settings\\*.*][/s]*"},
        {R"(del "/quoted" "a&b"	tab)", "[del][/quoted][a&b][tab]"},
        {R"(del 100%% %windir)", "[del][100%][%windir]"},
        {R"(del %systemdrive%\*.tmp)", "not run"},
        {R"(del %1\x & md %windir%\temp)", "not run"},
        {R"(md %windir%\a & del %nosuch%\b)", "not run"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.line, variables), c.parsed) << c.line;
}

// With no variables every line of the real batch is refused, so nothing runs outside a found
// Windows tree.
TEST(BatchLine, EveryLineOfTheBatchNeedsItsVariables)
{
    const BatchVariables none;
    for (const auto line : cleanup::kBatchLines)
        EXPECT_EQ(Parsed(line, none), "not run") << line;
}

TEST(BatchLine, ValuesThatReachTheRootOrClimbCountAsNoValue)
{
    // Each value has a "." or ".." part or only separators, so value() gives nothing and the line
    // is refused.
    for (const char* value : {"/", "//", "\\", "/tmp/..", "/tmp/../etc", "/tmp/./x", "..\\x", "."}) {
        BatchVariables variables;
        variables.set("systemdrive", value);
        EXPECT_FALSE(variables.value("SystemDrive")) << value;
        EXPECT_EQ(Parsed(R"(del /f /s /q %systemdrive%\*.tmp )", variables), "not run") << value;
    }
    // A trailing separator leaves a non-empty part, so the value is kept as given.
    BatchVariables plain;
    plain.set("systemdrive", "/home/me/.wine/drive_c/");
    EXPECT_EQ(plain.value("SYSTEMDRIVE"), "/home/me/.wine/drive_c/");
}

TEST(BatchLine, PathsSplitWhereLinksStopBeingFollowed)
{
    struct Case
    {
        const char* text;
        std::size_t anchorLength;
        std::optional<std::string> shape; // anchor | below... | last
    };
    // anchorLength is how much of the text may hold a link. "/wine/drive_c" with 13 still splits
    // off "drive_c" as the last part; "drive_cx" crosses the anchor's end, so the anchor falls
    // back to "/wine"; with 0 the anchor is "/". Drive letters, relative paths, the root alone,
    // "." and ".." give no path.
    const Case cases[] = {
        {R"(/wine/drive_c\*.tmp)", 13, "/wine/drive_c | | *.tmp"},
        {R"(/wine/drive_c\windows\temp)", 13, "/wine/drive_c | windows | temp"},
        {R"(/p\Local Settings\Temp\*.*)", 2, "/p | Local Settings Temp | *.*"},
        {R"(/wine/drive_c)", 13, "/wine | | drive_c"},
        {R"(/wine/drive_cx\y)", 13, "/wine | drive_cx | y"},
        {R"(/wine//drive_c/)", 15, "/wine | | drive_c"},
        {R"(\tmp\x.tmp)", 0, "/ | tmp | x.tmp"},
        {R"(C:\x.tmp)", 0, std::nullopt},
        {R"(relative\x.tmp)", 0, std::nullopt},
        {R"(\)", 0, std::nullopt},
        {R"(/a/../b)", 0, std::nullopt},
        {R"(/a/./b)", 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = cleanup::batch::ToTargetPath({c.text, false, c.anchorLength});
        std::optional<std::string> shape;
        if (path) {
            std::string below;
            for (const auto& part : path->below)
                below += (below.empty() ? "" : " ") + part;
            // Prints "| " with no leading space when below is empty, giving "anchor | | last".
            shape = path->anchor + " | " + below + (below.empty() ? "| " : " | ") + path->last;
        }
        EXPECT_EQ(shape, c.shape) << c.text;
    }
}

TEST(BatchRunner, TheRealBatchRemovesExactlyWhatEachLineNames)
{
    WindowsTree windows;
    const auto before = windows.listing();

    cleanup::batch::RunBatchText(RealBatchText(), windows.variables());

    // md of windows\temp brings back an empty folder that rd /s removed.
    auto expected = Without(before, WindowsTree::Junk());
    expected.insert("c/windows/temp/");
    EXPECT_EQ(windows.listing(), expected);
}

// A dry run lists each file the real run then removes, once, with the same count and
// bytes, and removes nothing; the real run's own count and bytes say what it removed.
TEST(BatchRunner, ADryRunListsExactlyWhatTheRunThenRemoves)
{
    WindowsTree windows;
    windows.tree.file("c/big.tmp", std::string(1000, 'x'));
    // Two lines name this file, yet it must be listed and counted once.
    windows.tree.file("c/users/me/Recent/two.lnk", "22"); // named by two lines
    const auto before = windows.listing();
    std::vector<std::string> listed;
    // A BatchEffects built with a callback is the dry run: it reports each path and removes
    // nothing.
    cleanup::batch::BatchEffects dryRun([&](const std::string& path) { listed.push_back(path); });

    cleanup::batch::RunBatchText(RealBatchText(), windows.variables(), dryRun);

    EXPECT_EQ(windows.listing(), before);
    cleanup::batch::BatchEffects run;
    cleanup::batch::RunBatchText(RealBatchText(), windows.variables(), run);
    const auto after = windows.listing();
    std::set<std::string> removed;
    for (const auto& entry : before)
        if (!after.contains(entry) && !entry.ends_with("/"))
            removed.insert(windows.tree.path(entry));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), removed);
    EXPECT_EQ(listed.size(), removed.size()); // each once
    EXPECT_EQ(run.files(), removed.size());
    // 1000 from big.tmp, 2 from two.lnk, and one byte for each other file the fixture has.
    EXPECT_EQ(run.bytes(), 1000u + 2u + (removed.size() - 2)); // the fixture's other files hold one byte
    EXPECT_EQ(dryRun.files(), run.files());
    EXPECT_EQ(dryRun.bytes(), run.bytes());
}

TEST(BatchRunner, ReportsWhetherItFoundWindowsFoldersAndWhatItRemoved)
{
    WindowsTree windows;
    EXPECT_TRUE(cleanup::batch::FindsWindowsFolders(windows.variables()));
    // HOME has no .wine/drive_c, so no variable is set and no folders are found.
    EXPECT_FALSE(cleanup::batch::FindsWindowsFolders(BatchVariables::FromEnvironment({"HOME=/nonexistent"})));
    cleanup::batch::BatchEffects effects;
    EXPECT_EQ(cleanup::batch::ReportText(false, effects), "folders=0\nfiles=0\nbytes=0\n");
}

TEST(BatchRunner, CommandsAndOptionsOneLineAtATime)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> gone;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        // Without /s only the named directory; the mask is matched with the Windows rules.
        {R"(del %d%\*.tmp)", {"a.tmp", "B.TMP"}, {}},
        {R"(erase %d%\sub\*.*)", {"sub/x.txt", "sub/y.log"}, {}},
        // /a takes hidden entries too; /a:h only those.
        {R"(del /a %d%\*.tmp)", {"a.tmp", "B.TMP", ".h.tmp"}, {}},
        {R"(del /A:H /S %d%\*.tmp)", {".h.tmp", ".hd/.i.tmp"}, {}},
        // Options anywhere on the line, in any case; several paths on one command.
        {R"(del %d%\*.log /S %d%\sub\*.txt)", {"sub/y.log", ".hd/z.log", "sub/x.txt"}, {}},
        // "&" runs the next command whatever the first did.
        {R"(del %d%\nosuch\*.* & del %d%\a.tmp)", {"a.tmp"}, {}},
        {R"(frobnicate %d%\a.tmp & del %d%\B.tmp)", {"B.TMP"}, {}},
        {R"(rem del %d%\a.tmp)", {}, {}},
        // Not an absolute path: the whole line is left alone.
        {R"(del %d%\a.tmp & del sub\*.*)", {}, {}},
        // A directory is never removed by del; rd needs it empty without /s.
        {R"(del %d%\sub)", {}, {}},
        {R"(rd %d%\sub)", {}, {}},
        {R"(rd %d%\empty & md %d%\new\deeper)", {"empty/"}, {"new/", "new/deeper/"}},
        {R"(RMDIR /S %d%\SUB)", {"sub/", "sub/x.txt", "sub/y.log"}, {}},
        {R"(mkdir %d%\Sub\more)", {}, {"sub/more/"}},
    };
    // A fresh tree for each case; dot-names are the hidden entries the /a cases select.
    for (const auto& c : cases) {
        TempTree tree;
        for (const char* name :
            {"a.tmp", "B.TMP", ".h.tmp", "keep.txt", "sub/x.txt", "sub/y.log", ".hd/.i.tmp", ".hd/z.log"})
            tree.file(name);
        tree.dir("empty");
        BatchVariables variables;
        // The user's own value: ownLength covers the whole tree root.
        variables.set("d", tree.root());
        const auto before = Listing(tree.root());

        cleanup::batch::RunBatchLine(c.line, variables);

        auto expected = Without(before, c.gone);
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(Listing(tree.root()), expected) << c.line;
    }
}

TEST(BatchRunner, ValuesThatReachTheRootOrClimbOutDeleteNothing)
{
    TempTree tree;
    tree.file("victim/file");
    tree.file("sub/other");
    // A link to "/" inside the tree, for values that pass IsSafeValue yet lead out of it.
    tree.symlink("/", "rootlink");
    const auto before = Listing(tree.root());

    // If a guard failed, each of these would remove `victim`, and only that.
    const std::string victim = tree.path("victim");
    struct Case
    {
        std::string value;
        std::string line;
    };
    // The first two values are refused by IsSafeValue; the "sub/.." values and the "..\\victim"
    // line hold ".." parts; the rootlink values pass IsSafeValue, yet the test still expects the
    // line to remove nothing.
    const Case cases[] = {
        {"/", "rd /s /q %x%" + victim},
        {"\\", "rd /s /q %x%" + victim},
        {tree.path("sub/.."), R"(rd /s /q %x%\victim)"},
        {tree.path("sub/./../sub/.."), R"(rd /s /q %x%\victim)"},
        {tree.path("sub"), R"(rd /s /q %x%\..\victim)"},
        {tree.path("rootlink"), "rd /s /q %x%" + victim},
        {tree.path("rootlink"), "del /s /q %x%" + victim + "\\*.*"},
    };
    for (const auto& c : cases) {
        BatchVariables variables;
        variables.set("x", c.value);
        cleanup::batch::RunBatchLine(c.line, variables);
        EXPECT_EQ(Listing(tree.root()), before) << c.value << ": " << c.line;
    }
}

TEST(BatchRunner, LinksAreRemovedAsEntriesAndNeverFollowed)
{
    WindowsTree windows;
    TempTree precious;
    for (const char* name : {"keep.tmp", "keep.log", "x.bak", "file.txt", "A.pf", "deep/t.tmp", ".h.tmp"})
        precious.file(name);
    auto& tree = windows.tree;
    // Links named like junk, pointing at precious things; links in the place of the
    // folders the batch empties; a link to a whole precious folder inside the drive.
    tree.symlink(precious.path("file.txt"), "c/junk.tmp");
    tree.symlink(precious.root(), "c/old.tmp");
    tree.symlink(precious.root(), "c/linkdir");
    tree.symlink(precious.root(), "c/Recycled/sub/inside");
    tree.symlink(precious.root(), "c/users/me/local settings/temp/link.log");
    tree.dir("c/windows/prefetch-real");
    // The real folders move aside and links to the precious folder take their names, so rd /s and
    // del /s must meet a link where a folder is expected.
    std::filesystem::rename(tree.path("c/windows/Prefetch"), tree.path("c/windows/prefetch-real/old"));
    tree.symlink(precious.root(), "c/windows/Prefetch");
    std::filesystem::rename(tree.path("c/windows/Temp"), tree.path("c/windows/prefetch-real/temp"));
    tree.symlink(precious.root(), "c/windows/temp");
    std::filesystem::rename(tree.path("c/users/me/Recent"), tree.path("c/users/me/recent-real"));
    tree.symlink(precious.root(), "c/users/me/Recent");
    const auto preciousBefore = Listing(precious.root());
    const auto before = windows.listing();

    cleanup::batch::RunBatchText(RealBatchText(), windows.variables());

    // Nothing below any followed link may change.
    EXPECT_EQ(Listing(precious.root()), preciousBefore);
    const auto after = windows.listing();
    // A link the mask matches goes as an entry; one it does not match stays.
    const std::pair<const char*, std::string> removed[] = {
        {"c/junk.tmp", precious.path("file.txt")},
        {"c/old.tmp", precious.root()},
        {"c/Recycled/sub/inside", precious.root()},
        {"c/users/me/local settings/temp/link.log", precious.root()},
    };
    for (const auto& [link, target] : removed) {
        EXPECT_TRUE(before.contains(std::string(link) + " -> " + target)) << link;
        EXPECT_FALSE(after.contains(std::string(link) + " -> " + target)) << link;
    }
    // Links in place of emptied folders, and one no mask matches, stay as they were.
    for (const char* link : {"c/linkdir", "c/windows/Prefetch", "c/windows/temp", "c/users/me/Recent"})
        EXPECT_TRUE(after.contains(std::string(link) + " -> " + precious.root())) << link;
    EXPECT_TRUE(after.contains("c/windows/prefetch-real/old/A.pf"));
    EXPECT_TRUE(after.contains("c/windows/prefetch-real/temp/t1"));
    EXPECT_TRUE(after.contains("c/users/me/recent-real/r1.lnk"));
    EXPECT_FALSE(after.contains("c/a.tmp"));
    EXPECT_FALSE(after.contains("c/users/me/Cookies/c1.txt"));
    // Absent before, since temp became a link; absent after, so md neither replaced that link with
    // a folder nor created one through it.
    EXPECT_FALSE(before.contains("c/windows/temp/"));
    EXPECT_FALSE(after.contains("c/windows/temp/"));
}

TEST(BatchRunner, DeepTreesAreWalkedAndRemovedWhole)
{
    TempTree tree;
    std::string deep = "top";
    // 300 nested levels: del /s must reach the bottom and rd /s must remove every level.
    for (int i = 0; i < 300; ++i)
        deep += "/d";
    tree.file(deep + "/z.tmp");
    tree.file(deep + "/keep.txt");
    BatchVariables variables;
    variables.set("d", tree.root());

    cleanup::batch::RunBatchLine(R"(del /s %d%\*.tmp)", variables);
    auto listing = Listing(tree.root());
    EXPECT_FALSE(listing.contains(deep + "/z.tmp"));
    EXPECT_TRUE(listing.contains(deep + "/keep.txt"));

    cleanup::batch::RunBatchLine(R"(rd /s /q %d%\top)", variables);
    EXPECT_TRUE(Listing(tree.root()).empty());
}

TEST(BatchVariables, EnvironmentFirstThenTheWinePrefix)
{
    TempTree tree;
    tree.dir("home/.wine/drive_c/windows");
    tree.dir("other/drive_c");
    tree.dir("bare/.wine");
    const std::string driveC = tree.path("home/.wine/drive_c");
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);

    struct Case
    {
        std::vector<std::string> environment;
        std::optional<std::string> systemDrive, windir, userProfile;
    };
    // In order: HOME with USER; no USER, so the account name is used; WINDIR from the environment
    // wins and an empty systemdrive does not block the prefix; WINEPREFIX over HOME; a .wine
    // without drive_c sets nothing; an environment value survives without a prefix; USER=".."
    // leaves USERPROFILE refused.
    const Case cases[] = {
        {{"HOME=" + tree.path("home"), "USER=me"}, driveC, driveC + "/windows", driveC + "/users/me"},
        {{"HOME=" + tree.path("home")}, driveC, driveC + "/windows", driveC + "/users/" + account->pw_name},
        {{"HOME=" + tree.path("home"), "USER=me", "WINDIR=/w", "systemdrive="}, driveC, "/w",
            driveC + "/users/me"},
        {{"HOME=" + tree.path("home"), "WINEPREFIX=" + tree.path("other"), "USER=me"},
            tree.path("other/drive_c"), tree.path("other/drive_c/windows"),
            tree.path("other/drive_c/users/me")},
        {{"HOME=" + tree.path("bare"), "USER=me"}, std::nullopt, std::nullopt, std::nullopt},
        {{"HOME=" + tree.path("nowhere"), "USERPROFILE=/p"}, std::nullopt, std::nullopt, "/p"},
        {{"HOME=" + tree.path("home"), "USER=.."}, driveC, driveC + "/windows", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto variables = BatchVariables::FromEnvironment(c.environment);
        const std::string label = c.environment.back();
        EXPECT_EQ(variables.value("SYSTEMDRIVE"), c.systemDrive) << label;
        EXPECT_EQ(variables.value("windir"), c.windir) << label;
        EXPECT_EQ(variables.value("UserProfile"), c.userProfile) << label;
    }
}

// Only drive_c is touched: system.reg and home/a.tmp outside it stay, and md leaves an empty
// windows/temp.
TEST(BatchRunner, TheWinePrefixIsCleanedWhenNothingElseIsSet)
{
    TempTree tree;
    for (const char* name : {"home/.wine/drive_c/a.tmp", "home/.wine/drive_c/windows/Prefetch/x.pf",
             "home/.wine/drive_c/users/me/Recent/r.lnk", "home/.wine/drive_c/users/me/keep.txt",
             "home/.wine/system.reg", "home/a.tmp"})
        tree.file(name);
    const auto before = Listing(tree.root());

    cleanup::batch::RunBatchText(
        RealBatchText(), BatchVariables::FromEnvironment({"HOME=" + tree.path("home"), "USER=me"}));

    auto expected = Without(before,
        {"home/.wine/drive_c/a.tmp", "home/.wine/drive_c/windows/Prefetch/x.pf",
            "home/.wine/drive_c/users/me/Recent/r.lnk"});
    expected.insert("home/.wine/drive_c/windows/temp/");
    EXPECT_EQ(Listing(tree.root()), expected);
}

TEST(BatchRunner, ALineHoldingANulByteIsNotRun)
{
    using namespace std::string_view_literals;
    // Cut at the NUL, the first would remove "keep" and the second every *.tmp.
    for (const auto line : {"rd /s /q %systemdrive%\\keep\0junk"sv, "del %systemdrive%\\*.tmp\0.txt"sv,
             "del %systemdrive%\\a.tmp & rd /s /q %systemdrive%\\keep\0junk"sv,
             "del\0 %systemdrive%\\a.tmp"sv}) {
        TempTree tree;
        for (const char* name : {"keep/file", "keepjunk/file", "a.tmp"})
            tree.file(name);
        BatchVariables variables;
        variables.set("systemdrive", tree.root());
        const auto before = Listing(tree.root());
        // The text before the NUL, for messages only.
        const auto shown = line.substr(0, line.find('\0'));

        EXPECT_EQ(Parsed(line, variables), "not run") << shown;
        cleanup::batch::RunBatchLine(line, variables);
        // The same line through the text path, ended by CR LF, must be refused too.
        cleanup::batch::RunBatchText(std::string(line) + "\r\n", variables);
        EXPECT_EQ(Listing(tree.root()), before) << shown;
    }
}

TEST(BatchRunner, MountPointsInsideTheTreeAreNeitherEnteredNorRemoved)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> gone;
    };
    const Case cases[] = {
        {R"(rd /s /q %d%\junk)", {"junk/a.tmp", "junk/deeper/b.tmp"}},
        {R"(rd /s /q %d%\junk\mnt)", {}},
        {R"(del /s /q %d%\junk\*.*)", {"junk/a.tmp", "junk/deeper/b.tmp"}},
        {R"(del /s %d%\junk\mnt\*.*)", {}},
    };
    for (const auto& c : cases) {
        // The mounted folder is on the same file system: only its mount identity tells.
        TempTree tree;
        TempTree precious;
        for (const char* name : {"junk/a.tmp", "junk/deeper/b.tmp"})
            tree.file(name);
        // Two mount points, one at the top of junk and one deeper, to cover both rd /s on the
        // mount itself and a walk that meets one.
        tree.dir("junk/mnt");
        tree.dir("junk/deeper/mnt");
        for (const char* name : {"p.tmp", "sub/q.tmp"})
            precious.file(name);
        const auto preciousBefore = Listing(precious.root());
        const auto before = Listing(tree.root());

        // Returns the lambda's string as output; the bind mounts vanish with the namespace.
        const auto run = testsupport::InPrivateMountNamespace([&] {
            std::string failure = testsupport::BindMount(precious.root(), tree.path("junk/mnt"))
                + testsupport::BindMount(precious.root(), tree.path("junk/deeper/mnt"));
            BatchVariables variables;
            variables.set("d", tree.root());
            cleanup::batch::RunBatchLine(c.line, variables);
            return failure;
        });
        if (!run.available)
            GTEST_SKIP() << run.whyNot;
        // Empty means both bind mounts succeeded, so the case really tested mount points.
        EXPECT_EQ(run.output, "") << c.line;
        EXPECT_EQ(Listing(precious.root()), preciousBefore) << c.line;
        EXPECT_EQ(Listing(tree.root()), Without(before, c.gone)) << c.line;
    }
}

TEST(BatchRunner, OnlyTheValueTheUserGaveMayBeALinkNothingTheWinePrefixAddsBelowIt)
{
    struct Case
    {
        const char* link; // below the tree, made a link to the precious folder
        const char* variable; // set to the link, when it is a value of the user's
        std::vector<std::string> gone; // from the precious folder
    };
    // Links made below HOME by the prefix itself are never followed; only a WINEPREFIX or
    // SYSTEMDRIVE the user set to a link is followed, and then only the batch's matching files
    // below it go.
    const Case cases[] = {
        {"home/.wine/drive_c/windows", nullptr, {}},
        {"home/.wine/drive_c", nullptr, {}},
        {"home/.wine/drive_c/users", nullptr, {}},
        {"home/.wine/drive_c/users/me", nullptr, {}},
        {"home/.wine", nullptr, {}},
        {"prefix-link", "WINEPREFIX", {"drive_c/a.tmp", "drive_c/windows/temp/t"}},
        {"drive-link", "SYSTEMDRIVE", {"a.tmp", "drive_c/a.tmp"}},
    };
    for (const auto& c : cases) {
        TempTree tree;
        TempTree precious;
        for (const char* name : {"home/.wine/drive_c/windows/keep", "home/.wine/drive_c/users/me/keep"})
            tree.file(name);
        // Whatever a followed link would give to a line of the batch.
        for (const char* name : {"a.tmp", "x.bak", "temp/t", "prefetch/p.pf", "recent/r.lnk", "cookies/c.txt",
                 "me/recent/r.lnk", "drive_c/a.tmp", "drive_c/windows/temp/t", "windows/x.bak"})
            precious.file(name);
        // The real folder goes first so the link can take its name.
        std::filesystem::remove_all(tree.path(c.link));
        tree.symlink(precious.root(), c.link);
        std::vector<std::string> environment = {"HOME=" + tree.path("home"), "USER=me"};
        // Without this the link is only part of what the prefix adds, not a value of the user's.
        if (c.variable)
            environment.push_back(std::string(c.variable) + "=" + tree.path(c.link));
        const auto before = Listing(precious.root());

        cleanup::batch::RunBatchText(RealBatchText(), BatchVariables::FromEnvironment(environment));

        EXPECT_EQ(Listing(precious.root()), Without(before, c.gone)) << c.link;
    }
}

} // namespace
