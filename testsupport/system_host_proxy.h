// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own host, to derive from: every call goes to host::SystemHost(), and a
// test overrides only what it replaces. Tests above host/ use it instead of naming a
// particular system's host.
#pragma once

#include "host/host.h"

namespace testsupport {

// Forwards every host call to the real system host, which the private static system() looks up
// again on each call. The proxy keeps no state of its own. A test derives from it and overrides
// only the calls it needs to fake, while every other call still reaches the actual system.
class SystemHostProxy : public host::Host
{
public:
    // Each call hands back a fresh tree from the system. A test that wants a slowed or pruned walk
    // can override this method and wrap the result, for instance in DirectoryTreeProxy.
    std::unique_ptr<host::DirectoryTree> newDirectoryTree() override { return system().newDirectoryTree(); }
    std::unique_ptr<host::FileRemover> newFileRemover() override { return system().newFileRemover(); }
    std::string modulePath() override { return system().modulePath(); }
    std::string directoryProblem(const std::string& path) override { return system().directoryProblem(path); }
    std::string programIconFile(const std::string& programPath) override
    {
        return system().programIconFile(programPath);
    }
    std::string stateDirectory() override { return system().stateDirectory(); }
    std::string writeOwnFile(
        const std::string& directory, std::string_view name, std::string_view bytes, bool makeFolder) override
    {
        return system().writeOwnFile(directory, name, bytes, makeFolder);
    }
    std::vector<host::Drive> drives() override { return system().drives(); }
    std::optional<host::RegistryValue> readMachineValue(
        std::string_view keyPath, std::string_view valueName) override
    {
        return system().readMachineValue(keyPath, valueName);
    }
    // This reaches the system's real machine-wide store, so a test that must not change the
    // machine overrides it.
    bool writeMachineString(
        std::string_view keyPath, std::string_view valueName, std::string_view text) override
    {
        return system().writeMachineString(keyPath, valueName, text);
    }
    int systemDefaultLanguageId() override { return system().systemDefaultLanguageId(); }
    std::string desktopDirectory() override { return system().desktopDirectory(); }
    void createShellLink(
        const host::ShellLink& link, const std::string& directory, const std::string& name) override
    {
        system().createShellLink(link, directory, name);
    }
    std::string loadString(int id) override { return system().loadString(id); }
    // Unless a test overrides it, this starts the batch on the real system.
    void startBatch(const std::string& path) override { system().startBatch(path); }
    bool batchReports() override { return system().batchReports(); }
    std::optional<host::BatchReport> batchReport(const std::string& path) override
    {
        return system().batchReport(path);
    }
    host::BatchPreview previewBatch(const std::string& path) override { return system().previewBatch(path); }
    bool runningAsAdministrator() override { return system().runningAsAdministrator(); }

private:
    // The host is looked up on every call rather than stored, so the proxy has no members to set
    // up.
    static host::Host& system() { return host::SystemHost(); }
};

} // namespace testsupport
