// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop shortcut: the entry written, its mode, rewriting, and desktops that cannot take it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "integration/desktop_shortcut.h"
#include "locale/language.h"
#include "testsupport/read_file.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scoped_language.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/unprivileged.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWholeFile;
using testsupport::RunUnprivileged;

class DesktopShortcut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the template is built as a
        // mutable std::string and its buffer is passed rather than a temporary.
        std::string pattern = (fs::temp_directory_path() / "vantrel-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // mkdtemp makes the folder 0700; opening it to 0755 lets the unprivileged user of the
        // later tests reach the desktop beneath it.
        fs::permissions(root_, fs::perms(0755));
        // With XDG_DESKTOP_DIR unset, the desktop can only come from user-dirs.dirs under
        // XDG_CONFIG_HOME. The quoted "$HOME/My Desk" there must be expanded against the HOME set
        // on the next line, and the space in it must be kept.
        environment_.set("XDG_DESKTOP_DIR", std::nullopt);
        environment_.set("HOME", (root_ / "home").string());
        environment_.set("XDG_CONFIG_HOME", (root_ / "config").string());
        desktop_ = root_ / "home" / "My Desk";
        fs::create_directories(desktop_);
        fs::create_directories(root_ / "config");
        std::ofstream(root_ / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/My Desk\"\n";
    }

    void TearDown() override
    {
        std::error_code error;
        // One test leaves the desktop at 0555. Owner rights are added back first so remove_all can
        // delete its contents, and the error_code overloads keep teardown from throwing when a
        // test has already removed the folder.
        fs::permissions(desktop_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root_, error);
    }

    // Lists the desktop's entries in directory order. The tests only compare against zero or one
    // name, so that order never matters.
    std::vector<std::string> desktopFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(desktop_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path root_, desktop_;
    testsupport::ScopedEnvironment environment_{"XDG_CONFIG_HOME", "HOME", "XDG_DESKTOP_DIR"};
    testsupport::ScopedLanguage language_;
    // The real system host, so every shortcut the tests create lands on the real file system under
    // root_.
    testsupport::SystemHostProxy host_;
};

TEST_F(DesktopShortcut, WritesAnExecutableDesktopEntryForTheProgram)
{
    // The host must resolve the desktop through user-dirs.dirs to the "My Desk" folder made in
    // SetUp before anything is written there.
    EXPECT_EQ(host_.desktopDirectory(), desktop_.string());
    // The second argument is "/" followed by the product name, and the file takes the part after
    // the slash. Here "/Vantrel" gives Vantrel.desktop, and Path and Icon are derived from the
    // target's folder.
    integration::CreateDesktopShortcut(host_, "/opt/vantrel/bin/vantrel", "/" + lang::Text(host_, 1));

    ASSERT_EQ(desktopFiles(), std::vector<std::string>{"Vantrel.desktop"});
    EXPECT_EQ(ReadWholeFile(desktop_ / "Vantrel.desktop"),
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.4\n"
        "Name=Vantrel\n"
        "Comment=Vantrel\n"
        "Exec=\"/opt/vantrel/bin/vantrel\"\n"
        "Path=/opt/vantrel/bin/\n"
        "Icon=/opt/vantrel/bin/vantrel.png\n"
        "Terminal=false\n");
    // The entry is written with mode 0755, the same mode the root test demands of a replaced
    // entry.
    EXPECT_EQ(fs::status(desktop_ / "Vantrel.desktop").permissions(), fs::perms(0755));
}

TEST_F(DesktopShortcut, ExecQuotesThePathAsDesktopEntriesRequire)
{
    // The expected lines are the file's literal bytes. A quote, dollar, backtick or backslash gets
    // an escaped backslash before it (two characters in the file), a percent sign is doubled, and
    // a newline becomes the two characters backslash and n.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/My Apps/vantrel", "Exec=\"/opt/My Apps/vantrel\""},
        {"/opt/a\"b/v", R"(Exec="/opt/a\\"b/v")"},
        {"/opt/$HOME/`x`/v", R"(Exec="/opt/\\$HOME/\\`x\\`/v")"},
        {"/opt/back\\slash/v", R"(Exec="/opt/back\\\\slash/v")"},
        {"/opt/100%/v", "Exec=\"/opt/100%%/v\""},
        {"/opt/new\nline/v", R"(Exec="/opt/new\nline/v")"},
    };
    for (const auto& [target, exec] : cases) {
        integration::CreateDesktopShortcut(host_, target, "/Vantrel");
        const std::string entry = ReadWholeFile(desktop_ / "Vantrel.desktop");
        // Searching with a newline on both sides makes the whole Exec line match, not just a
        // prefix of it.
        EXPECT_NE(entry.find("\n" + exec + "\n"), std::string::npos) << entry;
        // Whatever the path holds, the entry keeps its nine lines.
        EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 9) << entry;
    }
}

TEST_F(DesktopShortcut, EveryStartRewritesTheOneEntry)
{
    integration::CreateDesktopShortcut(host_, "/old/vantrel", "/Vantrel");
    struct stat first
    {
    };
    ASSERT_EQ(::stat((desktop_ / "Vantrel.desktop").c_str(), &first), 0);
    lang::LanguageBase = lang::kChineseBase;
    // The second write uses the Chinese table's product name. The test still expects only
    // Vantrel.desktop, so that name must yield the same file name as the English one.
    integration::CreateDesktopShortcut(host_, "/new/vantrel", "/" + lang::Text(host_, 1));

    EXPECT_EQ(desktopFiles(), std::vector<std::string>{"Vantrel.desktop"});
    const std::string entry = ReadWholeFile(desktop_ / "Vantrel.desktop");
    EXPECT_NE(entry.find("Exec=\"/new/vantrel\"\n"), std::string::npos);
    EXPECT_EQ(entry.find("/old/"), std::string::npos);
    struct stat second
    {
    };
    ASSERT_EQ(::stat((desktop_ / "Vantrel.desktop").c_str(), &second), 0);
    // A different inode means a new file took the old name's place, rather than the old file being
    // truncated and rewritten.
    EXPECT_NE(second.st_ino, first.st_ino); // replaced, not written over in place
}

TEST_F(DesktopShortcut, NamesWithLineBreaksOrSeparatorsStayOneFileAndOneLine)
{
    // Calls the host directly, with a name holding a line break and a slash. In the file name both
    // become underscores, giving Van_trel_x.desktop.
    host_.createShellLink(
        {"/opt/v", "/opt/", "Van\ntrel\x01", "/opt/vantrel.png"}, desktop_.string(), "Van\ntrel/x");
    ASSERT_EQ(desktopFiles(), std::vector<std::string>{"Van_trel_x.desktop"});
    const std::string entry = ReadWholeFile(desktop_ / "Van_trel_x.desktop");
    // In Name and Comment the line break and the \x01 control byte each become a space, so
    // "Van\ntrel\x01" reads "Van trel " with a trailing space.
    EXPECT_NE(entry.find("\nName=Van trel \n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nComment=Van trel \n"), std::string::npos) << entry;
}

TEST_F(DesktopShortcut, AnEmptyProductNameGivesAFileNamedOnlyByItsExtension)
{
    // Base 12345 plus offset 1 names no string, so Text returns empty and the shortcut name is
    // just "/".
    lang::LanguageBase = 12345; // a table with no strings
    integration::CreateDesktopShortcut(host_, "/opt/vantrel", "/" + lang::Text(host_, 1));
    EXPECT_EQ(desktopFiles(), std::vector<std::string>{".desktop"});
}

TEST_F(DesktopShortcut, NoDesktopOrAReadOnlyOneGetsNothingAndRaisesNothing)
{
    // The test is skipped whenever the helper reports a reason no unprivileged user is available,
    // and that reason becomes the skip message.
    if (*testsupport::WhyNoUnprivilegedUser())
        GTEST_SKIP() << testsupport::WhyNoUnprivilegedUser();
    fs::remove(desktop_);
    // Without the desktop folder, the host reports no desktop directory at all.
    EXPECT_EQ(host_.desktopDirectory(), "");
    EXPECT_NO_THROW(integration::CreateDesktopShortcut(host_, "/opt/vantrel", "/Vantrel"));
    EXPECT_FALSE(fs::exists(desktop_));
    // Even when handed the path explicitly, createShellLink does not create a missing desktop
    // folder.
    EXPECT_NO_THROW(host_.createShellLink({"/opt/v", "/opt/", "Vantrel", ""}, desktop_.string(), "Vantrel"));
    EXPECT_FALSE(fs::exists(desktop_));

    fs::create_directories(desktop_);
    fs::permissions(desktop_, fs::perms(0555));
    // Runs as another user because root ignores the 0555 mode. Any exception turns into exit
    // status 1, so status 0 proves the call raised nothing.
    EXPECT_EQ(RunUnprivileged([&] {
        try {
            integration::CreateDesktopShortcut(host_, "/opt/vantrel", "/Vantrel");
        } catch (...) {
            return 1;
        }
        return 0;
    }),
        0);
    EXPECT_TRUE(desktopFiles().empty());
}

// The program may run as root on a desktop another user controls (sudo -E, su -m): it
// then writes nothing there, and on its own desktop it replaces a link at the entry's name
// itself, never the file the link leads to.
TEST_F(DesktopShortcut, RootWritesNothingThroughANameAnotherUserControls)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can write on a desktop another user owns";
    if (*testsupport::WhyNoUnprivilegedUser())
        GTEST_SKIP() << testsupport::WhyNoUnprivilegedUser();
    // Every row plants something, or nothing, at the entry's name and then checks that root
    // neither wrote through it nor touched what it leads to.
    const fs::path entry = desktop_ / "Vantrel.desktop";
    const fs::path precious = root_ / "precious";
    const fs::path nowhere = root_ / "nowhere";
    // Runs `body` as the other user; false when it did not succeed.
    const auto asThem = [](const std::function<bool()>& body) {
        // Maps the body's bool onto an exit status, so the other user's success comes back across
        // the process boundary as status 0.
        return RunUnprivileged([&] { return body() ? 0 : 1; }) == 0;
    };
    const auto linkTo = [&](const fs::path& target) { return ::symlink(target.c_str(), entry.c_str()) == 0; };
    const auto theirFile = [&] {
        std::ofstream(entry) << "theirs";
        return fs::exists(entry);
    };
    struct Row
    {
        const char* name;
        bool desktopIsTheirs;
        std::function<bool()> plant;
        bool written;
    };
    // Only the last two rows expect a write: the desktop is root's and the thing at the name is
    // root's own link. On a desktop uid 65534 owns, and for a file that uid owns, nothing may
    // change.
    const Row rows[] = {
        {"their desktop, nothing at the name", true, [] { return true; }, false},
        {"their desktop, their link to root's file", true,
            [&] { return asThem([&] { return linkTo(precious); }); }, false},
        {"their desktop, their dangling link", true, [&] { return asThem([&] { return linkTo(nowhere); }); },
            false},
        {"their desktop, their file", true, [&] { return asThem(theirFile); }, false},
        {"root's desktop, their file", false,
            [&] { return theirFile() && ::chown(entry.c_str(), 65534, 65534) == 0; }, false},
        {"root's desktop, root's link to root's file", false, [&] { return linkTo(precious); }, true},
        {"root's desktop, root's dangling link", false, [&] { return linkTo(nowhere); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty desktop, and its owner is set afresh just below.
        fs::remove_all(desktop_);
        fs::create_directories(desktop_);
        if (row.desktopIsTheirs) {
            ASSERT_EQ(::chown(desktop_.c_str(), 65534, 65534), 0);
        }
        // The file a link may point at is reset to known text and mode each row, so the checks
        // after the call reveal any write that went through a link.
        std::ofstream(precious, std::ios::trunc) << "precious";
        fs::permissions(precious, fs::perms(0644));
        ASSERT_TRUE(row.plant());
        struct stat before
        {
        };
        // lstat, not stat, so a planted link is recorded as the link itself and not as the file it
        // leads to.
        const bool planted = ::lstat(entry.c_str(), &before) == 0;
        // Text is read only from a regular file. Reading through a link would follow it, and a
        // dangling one would fail.
        const std::string plantedText
            = fs::is_regular_file(fs::symlink_status(entry)) ? ReadWholeFile(entry) : "";

        integration::CreateDesktopShortcut(host_, "/opt/vantrel/bin/vantrel", "/Vantrel");

        EXPECT_EQ(ReadWholeFile(precious), "precious");
        EXPECT_EQ(fs::status(precious).permissions(), fs::perms(0644));
        // A write through the dangling link would have created nowhere, and symlink_status would
        // find even a link left there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        struct stat after
        {
        };
        if (row.written) {
            ASSERT_EQ(::lstat(entry.c_str(), &after), 0);
            EXPECT_TRUE(S_ISREG(after.st_mode));
            // A replaced entry is a fresh regular file with exactly mode 0755; the link it
            // replaced is gone and the link's target is untouched.
            EXPECT_EQ(after.st_mode & 07777, 0755u);
            EXPECT_EQ(ReadWholeFile(entry).rfind("[Desktop Entry]\n", 0), 0u);
        } else if (planted) {
            ASSERT_EQ(::lstat(entry.c_str(), &after), 0);
            // When nothing is to be written, whatever was planted keeps its inode, mode, owner
            // and, for a regular file, its text.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            if (S_ISREG(after.st_mode)) {
                EXPECT_EQ(ReadWholeFile(entry), plantedText);
            }
        }
        // The name exists afterwards if something was planted or root wrote there; a row that
        // plants nothing and writes nothing leaves the desktop empty.
        EXPECT_EQ(desktopFiles(),
            planted || row.written ? std::vector<std::string>{"Vantrel.desktop"}
                                   : std::vector<std::string>{});
    }
}

// A desktop folder that is a link (to a synced folder, say) is followed when the link
// is the effective user's own, and never when another user planted it.
TEST_F(DesktopShortcut, ADesktopThatIsALinkIsFollowedOnlyWhenItIsTheUsersOwn)
{
    const fs::path real = root_ / "real desk";
    fs::create_directories(real);
    fs::remove(desktop_);
    ASSERT_EQ(::symlink(real.c_str(), desktop_.c_str()), 0);

    // As the effective user's own link, the desktop link is followed, and the entry appears in the
    // real folder.
    integration::CreateDesktopShortcut(host_, "/opt/vantrel/bin/vantrel", "/Vantrel");
    EXPECT_TRUE(fs::is_regular_file(real / "Vantrel.desktop"));

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can be handed a link another user owns";
    fs::remove(real / "Vantrel.desktop");
    // lchown changes the link's own owner, not the folder it leads to, so root is now handed a
    // desktop link that uid 65534 owns.
    ASSERT_EQ(::lchown(desktop_.c_str(), 65534, 65534), 0);
    integration::CreateDesktopShortcut(host_, "/opt/vantrel/bin/vantrel", "/Vantrel");
    EXPECT_FALSE(fs::exists(real / "Vantrel.desktop"));
}

TEST_F(DesktopShortcut, EveryEntryWrittenPassesTheDesktopEntryValidator)
{
    // The validator's presence is checked through the shell's command -v, which exits non-zero
    // when it cannot find it.
    if (testsupport::RunProgram({"sh", "-c", "command -v desktop-file-validate"}).exitCode != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    for (const std::string target : {"/opt/vantrel/bin/vantrel", "/opt/My Apps/vantrel",
             "/opt/a\"b/$HOME/`x`/v", "/opt/back\\slash/v", "/opt/100%/v", "/opt/new\nline/v"}) {
        // "/ Vantrel" makes the file " Vantrel.desktop" with a leading space, so validation also
        // covers a file name that starts with a blank.
        integration::CreateDesktopShortcut(host_, target, "/ Vantrel");
        const auto result
            = testsupport::RunProgram({"desktop-file-validate", (desktop_ / " Vantrel.desktop").string()});
        EXPECT_EQ(result.exitCode, 0) << target << "\n" << result.out << result.err;
        // Warnings are allowed (Name and Comment are both the product name); errors are not.
        EXPECT_EQ((result.out + result.err).find("error:"), std::string::npos) << target;
    }
}

TEST_F(DesktopShortcut, TheIconItNamesLiesBesideTheProgram)
{
    const std::string icon = host_.programIconFile(host_.modulePath());
    EXPECT_EQ(fs::path(icon).parent_path(), fs::path(host_.modulePath()).parent_path());
    const std::string png = ReadWholeFile(icon);
    // 24 bytes take in the eight-byte signature and the IHDR width and height at bytes 16 to 23.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    // IHDR: width and height, big-endian, 64 each.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x40\0\0\0\x40", 8));
}

} // namespace
