// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/windows/open_directory.h"

#include <cstdint>

namespace host::windows_host {

std::optional<OpenDirectory> OpenDirectoryAt(const std::wstring& path, Reach reach, Sharing sharing)
{
    const bool below = reach == Reach::Below;
    const DWORD share
        = FILE_SHARE_READ | FILE_SHARE_WRITE | (sharing == Sharing::AllowRename ? FILE_SHARE_DELETE : 0);
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a reparse point itself rather than its target, so its
    // attributes show the reparse bit.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (below ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    OpenDirectory open;
    open.handle = UniqueHandle(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING, flags, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // A path that opens but is no directory is refused as well.
    if (!open.handle.valid() || !GetFileInformationByHandle(open.handle.get(), &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::nullopt;
    if (below) {
        const DWORD entry = GetFileAttributesW(path.c_str());
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || entry == INVALID_FILE_ATTRIBUTES
            || (entry & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return std::nullopt;
    }
    open.id.device = info.dwVolumeSerialNumber;
    // The 64-bit file index is built from its two halves, so high 1 and low 5 give 0x100000005;
    // with the serial number it tells one directory from another.
    open.id.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return open;
}

} // namespace host::windows_host
