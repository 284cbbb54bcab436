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
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using testsupport::ReadWholeFile;
using testsupport::TempTree;

std::vector<std::string> RealLines()
{
    return {cleanup::kBatchLines.begin(), cleanup::kBatchLines.end()};
}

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

    cleanup::WriteBatchFile(path, RealLines());

    EXPECT_EQ(ReadWholeFile(path), expected);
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

// The message of the error WriteBatchFile raised as an unprivileged user, or "".
std::string WriteFailureAsUser(const std::string& path)
{
    return AsUser([&] {
        try {
            cleanup::WriteBatchFile(path, RealLines());
        } catch (const host::Error& error) {
            return std::string(error.what());
        }
        return std::string();
    });
}

TEST(SystemBatch, AProgramFolderThatCannotBeWrittenSendsTheBatchToTheStateFolder)
{
    TempTree tree;
    tree.dir("open");
    tree.dir("readonly");
    tree.dir("home");
    tree.dir("lockedhome");
    for (const char* dir : {"open", "home"})
        ::chmod(tree.path(dir).c_str(), 0777);
    for (const char* dir : {"readonly", "lockedhome"})
        ::chmod(tree.path(dir).c_str(), 0555);
    cleanup::WriteBatchFile(tree.path("reference"), RealLines());
    const std::string expected = ReadWholeFile(tree.path("reference"));

    struct Case
    {
        std::string program, state, result; // result: the path written, or the error's message
    };
    const Case cases[] = {
        // A writable program folder keeps the batch; the state folder is not made.
        {"open/vantrel", "home/unused/vantrel", tree.path("open/Del.bat")},
        // An installed program: the state folder and its missing parents are made.
        {"readonly/vantrel", "home/.local/state/vantrel", tree.path("home/.local/state/vantrel/Del.bat")},
        // Neither can take it: the message names the last place tried.
        {"readonly/vantrel", "lockedhome/.local/state/vantrel",
            "Cannot create file \"" + tree.path("lockedhome/.local/state/vantrel/Del.bat")
                + "\". Permission denied"},
        // No state folder at all: the program folder's own failure.
        {"readonly/vantrel", "",
            "Cannot create file \"" + tree.path("readonly/Del.bat") + "\". Permission denied"},
    };
    for (const auto& c : cases) {
        ModuleHost host(tree.path(c.program), c.state.empty() ? std::string() : tree.path(c.state));
        const std::string result = AsUser([&] {
            try {
                return cleanup::WriteSystemBatch(host, RealLines());
            } catch (const host::Error& error) {
                return std::string(error.what());
            }
        });
        EXPECT_EQ(result, c.result) << c.program << " " << c.state;
        if (result.rfind("Cannot", 0) != 0) {
            EXPECT_EQ(ReadWholeFile(result), expected) << result;
        }
    }
    struct stat st = {};
    EXPECT_NE(::lstat(tree.path("home/unused").c_str(), &st), 0);
    EXPECT_NE(::lstat(tree.path("readonly/Del.bat").c_str(), &st), 0);
}

TEST(SystemBatch, AFileThatCannotBeCreatedRaisesTheStreamMessage)
{
    TempTree tree;
    tree.dir("readonly");
    ::chmod(tree.path("readonly").c_str(), 0555);
    tree.file("plainfile");

    struct Case
    {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {tree.path("readonly/Del.bat"), "Permission denied"},
        {tree.path("plainfile/Del.bat"), "Not a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteFailureAsUser(c.path), "Cannot create file \"" + c.path + "\". " + c.reason);
        struct stat st = {};
        EXPECT_NE(::lstat(c.path.c_str(), &st), 0) << c.path;
    }
}

#endif

} // namespace
