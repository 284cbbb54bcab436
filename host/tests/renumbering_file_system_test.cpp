// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting listed files on a file system that gives directories new inode numbers each
// time it loads them: a real exFAT image on a loop device, mounted with exfat-fuse in a
// private mount namespace, searched, renumbered, then emptied through the host's remover.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/directory.h"
#include "host/path.h"
#include "testsupport/mount_namespace.h"
#include "testsupport/run_program.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::Exists;
using testsupport::RunProgram;

// The full path of `name` in one of the system's program folders; empty when none has it.
std::string Installed(const std::string& name)
{
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        std::string path = folder + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// What this machine lacks to mount an exFAT image with exfat-fuse; empty when nothing.
std::string WhyNoExfat()
{
    if (::geteuid() != 0)
        return "attaching a loop device and mounting need root";
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "no /dev/fuse";
    if (::access("/dev/loop-control", R_OK | W_OK) != 0)
        return "no loop devices (/dev/loop-control)";
    for (const char* program : {"mkfs.exfat", "mount.exfat-fuse", "losetup"}) {
        if (Installed(program).empty())
            return std::string(program) + " is not installed (scripts/install-deps.sh installs it)";
    }
    return {};
}

// Runs a program that must succeed; throws with its words when it does not.
std::string Run(const std::vector<std::string>& args)
{
    const auto result = RunProgram(args);
    if (result.exitCode != 0)
        throw std::runtime_error(args.front() + " failed: " + result.err);
    return result.out;
}

// An exFAT image made in `image`, attached to a loop device of its own and mounted with
// exfat-fuse at `at` while the volume lives. Only for a private mount namespace.
class ExfatVolume
{
public:
    ExfatVolume(const std::string& image, std::string at)
        : at_(std::move(at))
    {
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, 32 << 20) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!sized)
            throw std::runtime_error("cannot make the image " + image);
        Run({Installed("mkfs.exfat"), image});
        loop_ = Run({Installed("losetup"), "--find", "--show", image});
        while (!loop_.empty() && loop_.back() == '\n')
            loop_.pop_back();
        ::mkdir(at_.c_str(), 0755);
        try {
            mount();
        } catch (...) {
            RunProgram({Installed("losetup"), "--detach", loop_});
            throw;
        }
    }
    ~ExfatVolume()
    {
        unmount();
        // A loop device still open is let go once its last user closes it. A detach that
        // cannot start leaves the device to the system: a destructor does not throw.
        try {
            RunProgram({Installed("losetup"), "--detach", loop_});
        } catch (...) {
        }
    }
    ExfatVolume(const ExfatVolume&) = delete;
    ExfatVolume& operator=(const ExfatVolume&) = delete;

    void mount()
    {
        Run({Installed("mount.exfat-fuse"), loop_, at_});
        mounted_ = true;
    }
    void unmount()
    {
        if (mounted_ && ::umount2(at_.c_str(), 0) != 0)
            ::umount2(at_.c_str(), MNT_DETACH);
        mounted_ = false;
    }

private:
    std::string at_;
    std::string loop_;
    bool mounted_ = false;
};

// Creates the file `relative` below `top`, with the folders it needs.
void MakeFile(const std::string& top, const std::string& relative)
{
    for (auto slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
        ::mkdir((top + "/" + relative.substr(0, slash)).c_str(), 0755);
    const int fd = ::open((top + "/" + relative).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + relative + ": " + std::strerror(errno));
    ::close(fd);
}

std::uint64_t InodeOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

// The files a search listed, each with where the walk found it.
struct Listed
{
    std::vector<std::string> paths;
    std::vector<host::FoundIn> found;
};

// Lists every *.tmp file below the directory `tree` stands in, as the search's walk
// records them: the path, and the directory it was listed in.
void ListJunk(host::DirectoryTree& tree, const std::string& path, std::uint32_t rootLength, Listed& out)
{
    host::DirectoryListing listing;
    if (!tree.read(listing))
        return;
    const host::FoundIn here{tree.currentDirectory(), rootLength};
    std::vector<std::string> subdirectories;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string name(listing.name(i));
        if (listing.isDirectory(i)) {
            subdirectories.push_back(name);
        } else if (name.ends_with(".tmp")) {
            out.paths.push_back(path + "/" + name);
            out.found.push_back(here);
        }
    }
    for (const auto& name : subdirectories) {
        if (tree.enter(name)) {
            ListJunk(tree, path + "/" + name, rootLength, out);
            tree.leave();
        }
    }
}

Listed Search(host::Host& host, const std::string& top)
{
    Listed listed;
    const auto tree = host.newDirectoryTree();
    if (tree->openRoot(top))
        ListJunk(*tree, top, static_cast<std::uint32_t>(top.size()), listed);
    return listed;
}

// Deletes every listed file through one remover; the paths it refused.
std::vector<std::string> DeleteAll(host::Host& host, const Listed& found)
{
    std::vector<std::string> refused;
    const auto remover = host.newFileRemover();
    for (std::size_t i = 0; i < found.paths.size(); ++i) {
        if (!remover->deleteFile({found.paths[i], found.found[i]}))
            refused.push_back(found.paths[i]);
    }
    return refused;
}

struct VolumeRun
{
    std::string skipped; // why the machine could not run it; empty when it ran
    std::string report; // what went wrong, one a line
};

// Runs `body` in a private mount namespace where the machine can mount an exFAT image
// with exfat-fuse; a body may answer "skip: why" itself.
VolumeRun OnExfatVolume(const std::function<std::string()>& body)
{
    if (std::string why = WhyNoExfat(); !why.empty())
        return {std::move(why), {}};
    const auto run = testsupport::InPrivateMountNamespace(body);
    if (!run.available)
        return {run.whyNot, {}};
    if (run.output.rfind("skip: ", 0) == 0)
        return {run.output.substr(6), {}};
    return {{}, run.output};
}

// How the directories get their new numbers between the search and the delete pass.
enum class Renewal {
    DropCaches, // the kernel lets go of them, as it does under memory pressure over time
    Remount, // the stick is unmounted and mounted again, and a folder made on it first
};

class RenumberedExfat : public ::testing::TestWithParam<Renewal>
{
protected:
    testsupport::TempTree tree;
};

// Every file the search listed is deleted, in the top folder and in nested folders alike,
// although folders below the top have new inode numbers by then; the rest stays.
TEST_P(RenumberedExfat, DeleteAllRemovesEveryListedFileAfterTheFoldersWereRenumbered)
{
    const VolumeRun run = OnExfatVolume([&]() -> std::string {
        const std::string top = tree.path("stick");
        ExfatVolume volume(tree.path("stick.img"), top);
        const std::vector<std::string> listed
            = {"top.tmp", "a/x.tmp", "a/b/y.tmp", "a/b/c/z.tmp", "with space/x.tmp"};
        for (const auto& file : listed)
            MakeFile(top, file);
        for (const char* file : {"keep.doc", "a/keep.doc", "a/b/c/keep.doc"})
            MakeFile(top, file);

        testsupport::SystemHostProxy host;
        const auto found = Search(host, top);
        std::string report;
        if (found.paths.size() != listed.size())
            report += "listed " + std::to_string(found.paths.size()) + " files\n";
        std::map<std::string, std::uint64_t> numbers; // each listed folder below the top
        for (std::size_t i = 0; i < found.paths.size(); ++i) {
            if (!found.found[i].directory.renumbered)
                report += "not told renumbered: " + found.paths[i] + "\n";
            const std::string folder = host::DirectoryOf(found.paths[i]);
            if (folder != top + "/")
                numbers[folder] = found.found[i].directory.inode;
        }

        if (GetParam() == Renewal::DropCaches) {
            // 2: the cached directory entries and inodes only, the page cache stays.
            const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
            const bool dropped = fd >= 0 && ::write(fd, "2", 1) == 1;
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            if (!dropped)
                return "skip: cannot drop the kernel's caches: " + std::string(std::strerror(error));
        } else {
            volume.unmount();
            volume.mount();
            MakeFile(top, "made later/notes.doc");
        }
        // Without a new number somewhere, the pass below would show nothing. Not every
        // folder need get one: the kernel may keep a folder it could not let go of in
        // one pass, and after a remount exfat-fuse hands numbers out again in the order
        // folders are looked up, so a folder may get its old number or another's.
        std::size_t renumbered = 0;
        for (const auto& [folder, number] : numbers)
            renumbered += InodeOf(folder) != number ? 1 : 0;
        if (renumbered == 0)
            report += "no folder has a new number\n";

        for (const auto& path : DeleteAll(host, found))
            report += "refused: " + path + "\n";
        for (const auto& file : listed) {
            if (Exists(top + "/" + file))
                report += "still there: " + file + "\n";
        }
        for (const char* file : {"keep.doc", "a/keep.doc", "a/b/c/keep.doc"}) {
            if (!Exists(top + "/" + file))
                report += "removed: " + std::string(file) + "\n";
        }
        return report;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.report, "");
}

INSTANTIATE_TEST_SUITE_P(ExfatFuse, RenumberedExfat, ::testing::Values(Renewal::DropCaches, Renewal::Remount),
    [](const ::testing::TestParamInfo<Renewal>& renewal) {
        return renewal.param == Renewal::DropCaches ? std::string("DropCaches") : std::string("Remount");
    });

// What still keeps a delete pass on the listed folders where inode numbers tell nothing.
// exfat-fuse keeps no birth time the kernel can read, so there a folder is known by its
// device alone, and a folder renamed away with another made in its place is not told
// apart. What remains: the path is walked again from the root without following links
// (which FAT cannot hold) and without entering another mount, and a volume on another
// device is another volume.
TEST(RenumberedExfatGuard, NeitherAMountInTheListedFolderNorAnotherVolumeIsReached)
{
    testsupport::TempTree tree;
    const VolumeRun run = OnExfatVolume([&]() -> std::string {
        const std::string top = tree.path("stick");
        ExfatVolume volume(tree.path("stick.img"), top);
        for (const char* file : {"sub/x.tmp", "sub/deeper/x.tmp"})
            MakeFile(top, file);
        std::string report;
        if (::symlink("sub", (top + "/link").c_str()) == 0)
            report += "the volume holds a symbolic link\n";

        testsupport::SystemHostProxy host;
        const auto found = Search(host, top);
        if (found.paths.size() != 2)
            return report + "listed " + std::to_string(found.paths.size()) + " files\n";

        // The listed folder itself, bind-mounted where it was: same device, same folder.
        ::rename((top + "/sub").c_str(), (top + "/sub moved").c_str());
        ::mkdir((top + "/sub").c_str(), 0755);
        report += testsupport::BindMount(top + "/sub moved", top + "/sub");
        if (DeleteAll(host, found).size() != 2 || !Exists(top + "/sub moved/x.tmp")
            || !Exists(top + "/sub moved/deeper/x.tmp"))
            report += "reached into a bind mount\n";
        ::umount2((top + "/sub").c_str(), 0);
        ::rmdir((top + "/sub").c_str());
        ::rename((top + "/sub moved").c_str(), (top + "/sub").c_str());

        // Another stick with the same folders, mounted where the searched one was.
        volume.unmount(); // its loop device stays attached, so the other one has its own
        ExfatVolume other(tree.path("other.img"), top);
        for (const char* file : {"sub/x.tmp", "sub/deeper/x.tmp"})
            MakeFile(top, file);
        if (DeleteAll(host, found).size() != 2 || !Exists(top + "/sub/x.tmp")
            || !Exists(top + "/sub/deeper/x.tmp"))
            report += "deleted on another volume\n";
        return report;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.report, "");
}

} // namespace
