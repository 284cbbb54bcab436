// SPDX-License-Identifier: GPL-3.0-or-later
// The system-junk batch: its fixed text, where it is written and how.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace cleanup {

// The lines of MBat, each with its trailing space.
inline constexpr std::array<std::string_view, 15> kBatchLines = {
    R"(del /f /s /q %systemdrive%\*.tmp )",
    R"(del /f /s /q %systemdrive%\*._mp )",
    R"(del /f /s /q %systemdrive%\*.log )",
    R"(del /f /s /q %systemdrive%\*.gid )",
    R"(del /f /s /q %systemdrive%\*.chk )",
    R"(del /f /s /q %systemdrive%\*.old )",
    R"(del /f /s /q %systemdrive%\recycled\*.* )",
    R"(del /f /s /q %windir%\*.bak )",
    R"(del /f /s /q %windir%\prefetch\*.* )",
    R"(rd /s /q %windir%\temp & md %windir%\temp )",
    R"(del /f /q %userprofile%\cookies\*.* )",
    R"(del /f /q %userprofile%\recent\*.* )",
    R"(del /f /s /q "%userprofile%\Local Settings\Temporary Internet Files\*.*" )",
    R"(del /f /s /q "%userprofile%\Local Settings\Temp\*.*" )",
    R"(del /f /s /q "%userprofile%\recent\*.*" )",
};

inline constexpr std::string_view kBatchFileName = "Del.bat";

// The bytes of the batch: each line followed by CR LF.
std::string BatchText(const std::vector<std::string>& lines);

// "Del.bat" in the directory of the running program.
std::string BatchPath(host::Host& host);

// Writes the batch as a new file in a folder of the user's own (Host::writeOwnFile),
// replacing any earlier one: beside the program when that folder takes it, otherwise in
// the user's state folder (made when missing), as an installed program's folder is
// read-only or the system's. An administrator, who owns the system's folders, writes
// beside the program only where the system has no state folder (Windows). Returns the
// path written; throws host::Error naming the last place tried.
std::string WriteSystemBatch(host::Host& host, const std::vector<std::string>& lines);

} // namespace cleanup
