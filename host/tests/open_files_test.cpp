// SPDX-License-Identifier: GPL-3.0-or-later
// Which regular files other processes hold open: real programs holding files (one of them
// run as another user), and a made-up /proc for what real processes cannot show on demand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/linux/removal/open_files.h"
#include "host/linux/unique_fd.h"
#include "testsupport/temp_tree.h"
#include "testsupport/unprivileged.h"

namespace {

using host::linux_host::OpenFiles;
using host::linux_host::ProgramName;
using host::linux_host::UniqueFd;

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
};

Identity IdentityOf(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot examine " + path);
    return {st.st_dev, st.st_ino};
}

std::optional<pid_t> HolderOf(const OpenFiles& open, const std::string& path)
{
    const Identity id = IdentityOf(path);
    return open.holder(id.device, id.inode);
}

// The program sleep, started with `paths` open (as the user nobody when `asNobody`);
// killed when the test ends it or leaves, and by the system when the test dies.
class HoldingProgram
{
public:
    explicit HoldingProgram(const std::vector<std::string>& paths, bool asNobody = false)
    {
        // Closed by the exec; a byte in it instead says the child could not get there.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            holdAndSleep(paths, asNobody);
            const char failed = 1;
            [[maybe_unused]] const auto written = ::write(ready[1], &failed, 1);
            ::_exit(127);
        }
        ::close(ready[1]);
        char failed = 0;
        ssize_t got = 0;
        do
            got = ::read(ready[0], &failed, 1);
        while (got < 0 && errno == EINTR);
        ::close(ready[0]);
        if (pid_ < 0 || got != 0) {
            end();
            throw std::runtime_error("cannot start sleep holding the files open");
        }
    }
    ~HoldingProgram() { end(); }
    HoldingProgram(const HoldingProgram&) = delete;
    HoldingProgram& operator=(const HoldingProgram&) = delete;

    pid_t pid() const { return pid_; }
    void end()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) { }
        pid_ = -1;
    }

private:
    // In the child: returns only when it fails.
    static void holdAndSleep(const std::vector<std::string>& paths, bool asNobody)
    {
        if (asNobody
            && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                || ::setresuid(65534, 65534, 65534) != 0))
            return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // after the user change, which clears it
        for (const auto& path : paths) {
            if (::open(path.c_str(), O_RDONLY) < 0)
                return;
        }
        ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
    }

    pid_t pid_ = -1;
};

TEST(OpenFiles, ARunningProgramHoldsItsOpenRegularFilesUntilItEnds)
{
    testsupport::TempTree tree;
    const std::string held = tree.file("held.tmp");
    const std::string never = tree.file("never.tmp");
    const std::string folder = tree.dir("folder");
    const std::string mine = tree.file("mine.tmp");
    const UniqueFd mineOpen(::open(mine.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(mineOpen.valid());
    HoldingProgram sleep({held, folder});
    const pid_t pid = sleep.pid();

    const OpenFiles open = OpenFiles::Scan();
    EXPECT_EQ(HolderOf(open, held), pid);
    EXPECT_EQ(ProgramName(pid), "sleep");
    EXPECT_TRUE(open.anyOn(IdentityOf(held).device));
    EXPECT_EQ(HolderOf(open, never), std::nullopt) << "never opened, on the same device";
    EXPECT_EQ(HolderOf(open, folder), std::nullopt) << "a directory is no regular file";
    EXPECT_EQ(HolderOf(open, mine), std::nullopt) << "held by this process, which deletes";

    sleep.end();
    EXPECT_EQ(HolderOf(OpenFiles::Scan(), held), std::nullopt);
    EXPECT_EQ(ProgramName(pid), "");
}

TEST(OpenFiles, AsRootSeesTheFilesOfOtherUsersAndAsAnotherUserPassesByWhatItMayNotInspect)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a program as another user";
    if (const char* why = testsupport::WhyNoUnprivilegedUser(); *why != '\0')
        GTEST_SKIP() << why;
    testsupport::TempTree tree;
    const std::string rootHeld = tree.file("root.tmp");
    const std::string nobodyHeld = tree.file("nobody.tmp");
    HoldingProgram rootSleep({rootHeld});
    HoldingProgram nobodySleep({nobodyHeld}, true);

    const OpenFiles open = OpenFiles::Scan();
    EXPECT_EQ(HolderOf(open, nobodyHeld), nobodySleep.pid());
    EXPECT_EQ(HolderOf(open, rootHeld), rootSleep.pid());

    // Root's processes, this one among them, come before nobody's program in /proc and are
    // closed to nobody.
    const pid_t nobodyPid = nobodySleep.pid();
    const int seen = testsupport::RunUnprivileged([&] {
        const OpenFiles asNobody = OpenFiles::Scan();
        return (HolderOf(asNobody, nobodyHeld) == nobodyPid ? 0 : 1)
            | (HolderOf(asNobody, rootHeld) == std::nullopt ? 0 : 2);
    });
    EXPECT_EQ(seen, 0) << "1: nobody's own program not seen, 2: root's seen";
}

// A /proc of symbolic links in place of the descriptors' magic links.
TEST(OpenFiles, ReadsEachNumberedProcessOfAProcFolderButItsOwn)
{
    testsupport::TempTree tree;
    const std::string files = tree.dir("files");
    const std::string proc = tree.dir("proc");
    const auto hold
        = [&](const std::string& process, const std::string& descriptor, const std::string& file) {
              tree.dir("proc/" + process + "/fd");
              tree.symlink(files + "/" + file, "proc/" + process + "/fd/" + descriptor);
          };
    for (const char* name : {"shared.tmp", "after-gone.tmp", "unnumbered.tmp", "own.tmp"})
        tree.file(std::string("files/") + name);
    tree.dir("files/folder");
    hold("200", "3", "shared.tmp");
    hold("200", "4", "folder");
    tree.file("proc/200/comm", "editor\n");
    hold("150", "7", "shared.tmp");
    hold("300", "5", "gone.tmp"); // closed while the scan runs
    hold("300", "6", "after-gone.tmp");
    hold("12abc", "1", "unnumbered.tmp");
    hold(std::to_string(::getpid()), "1", "own.tmp");
    tree.dir("proc/400"); // ended: its fd folder is gone
    tree.symlink("200", "proc/self");

    const OpenFiles open = OpenFiles::Scan(proc);
    EXPECT_EQ(HolderOf(open, files + "/shared.tmp"), 150) << "the lowest of its holders";
    EXPECT_EQ(HolderOf(open, files + "/after-gone.tmp"), 300);
    for (const char* name : {"folder", "unnumbered.tmp", "own.tmp"})
        EXPECT_EQ(HolderOf(open, files + "/" + name), std::nullopt) << name;
    EXPECT_TRUE(open.anyOn(IdentityOf(files).device));
    EXPECT_FALSE(open.anyOn(IdentityOf("/proc").device));
    EXPECT_EQ(ProgramName(200, proc), "editor");
    EXPECT_EQ(ProgramName(400, proc), "");
    EXPECT_FALSE(OpenFiles::Scan(tree.path("missing")).anyOn(IdentityOf(files).device));
}

} // namespace
