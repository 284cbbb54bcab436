// SPDX-License-Identifier: GPL-3.0-or-later
// What a run of the system-junk batch reports: its report read back once the run has
// written it, and a dry run of vantrel-batch whose paths become a list like a search's.
#include "host/linux/batch_report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "host/linux/install_layout.h"
#include "host/linux/linux_host.h"
#include "host/linux/unique_fd.h"
#include "host/linux/walk/posix_directory_tree.h"
#include "host/path.h"

namespace host::linux_host {
namespace {

// The whole of what `fd` gives until its end.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The number after `key` on its line of `text`.
std::optional<std::uint64_t> ReportNumber(std::string_view text, std::string_view key)
{
    std::size_t at = 0;
    while (at < text.size() && text.substr(at, key.size()) != key) {
        const auto end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    if (at >= text.size())
        return std::nullopt;
    const char* first = text.data() + at + key.size();
    const char* last = text.data() + text.size();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first || (end != last && *end != '\n'))
        return std::nullopt;
    return value;
}

// Runs vantrel-batch --dry-run on `batch`, waits for it, and returns what it printed
// and whether it found the Windows folders (exit status 0).
std::pair<std::string, bool> DryRun(const std::string& program, const std::string& batch)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, writing.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string argument0 = program;
    std::string option = "--dry-run";
    std::string argument1 = batch;
    char* const argv[] = {argument0.data(), option.data(), argument1.data(), nullptr};
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    writing.reset(); // the output ends when the child's copy closes
    if (failed != 0)
        return {};
    std::string output = ReadAll(reading.get());
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return {std::move(output), WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Each path with where it lies and its size, as a search from its own folder lists it.
void AddFiles(std::string_view paths, BatchPreview& preview)
{
    PosixDirectoryTree tree;
    std::string openFolder;
    bool open = false;
    while (!paths.empty()) {
        const auto end = paths.find('\0');
        const std::string path(paths.substr(0, end));
        paths.remove_prefix(end == std::string_view::npos ? paths.size() : end + 1);
        const std::string withSeparator = DirectoryOf(path);
        if (withSeparator.empty() || withSeparator.size() == path.size())
            continue;
        // The folder as a search root: no separator at its end, except the root's own.
        const std::string folder
            = withSeparator.size() > 1 ? withSeparator.substr(0, withSeparator.size() - 1) : withSeparator;
        if (folder != openFolder) {
            openFolder = folder;
            open = tree.openRoot(folder);
        }
        if (!open)
            continue; // gone since the dry run: nothing to list
        const auto bytes = tree.fileSize(std::string_view(path).substr(withSeparator.size()));
        const FoundIn foundIn{tree.currentDirectory(), static_cast<std::uint32_t>(folder.size())};
        preview.files.push_back({path, foundIn, {bytes.value_or(0), bytes.has_value(), false}});
    }
}

} // namespace

std::string BatchReportPath(const std::string& batchPath)
{
    return batchPath + ".report";
}

std::optional<BatchReport> ParseBatchReport(std::string_view text)
{
    const auto folders = ReportNumber(text, "folders=");
    const auto files = ReportNumber(text, "files=");
    const auto bytes = ReportNumber(text, "bytes=");
    if (!folders || !files || !bytes)
        return std::nullopt;
    return BatchReport{*folders != 0, *files, *bytes};
}

std::optional<BatchReport> LinuxHost::batchReport(const std::string& path)
{
    // Only a report the user's own runner wrote counts: a regular file of theirs.
    const UniqueFd file(
        ::open(BatchReportPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    return ParseBatchReport(ReadAll(file.get()));
}

BatchPreview LinuxHost::previewBatch(const std::string& path)
{
    BatchPreview preview;
    const std::string module = modulePath();
    if (module.empty())
        return preview;
    const auto [paths, foldersFound] = DryRun(CompanionProgram(module, "vantrel-batch"), path);
    preview.foldersFound = foldersFound;
    AddFiles(paths, preview);
    return preview;
}

} // namespace host::linux_host
