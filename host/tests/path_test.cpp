// SPDX-License-Identifier: GPL-3.0-or-later
// Path rules: joining, the directory part, the ancestors of a path, the drive that
// holds it and the program's folder. The cases are written with Linux paths; on
// Windows each becomes the same path on drive C: with "\" between its components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/path.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

using host::Ancestor;

// A Linux path as this system writes it: "/a/b" stays, or becomes "C:\a\b".
std::string Native(std::string path)
{
#if defined(_WIN32)
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    if (!path.empty() && path.front() == '\\')
        path.replace(0, 1, "C:\\");
#endif
    return path;
}

std::vector<Ancestor> Native(std::vector<Ancestor> chain)
{
    for (auto& step : chain) {
        step.path = Native(step.path);
        step.name = Native(step.name);
    }
    return chain;
}

TEST(Path, JoinAndDirectoryOfKeepOneSeparator)
{
    EXPECT_EQ(host::Join(Native("/"), "a"), Native("/a"));
    EXPECT_EQ(host::Join(Native("/a"), "b"), Native("/a/b"));
    EXPECT_EQ(host::Join(Native("/a/"), "b"), Native("/a/b"));
    std::string path = Native("/a");
    host::AppendComponent(path, "b");
    EXPECT_EQ(path, Native("/a/b"));
    EXPECT_EQ(host::DirectoryOf(Native("/a/b")), Native("/a/"));
    EXPECT_EQ(host::DirectoryOf(Native("/a")), Native("/"));
    EXPECT_EQ(host::DirectoryOf("a"), "");
}

TEST(Path, AncestorsRunFromTheRootDownToThePathItself)
{
    const struct
    {
        std::string path;
        std::vector<Ancestor> chain;
    } cases[] = {
        {"/", {{"/", "/"}}},
        {"/a", {{"/", "/"}, {"/a", "a"}}},
        {"/a/b c/d", {{"/", "/"}, {"/a", "a"}, {"/a/b c", "b c"}, {"/a/b c/d", "d"}}},
        {"/a/", {{"/", "/"}, {"/a", "a"}}}, // a trailing separator names no component
        {"//a//b", {{"/", "/"}, {"/a", "a"}, {"/a/b", "b"}}},
        {"/a/\xff", {{"/", "/"}, {"/a", "a"}, {"/a/\xff", "\xff"}}}, // names are bytes
        {"relative/a", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::Ancestors(Native(c.path)), Native(c.chain)) << c.path;
}

#if defined(_WIN32)
TEST(Path, WindowsRootsAreDrivesAndShares)
{
    const struct
    {
        std::string path;
        std::vector<Ancestor> chain;
    } cases[] = {
        {"D:\\x", {{"D:\\", "D:\\"}, {"D:\\x", "x"}}},
        {"\\\\server\\share\\x\\y",
            {{"\\\\server\\share\\", "\\\\server\\share\\"}, {"\\\\server\\share\\x", "x"},
                {"\\\\server\\share\\x\\y", "y"}}},
        {"\\\\server\\share", {{"\\\\server\\share", "\\\\server\\share"}}},
        // Relative to a drive's current folder or to the current drive: no root.
        {"D:x", {}},
        {"\\x", {}},
        {"\\\\server", {}},
        // "/" is no separator in the program's own paths.
        {"C:/x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::Ancestors(c.path), c.chain) << c.path;
    EXPECT_EQ(host::Join("\\\\server\\share", "x"), "\\\\server\\share\\x");
}
#endif

TEST(Path, TheDriveOfAPathIsTheLongestRootEndingAtAComponentBoundary)
{
    std::vector<host::Drive> drives
        = {{"/", "root"}, {"/mnt/data", "data"}, {"/mnt/data/deep", "deep"}, {"/media/usb/", "usb"}};
    for (auto& drive : drives)
        drive.root = Native(drive.root);
    const struct
    {
        std::string path;
        const char* label; // nullptr: no drive holds it
    } cases[] = {
        {"/", "root"},
        {"/home/me", "root"},
        {"/mnt/data", "data"},
        {"/mnt/data/x", "data"},
        {"/mnt/database", "root"}, // a prefix, but not at a boundary
        {"/mnt/data/deep/x", "deep"},
        {"/mnt/data/deeper", "data"},
        {"/media/usb/x", "usb"},
        {"relative", nullptr},
    };
    for (const auto& c : cases) {
        const host::Drive* drive = host::DriveOf(Native(c.path), drives);
        EXPECT_EQ(drive ? drive->label : "(none)", c.label ? c.label : "(none)") << c.path;
    }
    EXPECT_EQ(host::DriveOf(Native("/a"), {}), nullptr);
}

class ModuleAt : public testsupport::SystemHostProxy
{
public:
    explicit ModuleAt(std::string path)
        : path_(std::move(path))
    {
    }
    std::string modulePath() override { return path_; }

private:
    std::string path_;
};

TEST(Path, TheModuleDirectoryIsTheProgramsFolder)
{
    ModuleAt installed(Native("/opt/vantrel/bin/vantrel"));
    EXPECT_EQ(host::ModuleDirectory(installed), Native("/opt/vantrel/bin/"));
    ModuleAt unknown("");
    EXPECT_EQ(host::ModuleDirectory(unknown), "");
    const std::string real = host::ModuleDirectory(host::SystemHost());
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.back(), host::kSeparator);
#if defined(_WIN32)
    EXPECT_TRUE(testsupport::Exists(real + "host_tests.exe")) << real;
#else
    EXPECT_EQ(::access((real + "host_tests").c_str(), X_OK), 0) << real;
#endif
}

#if !defined(_WIN32)
TEST(LinuxHost, RunsAsAdministratorExactlyWhenTheEffectiveUserIsRoot)
{
    EXPECT_EQ(host::SystemHost().runningAsAdministrator(), ::geteuid() == 0);
}
#endif

} // namespace
