// SPDX-License-Identifier: GPL-3.0-or-later
// Which package owns a file: packages built with dpkg-deb and installed by dpkg into a
// private database, rpm's answer, and the system's own database.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "host/linux/linux_host.h"
#include "host/linux/removal/package_files.h"
#include "host/linux/unique_fd.h"
#include "testsupport/found_in.h"
#include "testsupport/read_file.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/temp_tree.h"

namespace {

using host::linux_host::PackageDatabases;
using host::linux_host::PackagedFile;
using host::linux_host::PackageFiles;
using host::linux_host::UniqueFd;
using testsupport::TempTree;

// The owner of the entry `name` of `directory`, opened as a walk opens it.
std::optional<std::string> OwnerIn(PackageFiles& files, const std::string& directory, std::string_view name)
{
    const UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        throw std::runtime_error("cannot open " + directory);
    return files.owner(fd.get(), name);
}

testing::AssertionResult Succeeds(const std::vector<std::string>& args)
{
    const auto result = testsupport::RunProgram(args);
    if (result.exitCode == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << args.front() << " " << args.back() << " failed:\n"
                                       << result.out << result.err;
}

// The databases of a private dpkg: its admin directory db/ and its root root/.
PackageDatabases PrivateDpkg(const TempTree& tree)
{
    PackageDatabases databases;
    databases.dpkgAdminDirectory = tree.path("db");
    databases.rpmProgram.clear();
    databases.installDirectory = tree.path("root");
    return databases;
}

// Builds the package `name` with one-line files at `paths` (below its root) into
// <name>.deb; `fields` adds to its control file.
testing::AssertionResult BuildPackage(const TempTree& tree, const std::string& name,
    const std::string& fields, const std::vector<std::string>& paths)
{
    tree.file("build/" + name + "/DEBIAN/control",
        "Package: " + name + "\nVersion: 1.0\nMaintainer: Vantrel <tests@vantrel.invalid>\n" + fields
            + "Description: a package for the tests\n");
    for (const auto& path : paths)
        tree.file("build/" + name + "/" + path, path + "\n");
    return Succeeds(
        {"dpkg-deb", "--root-owner-group", "--build", tree.path("build/" + name), tree.path(name + ".deb")});
}

// Runs dpkg or dpkg-divert on the private database and root, logging into the tree.
testing::AssertionResult PrivateDpkgRun(const TempTree& tree, std::vector<std::string> args)
{
    const bool dpkg = args.front() == "dpkg";
    args.insert(args.begin() + 1, {"--admindir=" + tree.path("db"), "--instdir=" + tree.path("root")});
    if (dpkg)
        args.insert(args.begin() + 1, {"--force-not-root", "--log=" + tree.path("dpkg.log")});
    return Succeeds(args);
}

std::string NativeArchitecture()
{
    std::string architecture = testsupport::RunProgram({"dpkg", "--print-architecture"}).out;
    while (!architecture.empty() && architecture.back() == '\n')
        architecture.pop_back();
    return architecture;
}

TEST(PackageFiles, DpkgsListsOwnFilesInTheirDirectoriesThroughLinksAndDiversions)
{
    TempTree tree;
    const std::string architecture = NativeArchitecture();
    ASSERT_FALSE(architecture.empty());
    // Multi-Arch: same gives the list the package name with its architecture.
    ASSERT_TRUE(BuildPackage(tree, "vantrel-probe", "Architecture: " + architecture + "\nMulti-Arch: same\n",
        {"lib/vantrel-probe/libprobe.chk", "usr/share/vantrel-probe/data.txt",
            "usr/share/vantrel-probe/other.txt", "usr/share/vantrel-probe/probe.tmp"}));
    ASSERT_TRUE(
        BuildPackage(tree, "vantrel-diverter", "Architecture: all\n", {"usr/share/vantrel-probe/other.txt"}));
    tree.dir("db/info");
    tree.dir("db/updates");
    tree.file("db/status", "");
    // The merged /usr: the package's /lib/vantrel-probe lands in /usr/lib/vantrel-probe.
    tree.dir("root/usr/lib");
    tree.symlink("usr/lib", "root/lib");
    PackageFiles files(PrivateDpkg(tree)); // reads nothing before the first question

    ASSERT_TRUE(PrivateDpkgRun(tree, {"dpkg", "--install", tree.path("vantrel-probe.deb")}));
    ASSERT_TRUE(testsupport::Exists(tree.path("db/info/vantrel-probe:" + architecture + ".list")));
    ASSERT_TRUE(testsupport::Exists(tree.path("root/usr/lib/vantrel-probe/libprobe.chk")));
    const std::string share = "/usr/share/vantrel-probe/";
    ASSERT_TRUE(PrivateDpkgRun(tree,
        {"dpkg-divert", "--local", "--rename", "--divert", share + "data.txt.real", share + "data.txt"}));
    ASSERT_TRUE(PrivateDpkgRun(tree,
        {"dpkg-divert", "--package", "vantrel-diverter", "--rename", "--divert", share + "other.txt.probe",
            share + "other.txt"}));
    ASSERT_TRUE(PrivateDpkgRun(tree, {"dpkg", "--install", tree.path("vantrel-diverter.deb")}));
    tree.file("root/usr/lib/vantrel-probe/unowned.tmp");
    tree.file("root/usr/share/vantrel-probe/libprobe.chk");
    tree.file("root/elsewhere/libprobe.chk");
    tree.file("root/elsewhere/probe.tmp");

    struct Row
    {
        std::string directory, name;
        std::optional<std::string> owner;
    };
    const Row rows[] = {
        {"usr/lib/vantrel-probe", "libprobe.chk", "vantrel-probe"}, // listed as /lib/vantrel-probe
        {"lib/vantrel-probe", "libprobe.chk", "vantrel-probe"}, // and found there through the link
        {"usr/share/vantrel-probe", "probe.tmp", "vantrel-probe"},
        {"usr/share/vantrel-probe", "libprobe.chk", std::nullopt}, // a package's directory, not its file
        {"elsewhere", "libprobe.chk", std::nullopt},
        {"elsewhere", "probe.tmp", std::nullopt},
        {"usr/lib/vantrel-probe", "unowned.tmp", std::nullopt},
        {"usr/lib/vantrel-probe", "missing.tmp", std::nullopt},
        // A local diversion moves every copy and leaves the original path to its owners.
        {"usr/share/vantrel-probe", "data.txt.real", "vantrel-probe"},
        {"usr/share/vantrel-probe", "data.txt", "vantrel-probe"},
        // A package's diversion moves the other packages' copies and keeps the original.
        {"usr/share/vantrel-probe", "other.txt.probe", "vantrel-probe"},
        {"usr/share/vantrel-probe", "other.txt", "vantrel-diverter"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(OwnerIn(files, tree.path("root/" + row.directory), row.name), row.owner)
            << row.directory << "/" << row.name;
    // A directory that cannot be examined may be any: a name a package has is kept.
    EXPECT_EQ(files.owner(-1, "libprobe.chk"), "vantrel-probe");
    EXPECT_EQ(files.owner(-1, "unowned.tmp"), std::nullopt);
}

TEST(PackageFiles, TheSystemsOwnDpkgDatabaseOwnsDpkg)
{
    if (!testsupport::IsDirectory("/var/lib/dpkg/info") || !testsupport::Exists("/usr/bin/dpkg"))
        GTEST_SKIP() << "this system has no dpkg database or no /usr/bin/dpkg";
    PackageFiles files;
    EXPECT_EQ(OwnerIn(files, "/usr/bin", "dpkg"), "dpkg");
    EXPECT_EQ(OwnerIn(files, "/usr/bin", "vantrel-no-such-program.tmp"), std::nullopt);
}

TEST(PackageFiles, RpmsListIsReadLineByLine)
{
    struct Row
    {
        std::string_view output;
        std::vector<PackagedFile> files;
    };
    const Row rows[] = {
        {"/usr/bin/rpm\trpm\n/etc/rpm\trpm\n", {{"/usr/bin/rpm", "rpm"}, {"/etc/rpm", "rpm"}}},
        {"/usr/share/a\tb.txt\tpkg-x\n", {{"/usr/share/a\tb.txt", "pkg-x"}}}, // a tab in the path
        {"(none)\tgpg-pubkey\nno tab\n\n/etc/no-package\t\n", {}},
        {"/etc/complete\tp\n/etc/cut\tp", {{"/etc/complete", "p"}}}, // rpm stopped mid-line
        {"", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(host::linux_host::ParseRpmFileList(row.output), row.files) << row.output;
}

// rpm as a script that notes how it was run, lists one file and ends as `ending` says.
class StandInRpm : public testing::Test
{
protected:
    PackageDatabases databases(const std::string& ending, mode_t mode)
    {
        tree_.file("rpm",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + tree_.path("args") + "\nenv > "
                + tree_.path("environment") + "\nprintf '/usr/lib/vantrel-rpm/librpm.chk\\tvantrel-rpm\\n'\n"
                + ending + "\n");
        ::chmod(tree_.path("rpm").c_str(), mode);
        tree_.file("root/usr/lib/vantrel-rpm/librpm.chk");
        PackageDatabases databases;
        databases.dpkgAdminDirectory = tree_.path("no-dpkg");
        databases.rpmProgram = tree_.path("rpm");
        databases.installDirectory = tree_.path("root");
        return databases;
    }

    TempTree tree_;
};

TEST_F(StandInRpm, ItsFilesCountWhateverWayItEnds)
{
    testsupport::ScopedEnvironment environment;
    environment.set("VANTREL_NOT_FOR_RPM", "1");
    struct Row
    {
        std::string ending;
        mode_t mode;
        std::optional<std::string> owner;
        std::chrono::seconds timeout = std::chrono::seconds(60);
    };
    const Row rows[] = {
        {"exit 0", 0755, "vantrel-rpm"},
        {"exit 3", 0755, "vantrel-rpm"}, // what it listed before it failed still counts
        // Stopped after its time; what it listed counts. The time is long enough for a
        // slow machine to list that one file.
        {"exec sleep 600", 0755, "vantrel-rpm", std::chrono::seconds(2)},
        {"exit 0", 0644, std::nullopt}, // not executable: not asked
    };
    for (const auto& row : rows) {
        PackageDatabases where = databases(row.ending, row.mode);
        where.rpmTimeout = row.timeout;
        PackageFiles files(where);
        EXPECT_EQ(OwnerIn(files, tree_.path("root/usr/lib/vantrel-rpm"), "librpm.chk"), row.owner)
            << row.ending;
        EXPECT_EQ(OwnerIn(files, tree_.path("root/usr/lib/vantrel-rpm"), "other.chk"), std::nullopt);
    }
    EXPECT_EQ(testsupport::ReadWholeFile(tree_.path("args")), "-qa\n--qf\n[%{FILENAMES}\\t%{=NAME}\\n]\n");
    const std::string environmentSeen = testsupport::ReadWholeFile(tree_.path("environment"));
    EXPECT_NE(environmentSeen.find("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"), std::string::npos)
        << environmentSeen;
    EXPECT_EQ(environmentSeen.find("VANTREL_NOT_FOR_RPM"), std::string::npos) << environmentSeen;
}

TEST_F(StandInRpm, AMissingRpmIsNotAsked)
{
    PackageDatabases missing = databases("exit 0", 0755);
    missing.rpmProgram = tree_.path("no-rpm");
    PackageFiles files(missing);
    EXPECT_EQ(OwnerIn(files, tree_.path("root/usr/lib/vantrel-rpm"), "librpm.chk"), std::nullopt);
}

// The real rpm, on a database of its own: rpm as a script that passes the question on
// with that database and root.
TEST(PackageFiles, RpmsOwnAnswerNamesItsPackagesFiles)
{
    if (::access("/usr/bin/rpm", X_OK) != 0 || ::access("/usr/bin/rpmbuild", X_OK) != 0)
        GTEST_SKIP() << "rpm and rpmbuild are not installed";
    TempTree tree;
    tree.file("top/SPECS/probe.spec",
        "Name: vantrel-rpm-probe\nVersion: 1.0\nRelease: 1\nSummary: a package for the tests\n"
        "License: GPL-3.0-or-later\nBuildArch: noarch\n%description\nA package for the tests.\n"
        "%install\nmkdir -p %{buildroot}/usr/lib/vantrel-rpm-probe\n"
        "echo x > %{buildroot}/usr/lib/vantrel-rpm-probe/librpm.chk\n"
        "echo x > '%{buildroot}/usr/lib/vantrel-rpm-probe/with space.chk'\n"
        "%files\n/usr/lib/vantrel-rpm-probe/librpm.chk\n\"/usr/lib/vantrel-rpm-probe/with space.chk\"\n");
    // Its own HOME, so that neither reads the macros of the user running the tests.
    const std::vector<std::string> environment
        = {"env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin", "HOME=" + tree.root()};
    auto command = [&environment](std::vector<std::string> args) {
        args.insert(args.begin(), environment.begin(), environment.end());
        return args;
    };
    ASSERT_TRUE(Succeeds(command({"rpmbuild", "--define", "_topdir " + tree.path("top"), "--define",
        "_tmppath " + tree.dir("tmp"), "-bb", tree.path("top/SPECS/probe.spec")})));
    tree.dir("root");
    ASSERT_TRUE(Succeeds(command({"rpm", "--root", tree.path("root"), "--dbpath", "/rpmdb", "--nodeps",
        "--noscripts", "-i", tree.path("top/RPMS/noarch/vantrel-rpm-probe-1.0-1.noarch.rpm")})));
    tree.file(
        "rpm", "#!/bin/sh\nexec /usr/bin/rpm --root " + tree.path("root") + " --dbpath /rpmdb \"$@\"\n");
    ::chmod(tree.path("rpm").c_str(), 0755);
    tree.file("root/usr/lib/vantrel-rpm-probe/unowned.chk");

    PackageDatabases databases;
    databases.dpkgAdminDirectory = tree.path("no-dpkg");
    databases.rpmProgram = tree.path("rpm");
    databases.installDirectory = tree.path("root");
    PackageFiles files(databases);
    const std::string directory = tree.path("root/usr/lib/vantrel-rpm-probe");
    EXPECT_EQ(OwnerIn(files, directory, "librpm.chk"), "vantrel-rpm-probe");
    EXPECT_EQ(OwnerIn(files, directory, "with space.chk"), "vantrel-rpm-probe");
    EXPECT_EQ(OwnerIn(files, directory, "unowned.chk"), std::nullopt);
}

} // namespace

namespace {

// The remover of a host that reads the private database leaves the package's file
// where it is, both ways, says whose it is, and removes the file beside it.
TEST(PackageFiles, TheRemoverLeavesAPackagesFileAndSaysWhose)
{
    TempTree tree;
    tree.dir("db/info");
    tree.dir("db/updates");
    tree.file("db/status", "");
    tree.dir("root/usr/lib");
    ASSERT_TRUE(BuildPackage(tree, "vantrel-owned", "Architecture: all\n", {"usr/lib/owned.chk"}));
    ASSERT_TRUE(PrivateDpkgRun(tree, {"dpkg", "--install", tree.path("vantrel-owned.deb")}));
    const std::string owned = tree.path("root/usr/lib/owned.chk");
    const std::string loose = tree.file("root/usr/lib/loose.chk");
    host::linux_host::LinuxHost host(PrivateDpkg(tree));
    const auto remover = host.newFileRemover();

    for (const bool toTrash : {false, true}) {
        const host::ListedFile file{owned, testsupport::FoundInParent(owned)};
        const host::Removal removal = toTrash ? remover->recycle(file) : remover->deleteFile(file);
        EXPECT_EQ(removal.outcome, host::Removal::Outcome::Refused);
        EXPECT_EQ(removal.refusal, host::Refusal::PackageFile);
        EXPECT_EQ(removal.detail, "vantrel-owned");
    }
    EXPECT_TRUE(testsupport::Exists(owned));
    EXPECT_TRUE(remover->deleteFile({loose, testsupport::FoundInParent(loose)}));
    EXPECT_FALSE(testsupport::Exists(loose));
}

} // namespace
