// SPDX-License-Identifier: GPL-3.0-or-later
// String resources: the tables the resource compiler put into the program, read with
// LoadStringA, so the texts come in the ANSI code page.
#include <windows.h>

#include "host/windows/windows_host.h"

namespace host::windows_host {

std::string WindowsHost::loadString(int id)
{
    const HINSTANCE module = GetModuleHandleA(nullptr);
    // With no buffer, LoadStringW tells the length of the text in UTF-16 units; each
    // becomes at most two bytes of ANSI text.
    const wchar_t* resource = nullptr;
    const int units = LoadStringW(module, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&resource), 0);
    if (units <= 0)
        return {};
    std::string text(static_cast<std::size_t>(units) * 2 + 1, '\0');
    const int length = LoadStringA(module, static_cast<UINT>(id), text.data(), static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

} // namespace host::windows_host
