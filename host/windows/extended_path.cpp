// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/windows/extended_path.h"

#include <windows.h>

namespace host::windows_host {
namespace {

// The system takes a path with this prefix as it stands; FullPath's output gets it for a drive
// path.
constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kExtendedShare = L"\\\\?\\UNC\\";

// `path` made absolute with its "." and ".." resolved, "/" turned into "\" and the
// trailing dots and spaces of its components dropped, as the A calls take it.
std::optional<std::wstring> FullPath(const std::wstring& path)
{
    // GetFullPathNameW gives the length without the NUL when the result fits, else the size needed
    // with the NUL: a 300-character result first gives 301, the buffer grows to 301, and the next
    // call gives 300.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return std::nullopt;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        // The buffer grows to the size asked for, and the loop repeats if that size grew
        // meanwhile.
        full.resize(length);
    }
}

// A full path as FullPath gives it, in the "\\?\" form.
std::wstring ExtendedForm(const std::wstring& full)
{
    // A share "\\server\share\x" becomes "\\?\UNC\server\share\x".
    if (full.starts_with(L"\\\\"))
        return std::wstring(kExtendedShare) + full.substr(2);
    return std::wstring(kExtendedPrefix) + full;
}

// In the "\\?\" form "." and ".." are not resolved and "/" is not a separator, so a component
// holding them is refused.
bool IsNameItself(std::wstring_view component)
{
    return !component.empty() && component != L"." && component != L".."
        && component.find(L'/') == std::wstring_view::npos;
}

} // namespace

std::optional<std::wstring> StrictWideFromAnsi(std::string_view text)
{
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    // The size query fails on any sequence the code page does not define, giving nothing instead
    // of a replacement character.
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), units);
    return wide;
}

std::string AnsiFromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    // UTF-8 takes no flags; it has every character.
    const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int units = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_ACP, flags, text.data(), units, nullptr, 0, nullptr, nullptr);
    // A failed size query leaves an empty string, not a negative size.
    std::string ansi(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), units, ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

std::optional<std::wstring> ExtendedRoot(std::string_view root)
{
    const auto wide = StrictWideFromAnsi(root);
    if (!wide || wide->empty())
        return std::nullopt;
    // Such paths are returned without normalising.
    if (wide->starts_with(kExtendedPrefix) || wide->starts_with(kDevicePrefix))
        return wide;
    // The root is what the user named, and means what it always meant to the A calls.
    const auto full = FullPath(*wide);
    if (!full)
        return std::nullopt;
    // For example "C:/Data/../Logs" gives "C:\Logs", then "\\?\C:\Logs".
    return ExtendedForm(*full);
}

std::optional<std::wstring> ExtendedBelow(const std::wstring& extendedRoot, std::string_view below)
{
    const auto wide = StrictWideFromAnsi(below);
    if (!wide)
        return std::nullopt;
    // For the last component `end` is npos and substr takes the rest; "a\b" passes, while "",
    // "a\\b" and "a\" each have an empty component.
    for (std::size_t start = 0;;) {
        const std::size_t end = wide->find(L'\\', start);
        if (!IsNameItself(std::wstring_view(*wide).substr(start, end - start)))
            return std::nullopt;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    std::wstring path = extendedRoot;
    // A drive root "\\?\C:\" already ends with "\"; "\\?\C:\Data" gets one added.
    if (!path.ends_with(L'\\'))
        path.push_back(L'\\');
    return path + *wide;
}

bool NormalisesTo(std::string_view path, const std::wstring& extended)
{
    const auto wide = StrictWideFromAnsi(path);
    const auto full = wide && !wide->empty() ? FullPath(*wide) : std::nullopt;
    // For example "C:\Data\name." normalises to "C:\Data\name", whose extended form differs from
    // "\\?\C:\Data\name.", so the result is false; so is any full path of MAX_PATH characters or
    // more.
    return full && full->size() < MAX_PATH && ExtendedForm(*full) == extended;
}

} // namespace host::windows_host
