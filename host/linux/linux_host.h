// The Host of a Linux desktop.
#pragma once

#include "host/host.h"

namespace host::linux_host {

class LinuxHost : public Host
{
public:
    std::unique_ptr<DirectoryTree> newDirectoryTree() override;
    std::unique_ptr<FileRemover> newFileRemover() override;
    std::string modulePath() override;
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
};

// Whether a file system of this type stores files (and so makes a drive).
bool IsStorageFileSystem(std::string_view type);

} // namespace host::linux_host
