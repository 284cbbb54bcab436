// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a batch of del, rd and md lines on Linux with cmd's meaning, in its safe form.
#pragma once

#include <string>
#include <string_view>

#include "host/linux/batch_runner/batch_variables.h"

namespace cleanup::batch {

// Runs one line: every command on it, or none when a variable it names has no
// value or a path it names is not a safe absolute path.
void RunBatchLine(std::string_view line, const BatchVariables& variables);

// Runs the lines of `text`, ended by CR LF or LF, one after the other.
void RunBatchText(std::string_view text, const BatchVariables& variables);

// Runs the batch file at `path`; false when it cannot be read or is not one only the
// runner's own user can have written (a regular file with one name, owned by that user,
// that no one else may write to; a link at `path` is not followed).
bool RunBatchFile(const std::string& path, const BatchVariables& variables);

// The program: runs the file named by the first argument with the process's
// variables. Always returns 0 and prints nothing.
int RunnerMain(int argc, char** argv) noexcept;

} // namespace cleanup::batch
