// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the system gives file names to the program: the UTF-8 bytes themselves on
// Linux, the bytes of the ANSI code page on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace testsupport {

#if defined(_WIN32)
// The UTF-8 text `utf8` in the ANSI code page, converted with `flags`; `lossy` tells
// whether a character had no exact form there.
inline std::string AnsiFromUtf8(std::string_view utf8, DWORD flags, BOOL* lossy)
{
    const int length = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
    const int bytes = WideCharToMultiByte(CP_ACP, flags, wide.data(), units, nullptr, 0, nullptr, lossy);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), units, text.data(), bytes, nullptr, lossy);
    return text;
}
#endif

// The UTF-8 text `utf8` in the system's encoding; nothing when that cannot hold it.
inline std::optional<std::string> SystemText(std::string_view utf8)
{
#if defined(_WIN32)
    BOOL lossy = FALSE;
    std::string text = AnsiFromUtf8(utf8, WC_NO_BEST_FIT_CHARS, &lossy);
    return lossy ? std::nullopt : std::optional<std::string>(std::move(text));
#else
    return std::string(utf8);
#endif
}

// The UTF-8 text `utf8` as the system hands texts to the program: on Windows as the
// ANSI calls (LoadStringA) give it, a character the code page lacks replaced.
inline std::string ProgramText(std::string_view utf8)
{
#if defined(_WIN32)
    return AnsiFromUtf8(utf8, 0, nullptr);
#else
    return std::string(utf8);
#endif
}

} // namespace testsupport
