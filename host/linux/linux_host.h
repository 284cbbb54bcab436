// SPDX-License-Identifier: GPL-3.0-or-later
// The Host of a Linux desktop.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/linux/removal/package_files.h"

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
    bool batchReports() override { return true; }
    std::optional<BatchReport> batchReport(const std::string& path) override;
    BatchPreview previewBatch(const std::string& path) override;
    bool runningAsAdministrator() override;

private:
    PackageDatabases packages_;
};

// Whether a volume of this type, mounted from `source`, is a drive that Search All walks:
// a local file system that stores files, and no read-only image on a loop device.
bool IsSearchableVolume(std::string_view type, std::string_view source, bool readOnly);

// One row of the mount table, as the drive list weighs it.
struct MountedVolume
{
    std::string point; // where it is mounted
    std::string root; // the folder of its file system that it shows: "/" for all of it
    std::string type;
    std::string parentType; // the type of the mount it lies on; empty for none
    std::string source;
    std::uint64_t device = 0; // the device its root folder reports
    bool storesFiles = false; // IsSearchableVolume, with a root folder that answers
};

// Which rows of the mount table (in its order) Search All walks: those that store files,
// not hidden by a later mount at the same point, outside the system's locations (at or
// below /dev, /proc or /sys, inside a pseudo file system, or a file system in memory
// mounted at a folder named dev, proc, sys or run, as /run/user/1000 or a chroot's
// dev/shm), and not a part of a file system whose files a drive already lists (a bind
// mount of a folder the walk of another drive reaches).
std::vector<bool> ChooseDrives(const std::vector<MountedVolume>& volumes);

} // namespace host::linux_host
