// SPDX-License-Identifier: GPL-3.0-or-later
// The batch runner: which commands a line holds and what each of them does.
#include "host/linux/batch_runner/batch_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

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

void RunBatchLine(std::string_view line, const BatchVariables& variables)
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
                DeleteFiles(path, step.del);
                break;
            case Kind::RemoveDirectory:
                RemoveDirectory(path, step.tree);
                break;
            case Kind::MakeDirectory:
                MakeDirectory(path);
                break;
            case Kind::Comment:
            case Kind::Other:
                break;
            }
        }
    }
}

void RunBatchText(std::string_view text, const BatchVariables& variables)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        RunBatchLine(line, variables);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool RunBatchFile(const std::string& path, const BatchVariables& variables)
{
    const auto text = ReadOwnBatchFile(path);
    if (!text)
        return false;
    RunBatchText(*text, variables);
    return true;
}

int RunnerMain(int argc, char** argv) noexcept
{
    // Run without a window: whatever happens stays inside.
    try {
        if (argc >= 2 && argv[1])
            RunBatchFile(argv[1], BatchVariables::FromProcess());
    } catch (...) {
    }
    return 0;
}

} // namespace cleanup::batch
