// SPDX-License-Identifier: GPL-3.0-or-later
// What vantrel-batch reports: where a run leaves its report, and reading it back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host::linux_host {

// The report of the batch at `batchPath`: beside it, in the same folder of the user's own.
std::string BatchReportPath(const std::string& batchPath);

// The report's text read back ("folders=", "files=", "bytes=", a line each); nothing
// when a line is missing or not a number.
std::optional<BatchReport> ParseBatchReport(std::string_view text);

} // namespace host::linux_host
