// SPDX-License-Identifier: GPL-3.0-or-later
// The batch runner: which commands a line holds and what each of them does.
#include "host/linux/batch_runner/batch_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/linux/batch_runner/batch_commands.h"
#include "host/linux/batch_runner/batch_line.h"
#include "host/linux/batch_runner/upper_case.h"
#include "host/linux/unique_fd.h"

namespace cleanup::batch {
namespace {

enum class Kind { Delete, RemoveDirectory, MakeDirectory, Comment, Other };

Kind KindOf(std::string_view name)
{
    if (!name.empty() && name.front() == '@')
        name.remove_prefix(1); // echo suppression
    if (!name.empty() && name.front() == ':')
        return Kind::Comment; // labels and "::" comments
    const std::string upper = Upper(name);
    if (upper == "DEL" || upper == "ERASE")
        return Kind::Delete;
    if (upper == "RD" || upper == "RMDIR")
        return Kind::RemoveDirectory;
    if (upper == "MD" || upper == "MKDIR")
        return Kind::MakeDirectory;
    if (upper == "REM")
        return Kind::Comment;
    return Kind::Other;
}

// /a alone takes every entry, /a:h (or /ah) hidden ones only, /a:-h the others.
HiddenEntries HiddenFromAttributeOption(std::string_view option)
{
    const std::string letters = Upper(option.substr(2));
    const auto h = letters.find('H');
    if (h == std::string::npos)
        return HiddenEntries::Include;
    return h > 0 && letters[h - 1] == '-' ? HiddenEntries::Skip : HiddenEntries::Only;
}

// The text of the batch file at `path` when it can only have been written by the user the
// runner runs as: a regular file (no link followed, no FIFO waited on) with no second name,
// owned by that user, that no one else may write to. The window writes it so, into a
// folder of that user's own.
std::optional<std::string> ReadOwnBatchFile(const std::string& path)
{
    const host::linux_host::UniqueFd file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (!file.valid() || ::fstat(file.get(), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

struct Step
{
    Kind kind;
    std::vector<TargetPath> paths;
    DeleteOptions del;
    bool tree = false; // /s of rd
};

} // namespace

void RunBatchLine(std::string_view line, const BatchVariables& variables, BatchEffects& effects)
{
    const auto commands = ParseLine(line, variables);
    if (!commands)
        return;

    // Every path on the line is checked before any command on it runs.
    std::vector<Step> steps;
    for (const auto& command : *commands) {
        if (command.empty())
            continue;
        const Kind kind = KindOf(command.front().text);
        if (kind == Kind::Comment)
            break;
        if (kind == Kind::Other)
            continue;
        Step step{kind, {}, {}, false};
        for (std::size_t i = 1; i < command.size(); ++i) {
            const Argument& argument = command[i];
            if (argument.option) {
                const char letter = argument.text.size() > 1 ? Upper(argument.text.substr(1, 1))[0] : '\0';
                if (letter == 'S') {
                    step.del.recursive = true;
                    step.tree = true;
                } else if (letter == 'A') {
                    step.del.hidden = HiddenFromAttributeOption(argument.text);
                }
                continue;
            }
            auto path = ToTargetPath(argument);
            if (!path)
                return;
            step.paths.push_back(std::move(*path));
        }
        steps.push_back(std::move(step));
    }

    for (const auto& step : steps) {
        for (const auto& path : step.paths) {
            switch (step.kind) {
            case Kind::Delete:
                DeleteFiles(path, step.del, effects);
                break;
            case Kind::RemoveDirectory:
                RemoveDirectory(path, step.tree, effects);
                break;
            case Kind::MakeDirectory:
                MakeDirectory(path, effects);
                break;
            case Kind::Comment:
            case Kind::Other:
                break;
            }
        }
    }
}

void RunBatchLine(std::string_view line, const BatchVariables& variables)
{
    BatchEffects effects;
    RunBatchLine(line, variables, effects);
}

void RunBatchText(std::string_view text, const BatchVariables& variables, BatchEffects& effects)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        RunBatchLine(line, variables, effects);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

void RunBatchText(std::string_view text, const BatchVariables& variables)
{
    BatchEffects effects;
    RunBatchText(text, variables, effects);
}

bool RunBatchFile(const std::string& path, const BatchVariables& variables, BatchEffects& effects)
{
    const auto text = ReadOwnBatchFile(path);
    if (!text)
        return false;
    RunBatchText(*text, variables, effects);
    return true;
}

bool RunBatchFile(const std::string& path, const BatchVariables& variables)
{
    BatchEffects effects;
    return RunBatchFile(path, variables, effects);
}

bool FindsWindowsFolders(const BatchVariables& variables)
{
    for (const char* name : {"SYSTEMDRIVE", "WINDIR", "USERPROFILE"})
        if (variables.value(name))
            return true;
    return false;
}

std::string ReportText(bool foldersFound, const BatchEffects& effects)
{
    return "folders=" + std::string(foldersFound ? "1" : "0") + "\nfiles=" + std::to_string(effects.files())
        + "\nbytes=" + std::to_string(effects.bytes()) + "\n";
}

namespace {

// Writes `text` as the file at `path`: a new file beside it first, then renamed into
// place, so that a reader finds the whole report or none.
void WriteReport(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".XXXXXX";
    const host::linux_host::UniqueFd file(::mkstemp(temporary.data()));
    if (!file.valid())
        return;
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(file.get(), rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ::unlink(temporary.c_str());
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        ::unlink(temporary.c_str());
}

// Writes each path with the NUL byte that ends it, all of it or until stdout fails.
void PrintPath(const std::string& path)
{
    std::fwrite(path.c_str(), 1, path.size() + 1, stdout);
}

} // namespace

int RunnerMain(int argc, char** argv) noexcept
{
    // Run without a window: whatever happens stays inside.
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        const BatchVariables variables = BatchVariables::FromProcess();
        const bool foldersFound = FindsWindowsFolders(variables);
        if (args.size() == 2 && args[0] == "--dry-run") {
            BatchEffects effects(PrintPath);
            RunBatchFile(std::string(args[1]), variables, effects);
            std::fflush(stdout);
            return foldersFound ? 0 : 1;
        }
        if (args.size() == 3 && args[0] == "--report") {
            BatchEffects effects;
            RunBatchFile(std::string(args[2]), variables, effects);
            WriteReport(std::string(args[1]), ReportText(foldersFound, effects));
            return 0;
        }
        if (!args.empty())
            RunBatchFile(std::string(args[0]), variables);
    } catch (...) {
    }
    return 0;
}

} // namespace cleanup::batch
