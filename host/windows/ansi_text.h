// SPDX-License-Identifier: GPL-3.0-or-later
// ANSI text (the system's code page, as the A calls take and give it) as the UTF-16
// text of the wide calls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace host::windows_host {

inline std::wstring WideFromAnsi(std::string_view text)
{
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
    return wide;
}

} // namespace host::windows_host
