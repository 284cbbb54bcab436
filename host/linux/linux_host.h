// SPDX-License-Identifier: GPL-3.0-or-later
// The Host of a Linux desktop.
#pragma once

#include <utility>

#include "host/host.h"
#include "host/linux/package_files.h"

namespace host::linux_host {

class LinuxHost : public Host
{
public:
    // `packages`: where the databases of installed packages are, whose files no delete
    // pass removes (the system's own unless a test says otherwise).
    explicit LinuxHost(PackageDatabases packages = {})
        : packages_(std::move(packages))
    {
    }
    std::unique_ptr<DirectoryTree> newDirectoryTree() override;
    std::unique_ptr<FileRemover> newFileRemover() override;
    std::string modulePath() override;
    std::string directoryProblem(const std::string& path) override;
    std::string programIconFile(const std::string& programPath) override;
    std::string stateDirectory() override;
    std::string writeOwnFile(const std::string& directory, std::string_view name, std::string_view bytes,
        bool makeFolder) override;
    std::vector<Drive> drives() override;
    std::optional<RegistryValue> readMachineValue(
        std::string_view keyPath, std::string_view valueName) override;
    bool writeMachineString(
        std::string_view keyPath, std::string_view valueName, std::string_view text) override;
    int systemDefaultLanguageId() override;
    std::string desktopDirectory() override;
    void createShellLink(
        const ShellLink& link, const std::string& directory, const std::string& name) override;
    std::string loadString(int id) override;
    void startBatch(const std::string& path) override;
    bool runningAsAdministrator() override;

private:
    PackageDatabases packages_;
};

// Whether a volume of this type, mounted from `source`, is a drive that Search All walks:
// a local file system that stores files, and no read-only image on a loop device.
bool IsSearchableVolume(std::string_view type, std::string_view source, bool readOnly);

} // namespace host::linux_host
