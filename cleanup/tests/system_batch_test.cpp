// SPDX-License-Identifier: GPL-3.0-or-later
// The batch file: its exact bytes, where it goes, and the message when it cannot be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "cleanup/system_batch.h"
#include "host/error.h"
#include "testsupport/read_file.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/unprivileged.h"
#endif

namespace {

using testsupport::ReadWholeFile;
using testsupport::TempTree;

std::vector<std::string> RealLines()
{
    return {cleanup::kBatchLines.begin(), cleanup::kBatchLines.end()};
}

class ModuleHost : public testsupport::SystemHostProxy
{
public:
    explicit ModuleHost(std::string module, std::string state = {})
        : module_(std::move(module))
        , state_(std::move(state))
    {
    }
    std::string modulePath() override { return module_; }
    std::string stateDirectory() override { return state_; }

private:
    std::string module_;
    std::string state_;
};

TEST(SystemBatch, WritesTheFifteenLinesEachEndedByCrLfReplacingAnEarlierFile)
{
    const std::string expected
        = "del /f /s /q %systemdrive%\\*.tmp \r\n"
          "del /f /s /q %systemdrive%\\*._mp \r\n"
          "del /f /s /q %systemdrive%\\*.log \r\n"
          "del /f /s /q %systemdrive%\\*.gid \r\n"
          "del /f /s /q %systemdrive%\\*.chk \r\n"
          "del /f /s /q %systemdrive%\\*.old \r\n"
          "del /f /s /q %systemdrive%\\recycled\\*.* \r\n"
          "del /f /s /q %windir%\\*.bak \r\n"
          "del /f /s /q %windir%\\prefetch\\*.* \r\n"
          "rd /s /q %windir%\\temp & md %windir%\\temp \r\n"
          "del /f /q %userprofile%\\cookies\\*.* \r\n"
          "del /f /q %userprofile%\\recent\\*.* \r\n"
          "del /f /s /q \"%userprofile%\\Local Settings\\Temporary Internet Files\\*.*\" \r\n"
          "del /f /s /q \"%userprofile%\\Local Settings\\Temp\\*.*\" \r\n"
          "del /f /s /q \"%userprofile%\\recent\\*.*\" \r\n";
    TempTree tree;
    const std::string path = tree.file("Del.bat", std::string(4096, 'x'));
    // The program's folder and the state folder are one, so both ways lead to this file.
    ModuleHost host(tree.path("vantrel"), tree.root());

    EXPECT_EQ(cleanup::WriteSystemBatch(host, RealLines()), path);

    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(SystemBatch, BatchPathIsBesideTheProgram)
{
#if defined(_WIN32)
    ModuleHost host("C:\\Program Files\\Vantrel\\Vantrel.exe");
    EXPECT_EQ(cleanup::BatchPath(host), "C:\\Program Files\\Vantrel\\Del.bat");
#else
    ModuleHost host("/opt/vantrel/bin/vantrel");
    EXPECT_EQ(cleanup::BatchPath(host), "/opt/vantrel/bin/Del.bat");
#endif
}

#if defined(_WIN32)
// Windows has no folder to fall back on: a program folder that does not take the batch
// ends Clear System with the message, as it always did there.
TEST(SystemBatch, AFileThatCannotBeCreatedRaisesTheStreamMessageAndNothingElseIsTried)
{
    TempTree tree;
    tree.file("plainfile");
    const std::string readOnly = tree.file("readonly/Del.bat", "old");
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(host::SystemHost().stateDirectory(), "");
    // Wine keeps the attribute as the file's mode, which root may write all the same.
    const HANDLE writer = CreateFileA(readOnly.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool readOnlyHolds = writer == INVALID_HANDLE_VALUE;
    if (!readOnlyHolds)
        CloseHandle(writer);

    struct Case
    {
        std::string program;
        std::string reason;
    };
    const Case cases[] = {
        {"missing/vantrel.exe", "No such file or directory"},
        {"plainfile/vantrel.exe", "No such file or directory"},
        {"readonly/vantrel.exe", "Permission denied"},
    };
    for (const auto& c : cases) {
        if (c.program.starts_with("readonly") && !readOnlyHolds) {
            std::printf("not checked here: a read-only file can be written (Wine run by root)\n");
            continue;
        }
        testsupport::SystemHostProxy system;
        ModuleHost host(tree.path(c.program), system.stateDirectory());
        const std::string batch = cleanup::BatchPath(host);
        try {
            cleanup::WriteSystemBatch(host, RealLines());
            ADD_FAILURE() << batch << " was written";
        } catch (const host::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + batch + "\". " + c.reason);
        }
    }
    if (readOnlyHolds) {
        EXPECT_EQ(ReadWholeFile(readOnly), "old");
    }
}

// Another name of the same file standing at the batch's name is replaced, never written
// through: the file it shares its data with keeps its own.
TEST(SystemBatch, AnEntryAtTheBatchNameIsReplacedNotWrittenThroughOnWindows)
{
    TempTree tree;
    const std::string precious = tree.file("precious.txt", "precious");
    tree.dir("program");
    const std::string batch = tree.path("program/Del.bat");
    if (!CreateHardLinkA(batch.c_str(), precious.c_str(), nullptr))
        GTEST_SKIP() << "this file system makes no hard links (" << GetLastError() << ")";
    testsupport::SystemHostProxy system;
    ModuleHost host(tree.path("program/vantrel.exe"));

    EXPECT_EQ(cleanup::WriteSystemBatch(host, RealLines()), batch);

    EXPECT_EQ(ReadWholeFile(precious), "precious");
    EXPECT_EQ(ReadWholeFile(batch), cleanup::BatchText(RealLines()));
}
#else
// Runs `body` in a child process as an unprivileged user (when root) and returns the
// text it gives back.
std::string AsUser(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(2);
        const std::string message = body();
        const ssize_t written = ::write(channel[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return message;
}

constexpr uid_t kNobody = 65534;

// Hands `path` (a link itself, not what it names) to the user AsUser runs as: nobody when
// the tests run as root, else the test's own user, who has it already.
bool GiveToUser(const std::string& path)
{
    return ::geteuid() != 0 || ::lchown(path.c_str(), kNobody, kNobody) == 0;
}

// The bytes every written batch must have: each line followed by CR LF.
std::string ExpectedBytes()
{
    std::string bytes;
    for (const auto line : cleanup::kBatchLines)
        bytes.append(line).append("\r\n");
    return bytes;
}

// What WriteSystemBatch gave: the path written, or the message of the error it raised.
std::string WriteOutcome(host::Host& host)
{
    try {
        return cleanup::WriteSystemBatch(host, RealLines());
    } catch (const host::Error& error) {
        return std::string(error.what());
    }
}

std::string CannotCreate(const std::string& path, const std::string& reason)
{
    return "Cannot create file \"" + path + "\". " + reason;
}

// The message of the error writing beside a program in `folder` raised as an unprivileged
// user with no state folder, or "".
std::string WriteFailureAsUser(const std::string& folder)
{
    return AsUser([&] {
        ModuleHost host(folder + "/vantrel");
        try {
            cleanup::WriteSystemBatch(host, RealLines());
        } catch (const host::Error& error) {
            return std::string(error.what());
        }
        return std::string();
    });
}

bool IsFifo(const std::string& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What can be read at once from a FIFO's reading end: what was written into it.
std::string Drain(int reader)
{
    std::string got;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

TEST(SystemBatch, AProgramFolderThatCannotBeWrittenSendsTheBatchToTheStateFolder)
{
    TempTree tree;
    for (const char* dir : {"own", "shared", "readonly", "home", "lockedhome"})
        tree.dir(dir);
    for (const char* dir : {"own", "home"})
        ASSERT_TRUE(GiveToUser(tree.path(dir)));
    ::chmod(tree.path("shared").c_str(), 0777);
    for (const char* dir : {"readonly", "lockedhome"})
        ::chmod(tree.path(dir).c_str(), 0555);
    const std::string expected = ExpectedBytes();

    struct Case
    {
        std::string program, state, result; // result: the path written, or the error's message
    };
    const Case cases[] = {
        // The user's own program folder keeps the batch; the state folder is not made.
        {"own/vantrel", "home/unused/vantrel", tree.path("own/Del.bat")},
        // An installed program: the state folder and its missing parents are made.
        {"readonly/vantrel", "home/.local/state/vantrel", tree.path("home/.local/state/vantrel/Del.bat")},
        // A folder others may write to is no place for it, writable as it is.
        {"shared/vantrel", "home/.local/state/vantrel", tree.path("home/.local/state/vantrel/Del.bat")},
        // Neither can take it: the message names the last place tried.
        {"readonly/vantrel", "lockedhome/.local/state/vantrel",
            CannotCreate(tree.path("lockedhome/.local/state/vantrel/Del.bat"), "Permission denied")},
        // No state folder at all: the program folder's own failure.
        {"readonly/vantrel", "", CannotCreate(tree.path("readonly/Del.bat"), "Permission denied")},
    };
    for (const auto& c : cases) {
        ModuleHost host(tree.path(c.program), c.state.empty() ? std::string() : tree.path(c.state));
        const std::string result = AsUser([&] { return WriteOutcome(host); });
        EXPECT_EQ(result, c.result) << c.program << " " << c.state;
        if (result.rfind("Cannot", 0) != 0) {
            EXPECT_EQ(ReadWholeFile(result), expected) << result;
        }
    }
    struct stat st = {};
    EXPECT_NE(::lstat(tree.path("home/unused").c_str(), &st), 0);
    EXPECT_NE(::lstat(tree.path("readonly/Del.bat").c_str(), &st), 0);
    EXPECT_NE(::lstat(tree.path("shared/Del.bat").c_str(), &st), 0);
}

TEST(SystemBatch, AFileThatCannotBeCreatedRaisesTheStreamMessage)
{
    TempTree tree;
    tree.dir("readonly");
    ::chmod(tree.path("readonly").c_str(), 0555);
    tree.file("plainfile");

    struct Case
    {
        std::string folder;
        std::string reason;
    };
    const Case cases[] = {
        {tree.path("readonly"), "Permission denied"},
        {tree.path("plainfile"), "Not a directory"},
    };
    for (const auto& c : cases) {
        const std::string path = c.folder + "/Del.bat";
        EXPECT_EQ(WriteFailureAsUser(c.folder), CannotCreate(path, c.reason));
        struct stat st = {};
        EXPECT_NE(::lstat(path.c_str(), &st), 0) << path;
    }
}

// Whatever stands at the batch's name in the user's own folder (a link, a FIFO) is
// replaced by the new file, never written through, and never waited on.
TEST(SystemBatch, AnEntryAtTheBatchNameIsReplacedNotWrittenThrough)
{
    TempTree tree;
    for (const char* dir : {"link", "dangling", "fifo", "elsewhere"}) {
        tree.dir(dir);
        ASSERT_TRUE(GiveToUser(tree.path(dir)));
    }
    const std::string target = tree.file("elsewhere/notes", "the user's notes");
    ASSERT_TRUE(GiveToUser(target));
    ASSERT_TRUE(GiveToUser(tree.symlink(target, "link/Del.bat")));
    ASSERT_TRUE(GiveToUser(tree.symlink(tree.path("elsewhere/made"), "dangling/Del.bat")));
    const std::string fifo = tree.path("fifo/Del.bat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(GiveToUser(fifo));
    // A reader, so that a writer that opens the FIFO gets through instead of waiting.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    for (const char* folder : {"link", "dangling", "fifo"}) {
        ModuleHost host(tree.path(folder) + "/vantrel");
        const std::string written = tree.path(folder) + "/Del.bat";
        EXPECT_EQ(AsUser([&] { return WriteOutcome(host); }), written);
        EXPECT_TRUE(IsRegularFile(written)) << written;
        if (IsRegularFile(written)) {
            EXPECT_EQ(ReadWholeFile(written), ExpectedBytes());
        }
    }
    EXPECT_EQ(ReadWholeFile(target), "the user's notes");
    EXPECT_FALSE(testsupport::Exists(tree.path("elsewhere/made")));
    EXPECT_EQ(Drain(reader), "");
    ::close(reader);
}

// Root, in folders another user owns (here nobody, a real second user): links and a FIFO
// that user put at the batch's name, and his home as the state folder. Root writes nothing
// there, nor beside an installed program in a system folder, which is root's own.
TEST(SystemBatch, RootWritesNothingWhereAnotherUserHasASayNorInASystemFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, with the user nobody as the other user";
    if (const char* why = testsupport::WhyNoUnprivilegedUser(); *why != '\0')
        GTEST_SKIP() << why;
    TempTree tree;
    const std::string secret = tree.file("root/secret", "root's own");
    ::chmod(secret.c_str(), 0600);
    for (const char* dir : {"link", "dangling", "fifo", "home"}) {
        tree.dir(dir);
        ASSERT_TRUE(GiveToUser(tree.path(dir)));
    }
    ASSERT_TRUE(GiveToUser(tree.symlink(secret, "link/Del.bat")));
    ASSERT_TRUE(GiveToUser(tree.symlink(tree.path("root/made"), "dangling/Del.bat")));
    const std::string fifo = tree.path("fifo/Del.bat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_TRUE(GiveToUser(fifo));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    tree.file("usr/bin/vantrel");
    tree.file("usr/libexec/vantrel/vantrel-batch");
    tree.file("plainfile");
    const std::string rootState = tree.path("rootstate/vantrel");
    const std::string theirState = tree.path("home/.local/state/vantrel");

    struct Case
    {
        std::string program, state, result; // result: the path written, or the error's message
    };
    const Case cases[] = {
        {"link/vantrel", rootState, rootState + "/Del.bat"},
        {"dangling/vantrel", rootState, rootState + "/Del.bat"},
        {"fifo/vantrel", rootState, rootState + "/Del.bat"},
        {"usr/bin/vantrel", rootState, rootState + "/Del.bat"},
        // The program's folder takes nothing; the other user's home takes nothing either.
        {"plainfile/vantrel", theirState, CannotCreate(theirState + "/Del.bat", "Permission denied")},
    };
    for (const auto& c : cases) {
        ModuleHost host(tree.path(c.program), c.state);
        const std::string result = WriteOutcome(host);
        EXPECT_EQ(result, c.result) << c.program;
        if (result == rootState + "/Del.bat") {
            EXPECT_EQ(ReadWholeFile(result), ExpectedBytes());
        }
    }
    EXPECT_EQ(ReadWholeFile(secret), "root's own");
    EXPECT_FALSE(testsupport::Exists(tree.path("root/made")));
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(Drain(reader), "");
    ::close(reader);
    EXPECT_FALSE(testsupport::Exists(tree.path("usr/bin/Del.bat")));
    EXPECT_EQ(testsupport::DirectoryOrder(tree.path("home")), std::vector<std::string>{});
}

#endif

} // namespace
