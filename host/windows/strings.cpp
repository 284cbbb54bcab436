// SPDX-License-Identifier: GPL-3.0-or-later
// String resources: the tables the resource compiler put into the program, read as the
// UTF-16 they are stored in and given in the ANSI code page, as the A calls give text.
#include <windows.h>

#include "host/windows/windows_host.h"

namespace host::windows_host {

std::string WindowsHost::loadString(int id)
{
    // With no buffer, LoadStringW points at the text itself and tells its length. Its
    // ANSI form is measured, not guessed: a character takes up to two bytes in the
    // double-byte code pages and up to three in UTF-8.
    const wchar_t* resource = nullptr;
    const int units = LoadStringW(
        GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&resource), 0);
    if (units <= 0)
        return {};
    const int bytes = WideCharToMultiByte(CP_ACP, 0, resource, units, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, resource, units, text.data(), bytes, nullptr, nullptr);
    return text;
}

} // namespace host::windows_host
