// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the batch line parser and the path check. The input's lines before the last
// are NAME=VALUE variables; the last line is the batch line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/linux/batch_runner/batch_line.h"

namespace {

using cleanup::batch::Argument;
using cleanup::batch::BatchVariables;
using cleanup::batch::TargetPath;

// Stops the run with a message naming the broken property; the abort makes the fuzzer record the
// input as a crash.
void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The line without its quotes and without the blanks and "&" outside quotes: what the
// arguments hold between them when nothing is expanded.
std::string ArgumentBytes(std::string_view line, std::size_t& commands)
{
    std::string kept;
    bool quoted = false;
    // Counting starts at one because a line without "&" is still one command; e.g. `a & "b&c" & d`
    // counts 3 and keeps "ab&cd", since the quoted "&" is an ordinary byte.
    commands = 1;
    // Quote marks toggle the state and are dropped; an unbalanced quote leaves the rest of the
    // line quoted, so its blanks and "&" are kept.
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '&')
            ++commands;
        else if (quoted || (c != ' ' && c != '\t'))
            kept.push_back(c);
    }
    return kept;
}

// "\" read as "/", empty components dropped; nothing unless absolute and free of "." and "..".
std::optional<std::vector<std::string>> Components(std::string path)
{
    // Backslashes become slashes first, so "\a\b" and "/a/b" split into the same components.
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Testing <= lets the segment after the last slash be read; e.g. "/a//b/" yields segments "",
    // "a", "", "b", "" and keeps only ["a", "b"].
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        // A "." or ".." anywhere rejects the whole path instead of being resolved against its
        // neighbours.
        if (part == "." || part == "..")
            return std::nullopt;
        if (!part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    // The bare root "/" has no components, so it is never a target.
    if (parts.empty())
        return std::nullopt;
    return parts;
}

// One path segment: not empty, not a dot name, and holding neither separator.
bool IsComponent(std::string_view part)
{
    return !part.empty() && part != "." && part != ".."
        && part.find_first_of("/\\") == std::string_view::npos;
}

void CheckTarget(const Argument& argument)
{
    const auto target = cleanup::batch::ToTargetPath(argument);
    const auto expected = Components(argument.text);
    // ToTargetPath must accept exactly the arguments whose text Components accepts.
    Require(
        target.has_value() == expected.has_value(), "a path is taken exactly when it is absolute and clean");
    if (!target)
        return;
    // anchorIsValue must agree with whether the parse recorded a leading expanded value.
    Require(target->anchorIsValue == (argument.anchorLength > 0), "the anchor is a value when one leads");
    Require(!target->anchor.empty() && target->anchor.front() == '/', "the anchor is absolute");
    std::vector<std::string> parts;
    auto anchorParts = Components(target->anchor);
    // Components rejects "/" because it has no parts, so the bare root is allowed here and
    // contributes nothing.
    Require(target->anchor == "/" || anchorParts.has_value(), "the anchor is a clean path");
    if (target->anchor != "/")
        parts = *anchorParts;
    for (const auto& part : target->below) {
        Require(IsComponent(part), "every directory below the anchor is one clean component");
        parts.push_back(part);
    }
    Require(IsComponent(target->last), "the last component is one clean component");
    parts.push_back(target->last);
    // Anchor parts, directories and last, in that order, must rebuild the split text; e.g.
    // "/a\b\c" with anchor "/a", below ["b"] and last "c" gives [a, b, c].
    Require(parts == *expected, "anchor, directories and last make up the path");
}

BatchVariables VariablesFrom(std::string_view definitions)
{
    BatchVariables variables;
    // Each newline-ended entry is one definition; an entry without "=" is skipped, and the value
    // keeps everything after the first "=", later "=" signs included.
    while (!definitions.empty()) {
        const auto end = definitions.find('\n');
        const std::string_view entry = definitions.substr(0, end);
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos)
            variables.set(entry.substr(0, equals), std::string(entry.substr(equals + 1)));
        if (end == std::string_view::npos)
            break;
        // A final entry without a trailing newline ends the loop at the break; a trailing newline
        // ends it through the emptied view.
        definitions.remove_prefix(end + 1);
    }
    return variables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Everything after the last newline is the batch line and everything before it the
    // definitions; input without a newline is a line with no variables.
    const auto lastNewline = input.rfind('\n');
    const std::string_view line
        = lastNewline == std::string_view::npos ? input : input.substr(lastNewline + 1);
    const BatchVariables variables = VariablesFrom(
        lastNewline == std::string_view::npos ? std::string_view() : input.substr(0, lastNewline));

    const auto commands = cleanup::batch::ParseLine(line, variables);
    std::size_t expectedCommands = 0;
    const std::string bytes = ArgumentBytes(line, expectedCommands);
    // The checks treat a line without "%" and without NUL as having nothing to expand.
    const bool plain = line.find('%') == std::string_view::npos && line.find('\0') == std::string_view::npos;
    if (plain)
        Require(commands.has_value(), "a line with nothing to expand is always read");
    if (line.find('\0') != std::string_view::npos)
        Require(!commands.has_value(), "a line holding a NUL byte is never run");
    if (!commands)
        return 0;
    // This holds for every parsed line, plain or not, so expanded values must never add or remove
    // command separators.
    Require(commands->size() == expectedCommands, "one command per \"&\" outside quotes, plus one");

    std::string joined;
    for (const auto& command : *commands) {
        for (const auto& argument : command) {
            Require(!argument.option || argument.text.starts_with('/'), "an option begins with \"/\"");
            Require(
                argument.anchorLength <= argument.text.size(), "the leading value lies within the argument");
            // Argument texts are joined without separators to compare with ArgumentBytes, which
            // likewise drops blanks, quotes and unquoted "&".
            joined += argument.text;
            CheckTarget(argument);
        }
    }
    // Only plain lines are compared, since an expanded value replaces the bytes that named it.
    if (plain)
        Require(joined == bytes, "without variables the arguments hold the line's bytes");
    return 0;
}
