// SPDX-License-Identifier: GPL-3.0-or-later
// The Host of a Windows desktop: kernel32, advapi32, shell32 and ole32, with paths and
// texts in the ANSI code page (the walk and the remover reach paths through the wide
// calls, extended_path.h).
#pragma once

#include "host/host.h"

namespace host::windows_host {

class WindowsHost : public Host
{
public:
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
    // cmd runs the batch unobserved: it leaves no report and has no dry run.
    bool batchReports() override { return false; }
    std::optional<BatchReport> batchReport(const std::string&) override { return std::nullopt; }
    BatchPreview previewBatch(const std::string&) override { return {}; }
    bool runningAsAdministrator() override;
};

// The system's message for the error code `error` (GetLastError), on one line.
std::string SystemMessage(unsigned long error);

} // namespace host::windows_host
