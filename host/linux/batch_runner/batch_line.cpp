// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting and expanding batch lines, and turning arguments into checked paths.
#include "host/linux/batch_runner/batch_line.h"

#include <algorithm>

namespace cleanup::batch {
namespace {

// One argument as split from the line, before any %name% in it is expanded.
struct RawArgument
{
    std::string text;
    bool option = false;
};

// Example: `del /s "a b"&rd x` gives two commands, [del, /s, a b] and [rd, x]. Blanks and "&"
// inside quotes stay in the text, and two "&" in a row leave an empty command between them.
std::vector<std::vector<RawArgument>> Split(std::string_view line)
{
    std::vector<std::vector<RawArgument>> commands(1);
    RawArgument current;
    bool started = false;
    bool quoted = false;
    // Only a started argument is kept: runs of blanks add nothing, while `""` sets started and so
    // adds one empty argument.
    auto finish = [&] {
        if (started)
            commands.back().push_back(std::move(current));
        current = RawArgument();
        started = false;
    };
    for (const char c : line) {
        if (!quoted && (c == ' ' || c == '\t')) {
            finish();
        } else if (!quoted && c == '&') {
            finish();
            commands.emplace_back();
        } else if (c == '"') {
            quoted = !quoted;
            started = true;
        } else {
            // Only the first character sets option, so a quoted "/s" begins with a quote and stays
            // a path, not an option.
            if (!started)
                current.option = c == '/';
            current.text.push_back(c);
            started = true;
        }
    }
    finish();
    return commands;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Expands %name% and %%; nothing when a variable or batch parameter has no value.
std::optional<Argument> Expand(const RawArgument& raw, const BatchVariables& variables)
{
    Argument out;
    out.option = raw.option;
    const std::string& text = raw.text;
    std::size_t i = 0;
    // Example: with TEMP set to /tmp, `%TEMP%\x` becomes `/tmp\x` and `%%` becomes one "%". A "%"
    // with no closing "%" after it is copied as it stands.
    while (i < text.size()) {
        if (text[i] != '%') {
            out.text.push_back(text[i++]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out.text.push_back('%');
            i += 2;
            continue;
        }
        // %0 to %9 and %*: the runner is given no parameters.
        if (i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == '*'))
            return std::nullopt;
        const auto close = text.find('%', i + 1);
        if (close == std::string::npos) {
            out.text.push_back(text[i++]);
            continue;
        }
        const auto name = std::string_view(text).substr(i + 1, close - i - 1);
        const auto value = variables.value(name);
        if (!value)
            return std::nullopt;
        // Only a variable that begins the argument can become its anchor; a value that appears
        // later in the text is treated as ordinary path text.
        if (i == 0)
            out.anchorLength = variables.ownLength(name);
        out.text += *value;
        i = close + 1;
    }
    return out;
}

} // namespace

// Each argument of every command is expanded before any command is returned; one failure drops the
// whole line.
std::optional<std::vector<Command>> ParseLine(std::string_view line, const BatchVariables& variables)
{
    // A path is handed to the system as a C string: a NUL would cut it short.
    if (line.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<Command> commands;
    for (const auto& raw : Split(line)) {
        Command command;
        for (const auto& argument : raw) {
            auto expanded = Expand(argument, variables);
            if (!expanded)
                return std::nullopt;
            command.push_back(std::move(*expanded));
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

std::optional<TargetPath> ToTargetPath(const Argument& argument)
{
    std::string path = argument.text;
    // Backslashes are turned into slashes before anything else, so the later checks for an
    // absolute path and a trailing separator see only "/".
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() != '/')
        return std::nullopt;

    std::vector<std::string> components;
    std::vector<std::size_t> ends;
    std::size_t start = 0;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty part, from "//" or a trailing "/", adds no component.
        if (end > start) {
            std::string part = path.substr(start, end - start);
            if (part == "." || part == "..")
                return std::nullopt;
            components.push_back(std::move(part));
            ends.push_back(end);
        }
        start = end + 1;
    }
    if (components.empty())
        return std::nullopt;

    // The anchor is the whole components of the leading value, never the last one:
    // the last is always looked up in its parent without following a link.
    const std::size_t anchorEnd = std::min(argument.anchorLength, path.size());
    std::size_t anchored = 0;
    while (anchored < ends.size() && ends[anchored] <= anchorEnd)
        ++anchored;
    anchored = std::min(anchored, components.size() - 1);

    TargetPath target;
    target.anchorIsValue = argument.anchorLength > 0;
    target.anchor = "/";
    for (std::size_t i = 0; i < anchored; ++i) {
        if (i > 0)
            target.anchor.push_back('/');
        target.anchor += components[i];
    }
    target.below.assign(components.begin() + static_cast<std::ptrdiff_t>(anchored), components.end() - 1);
    target.last = components.back();
    // Example: "/tmp/x/" gives last "x" with trailingSeparator set.
    target.trailingSeparator = path.back() == '/';
    return target;
}

} // namespace cleanup::batch
