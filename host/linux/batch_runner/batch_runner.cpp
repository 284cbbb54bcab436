// SPDX-License-Identifier: GPL-3.0-or-later
// The batch runner: which commands a line holds and what each of them does.
#include "host/linux/batch_runner/batch_runner.h"

#include <fstream>
#include <iterator>

#include "host/linux/batch_runner/batch_commands.h"
#include "host/linux/batch_runner/batch_line.h"
#include "host/linux/batch_runner/upper_case.h"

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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    RunBatchText(text, variables);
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
