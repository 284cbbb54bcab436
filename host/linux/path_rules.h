// SPDX-License-Identifier: GPL-3.0-or-later
// Path rules of Linux: one root, "/", which also separates components.
#pragma once

#include <cstddef>
#include <string_view>

namespace host::os {

inline constexpr char kSeparator = '/';

// How many bytes of `path` name its root: 1 for an absolute path, 0 otherwise.
inline std::size_t RootLength(std::string_view path)
{
    return !path.empty() && path.front() == kSeparator ? 1 : 0;
}

// The first separator at or after `from`; npos when there is none.
inline std::size_t FindSeparator(std::string_view path, std::size_t from = 0)
{
    return path.find(kSeparator, from);
}

// The last separator of `path`; npos when there is none.
inline std::size_t FindLastSeparator(std::string_view path)
{
    return path.rfind(kSeparator);
}

inline bool EndsWithSeparator(std::string_view path)
{
    return !path.empty() && path.back() == kSeparator;
}

} // namespace host::os
