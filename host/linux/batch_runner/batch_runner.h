// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a batch of del, rd and md lines on Linux with cmd's meaning, in its safe form.
#pragma once

#include <string>
#include <string_view>

#include "host/linux/batch_runner/batch_commands.h"
#include "host/linux/batch_runner/batch_variables.h"

namespace cleanup::batch {

// Runs one line: every command on it, or none when a variable it names has no
// value or a path it names is not a safe absolute path.
// What it removes goes to `effects` (a dry run removes nothing).
void RunBatchLine(std::string_view line, const BatchVariables& variables, BatchEffects& effects);
void RunBatchLine(std::string_view line, const BatchVariables& variables);

// Runs the lines of `text`, ended by CR LF or LF, one after the other.
void RunBatchText(std::string_view text, const BatchVariables& variables, BatchEffects& effects);
void RunBatchText(std::string_view text, const BatchVariables& variables);

// Runs the batch file at `path`; false when it cannot be read or is not one only the
// runner's own user can have written (a regular file with one name, owned by that user,
// that no one else may write to; a link at `path` is not followed).
bool RunBatchFile(const std::string& path, const BatchVariables& variables, BatchEffects& effects);
bool RunBatchFile(const std::string& path, const BatchVariables& variables);

// Whether the variables lead to Windows folders at all: without them no line runs.
bool FindsWindowsFolders(const BatchVariables& variables);

// The report of a run: "folders=0|1", "files=N" and "bytes=N", a line each.
std::string ReportText(bool foldersFound, const BatchEffects& effects);

// The program, with the process's variables:
//   BATCHFILE                     runs the file; prints nothing.
//   --report REPORTFILE BATCHFILE runs it, then writes its report as REPORTFILE, a
//                                 new file put in place whole (no link followed).
//   --dry-run BATCHFILE           removes nothing, prints the path of each file a run
//                                 would remove, each ended by a NUL byte.
// Returns 0, except a dry run that finds no Windows folders: 1.
int RunnerMain(int argc, char** argv) noexcept;

} // namespace cleanup::batch
