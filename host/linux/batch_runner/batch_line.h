// SPDX-License-Identifier: GPL-3.0-or-later
// One batch line read the way cmd reads it, in the safe form: split into commands
// and arguments first, then expanded, so that a value is always one argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/linux/batch_runner/batch_variables.h"

namespace cleanup::batch {

struct Argument
{
    std::string text; // expanded, quotes removed, separators as written
    bool option = false; // began with "/" as written, before expansion
    std::size_t anchorLength = 0; // length of the user's own part of the value it began with, if any
};

// The command's name first, then its arguments.
using Command = std::vector<Argument>;

// Splits `line` at "&" into commands and each at blanks into arguments ("..." keeps
// blanks), then expands every %name% of the whole line. Nothing when the line names
// a variable that has no value or holds a NUL byte: such a line is not run at all.
std::optional<std::vector<Command>> ParseLine(std::string_view line, const BatchVariables& variables);

// An absolute path split where links stop being followed.
struct TargetPath
{
    std::string anchor; // a variable's own value (opened as given), else "/"
    bool anchorIsValue = false;
    std::vector<std::string> below; // the directories between the anchor and `last`
    std::string last; // the final component: a mask for del
    bool trailingSeparator = false;
};

// "\" read as "/"; nothing when the path is not absolute, is the root itself, or
// has a "." or ".." component.
std::optional<TargetPath> ToTargetPath(const Argument& argument);

} // namespace cleanup::batch
