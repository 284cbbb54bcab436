// SPDX-License-Identifier: GPL-3.0-or-later
// Path rules: joining, the directory part, the ancestors of a path, the drive that
// holds it and the program's folder.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/linux/linux_host.h"
#include "host/path.h"

namespace {

using host::Ancestor;

TEST(Path, JoinAndDirectoryOfKeepOneSeparator)
{
    EXPECT_EQ(host::Join("/", "a"), "/a");
    EXPECT_EQ(host::Join("/a", "b"), "/a/b");
    EXPECT_EQ(host::Join("/a/", "b"), "/a/b");
    std::string path = "/a";
    host::AppendComponent(path, "b");
    EXPECT_EQ(path, "/a/b");
    EXPECT_EQ(host::DirectoryOf("/a/b"), "/a/");
    EXPECT_EQ(host::DirectoryOf("/a"), "/");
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
        EXPECT_EQ(host::Ancestors(c.path), c.chain) << c.path;
}

TEST(Path, TheDriveOfAPathIsTheLongestRootEndingAtAComponentBoundary)
{
    const std::vector<host::Drive> drives
        = {{"/", "root"}, {"/mnt/data", "data"}, {"/mnt/data/deep", "deep"}, {"/media/usb/", "usb"}};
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
        const host::Drive* drive = host::DriveOf(c.path, drives);
        EXPECT_EQ(drive ? drive->label : "(none)", c.label ? c.label : "(none)") << c.path;
    }
    EXPECT_EQ(host::DriveOf("/a", {}), nullptr);
}

class ModuleAt : public host::linux_host::LinuxHost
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
    ModuleAt installed("/opt/vantrel/bin/vantrel");
    EXPECT_EQ(host::ModuleDirectory(installed), "/opt/vantrel/bin/");
    ModuleAt unknown("");
    EXPECT_EQ(host::ModuleDirectory(unknown), "");
    const std::string real = host::ModuleDirectory(host::SystemHost());
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.back(), '/');
    EXPECT_EQ(::access((real + "host_tests").c_str(), X_OK), 0) << real;
}

TEST(LinuxHost, RunsAsAdministratorExactlyWhenTheEffectiveUserIsRoot)
{
    EXPECT_EQ(host::SystemHost().runningAsAdministrator(), ::geteuid() == 0);
}

} // namespace
