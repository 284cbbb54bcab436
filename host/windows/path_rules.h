// SPDX-License-Identifier: GPL-3.0-or-later
// Path rules of Windows: "\" separates components, and a root is a drive ("C:\") or a
// share ("\\server\share\"). Paths are text in the ANSI code page, where the second byte
// of a double-byte character may be the byte of "\" (code pages 932, 936, 949 and 950),
// so separators are looked for one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace host::os {

inline constexpr char kSeparator = '\\';

// The first separator at or after `from` (the start of a character); npos when none.
std::size_t FindSeparator(std::string_view path, std::size_t from = 0);
// The last separator of `path`; npos when there is none.
std::size_t FindLastSeparator(std::string_view path);
bool EndsWithSeparator(std::string_view path);

// How many bytes of `path` name its root: 3 for "C:\", the share with its separator for
// "\\server\share\" (the whole path when it ends there), 0 for a path without a root.
std::size_t RootLength(std::string_view path);

// The same as FindSeparator and FindLastSeparator for text in `codePage`.
std::size_t FindSeparatorIn(unsigned codePage, std::string_view path, std::size_t from = 0);
std::size_t FindLastSeparatorIn(unsigned codePage, std::string_view path);

} // namespace host::os
