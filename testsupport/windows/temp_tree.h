// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary directory trees for tests on Windows, in the folder GetTempPathA names (under
// Wine, inside the private prefix), made and removed with the ANSI calls.
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/windows/wine.h"

namespace testsupport {

inline bool IsDirectory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A full path in the "\\?\" form, which the wide calls take as it stands: a name ending
// in a dot or a space stays itself, and no MAX_PATH limit applies.
inline std::wstring ExtendedPath(const std::string& path)
{
    return L"\\\\?\\" + WideText(path);
}

// Whether the entry `path` names, as it stands, exists.
inline bool ExistsAsNamed(const std::string& path)
{
    return GetFileAttributesW(ExtendedPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool Rename(const std::string& from, const std::string& to)
{
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

// Removes the directory `path` (a "\\?\" path) with everything in it; a junction or link is
// removed itself, never what it leads to. Read-only entries lose the attribute first.
inline void RemoveTreeBelow(const std::wstring& path)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            const DWORD attributes = entry.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                RemoveTreeBelow(child);
            if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsWine()) {
                // A symbolic link of the Linux side, which Wine's calls do not remove.
                RemoveUnixLink(child.substr(4)); // without "\\?\"
                continue;
            }
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !RemoveDirectoryW(child.c_str()))
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(path.c_str());
}

// Removes the directory at the full path `path` with everything in it, however deep.
inline void RemoveTree(const std::string& path)
{
    RemoveTreeBelow(L"\\\\?\\" + WideText(path));
}

// Makes the directory `link` a junction to the directory `target` (both full paths);
// false when the file system has no junctions.
inline bool MakeJunction(const std::string& link, const std::string& target)
{
    const std::wstring print = WideText(target);
    const std::wstring substitute = L"\\??\\" + print;
    // The layout of a mount point's reparse data (REPARSE_DATA_BUFFER in the driver kit).
    struct MountPointData
    {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset;
        WORD substituteLength;
        WORD printOffset;
        WORD printLength;
    };
    const auto substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    const auto printBytes = static_cast<WORD>(print.size() * sizeof(wchar_t));
    std::vector<char> buffer(sizeof(MountPointData) + substituteBytes + printBytes + 2 * sizeof(wchar_t), 0);
    MountPointData header{IO_REPARSE_TAG_MOUNT_POINT, static_cast<WORD>(buffer.size() - 8), 0, 0,
        substituteBytes, static_cast<WORD>(substituteBytes + sizeof(wchar_t)), printBytes};
    std::memcpy(buffer.data(), &header, sizeof header);
    std::memcpy(buffer.data() + sizeof header, substitute.c_str(), substituteBytes);
    std::memcpy(buffer.data() + sizeof header + substituteBytes + sizeof(wchar_t), print.c_str(), printBytes);

    if (!CreateDirectoryA(link.c_str(), nullptr))
        return false;
    const HANDLE handle = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made = handle != INVALID_HANDLE_VALUE
        && DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
            nullptr, 0, &returned, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (!made)
        RemoveDirectoryA(link.c_str());
    return made;
}

// A directory under the temporary folder, removed with everything in it at the end.
class TempTree
{
public:
    TempTree()
    {
        char base[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathA(sizeof base, base);
        if (length == 0 || length > MAX_PATH)
            throw std::runtime_error("no temporary folder");
        for (unsigned attempt = 0; root_.empty(); ++attempt) {
            const std::string candidate = std::string(base) + "vantrel-test-"
                + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount() + attempt);
            if (CreateDirectoryA(candidate.c_str(), nullptr))
                root_ = candidate;
            else if (GetLastError() != ERROR_ALREADY_EXISTS || attempt > 1000)
                throw std::runtime_error("cannot create " + candidate);
        }
    }
    // A program the test started may still hold a file open for a moment (cmd its
    // batch): the removal is tried again for up to five seconds.
    ~TempTree()
    {
        RemoveTree(root_);
        for (int i = 0; i < 50 && Exists(root_); ++i) {
            Sleep(100);
            RemoveTree(root_);
        }
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    // `relative` is written with "/" between its components, as on Linux.
    std::string path(std::string relative) const
    {
        for (char& c : relative) {
            if (c == '/')
                c = '\\';
        }
        return root_ + "\\" + relative;
    }

    std::string dir(const std::string& relative) const
    {
        const std::string full = path(relative);
        for (std::size_t at = root_.size() + 1; at != std::string::npos;) {
            at = full.find('\\', at + 1);
            CreateDirectoryA(full.substr(0, at).c_str(), nullptr);
        }
        return full;
    }

    std::string file(const std::string& relative, const std::string& content = "x") const
    {
        const auto slash = relative.rfind('/');
        if (slash != std::string::npos)
            dir(relative.substr(0, slash));
        const std::string full = path(relative);
        const HANDLE handle = CreateFileA(
            full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot create " + full);
        DWORD written = 0;
        const bool ok
            = WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(handle);
        if (!ok || written != content.size())
            throw std::runtime_error("cannot write " + full);
        return full;
    }

    // A file made through the "\\?\" form, so that its name stays as written even
    // where the A calls would change it (a trailing dot or space) and however deep it
    // lies; its directories are made the same way.
    std::string fileAsNamed(const std::string& relative, const std::string& content = "x") const
    {
        const std::string full = path(relative);
        for (std::size_t at = full.find('\\', root_.size() + 1); at != std::string::npos;
             at = full.find('\\', at + 1))
            CreateDirectoryW(ExtendedPath(full.substr(0, at)).c_str(), nullptr);
        const HANDLE handle = CreateFileW(ExtendedPath(full).c_str(), GENERIC_WRITE, 0, nullptr,
            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        const bool ok = handle != INVALID_HANDLE_VALUE
            && WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)
            && written == content.size();
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        if (!ok)
            throw std::runtime_error("cannot create " + full);
        return full;
    }

    // A junction named `relative` to the directory `target`; under Wine, which has no
    // junctions, a symbolic link of the Linux side, which Wine lists as a reparse point.
    std::string directoryLink(const std::string& target, const std::string& relative) const
    {
        const std::string full = path(relative);
        if (!MakeJunction(full, target) && !(IsWine() && UnixSymbolicLink(target, full)))
            throw std::runtime_error("cannot link " + full);
        return full;
    }

    // Sets the attribute that hides `relative` from a listing that does not ask for it.
    void hide(const std::string& relative) const
    {
        const std::string full = path(relative);
        const DWORD attributes = GetFileAttributesA(full.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES
            || !SetFileAttributesA(full.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN))
            throw std::runtime_error("cannot hide " + full);
    }

private:
    std::string root_;
};

// The names of a directory in the order the file system returns them.
inline std::vector<std::string> DirectoryOrder(const std::string& path)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    const HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
}

} // namespace testsupport
