// SPDX-License-Identifier: GPL-3.0-or-later
// What a Windows test needs to know when it runs under Wine, and the one thing it does
// there through the Linux side: make a symbolic link, for which Wine has no call.
#pragma once

#include <windows.h>

#include <string>

#include "testsupport/windows/run_program.h"

namespace testsupport {

// UTF-16 text of ANSI text, for the wide calls.
inline std::wstring WideText(const std::string& text)
{
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
    return wide;
}

inline bool IsWine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The Linux path of a Windows path under Wine; empty elsewhere.
inline std::string UnixPathOf(const std::string& path)
{
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixFileName ? unixFileName(WideText(path).c_str()) : nullptr;
    if (name == nullptr)
        return {};
    std::string unixPath = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixPath;
}

// Waits until `path` exists or, with `present` false, is gone; false when it does not
// come to that within ten seconds. Wine does not wait for a Linux program it started.
inline bool AwaitPath(const std::string& path, bool present)
{
    for (int i = 0; i < 1000; ++i) {
        if ((GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) == present)
            return true;
        Sleep(10);
    }
    return false;
}

// Under Wine, a symbolic link `link` to `target` made on the Linux side (Wine starts
// Linux programs as well); false elsewhere or when it cannot be made.
inline bool UnixSymbolicLink(const std::string& target, const std::string& link)
{
    const std::string unixTarget = UnixPathOf(target);
    const std::string unixLink = UnixPathOf(link);
    return !unixTarget.empty() && !unixLink.empty()
        && RunProgram({"Z:\\bin\\ln", "-s", unixTarget, unixLink}).exitCode == 0 && AwaitPath(link, true);
}

// Under Wine, removes the symbolic link of the Linux side at the Windows path `link`.
inline void RemoveUnixLink(const std::wstring& link)
{
    const int units = static_cast<int>(link.size());
    const int bytes = WideCharToMultiByte(CP_ACP, 0, link.data(), units, nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, link.data(), units, path.data(), bytes, nullptr, nullptr);
    const std::string unixLink = UnixPathOf(path);
    if (!unixLink.empty() && RunProgram({"Z:\\bin\\rm", "-f", unixLink}).exitCode == 0)
        AwaitPath(path, false);
}

} // namespace testsupport
