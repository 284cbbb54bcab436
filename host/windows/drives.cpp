// SPDX-License-Identifier: GPL-3.0-or-later
// Logical drives as drive-list rows, in drive-letter order: local, removable and optical
// drives that are ready, with their volume names; network drives are not walked, as
// network mounts are not on Linux.
#include <windows.h>

#include "host/windows/windows_host.h"

namespace host::windows_host {
namespace {

bool IsSearchableType(UINT type)
{
    return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_CDROM || type == DRIVE_RAMDISK;
}

// The volume's name; nothing when the drive holds no medium or cannot be read. The
// system shows no dialog asking for a medium meanwhile.
std::optional<std::string> VolumeName(const char* root)
{
    DWORD previous = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous);
    char name[MAX_PATH + 1] = {};
    const bool ready = GetVolumeInformationA(root, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0);
    SetThreadErrorMode(previous, nullptr);
    return ready ? std::optional<std::string>(name) : std::nullopt;
}

} // namespace

std::vector<Drive> WindowsHost::drives()
{
    std::vector<Drive> rows;
    std::string roots(GetLogicalDriveStringsA(0, nullptr), '\0');
    roots.resize(GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data()));
    for (std::size_t at = 0; at < roots.size();) {
        const std::string root = roots.c_str() + at; // "C:\", each ended by NUL
        at += root.size() + 1;
        if (root.empty() || !IsSearchableType(GetDriveTypeA(root.c_str())))
            continue;
        if (auto label = VolumeName(root.c_str()))
            rows.push_back({root, std::move(*label)});
    }
    return rows;
}

} // namespace host::windows_host
