// SPDX-License-Identifier: GPL-3.0-or-later
// Path text: byte strings joined with the separator of the system the program is
// built for; the rules that differ per system come from host/<system>/path_rules.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include "host/windows/path_rules.h"
#else
#include "host/linux/path_rules.h"
#endif

namespace host {

struct Drive;
class Host;

inline constexpr char kSeparator = os::kSeparator;

// D + separator + N, with no second separator when D already ends with one (a root).
inline std::string Join(std::string_view directory, std::string_view name)
{
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory);
    if (!os::EndsWithSeparator(path))
        path.push_back(kSeparator);
    path.append(name);
    return path;
}

// Appends the separator (unless already there) and `name` to `path` in place.
inline void AppendComponent(std::string& path, std::string_view name)
{
    if (!os::EndsWithSeparator(path))
        path.push_back(kSeparator);
    path.append(name);
}

// The directory part of `path`, up to and including its last separator.
inline std::string DirectoryOf(std::string_view path)
{
    const auto slash = os::FindLastSeparator(path);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// One step on the way down to a directory: its full path and the name shown for it
// (the root shows its whole path).
struct Ancestor
{
    std::string path;
    std::string name;
    friend bool operator==(const Ancestor&, const Ancestor&) = default;
};

// Each ancestor of the absolute `path` from the root down, the path itself last.
// Empty components (doubled or trailing separators) are skipped; a path without a
// root gives nothing.
std::vector<Ancestor> Ancestors(std::string_view path);

// The drive whose root holds `path`: the longest root that is a prefix of it ending
// at a component boundary; nullptr when none does.
const Drive* DriveOf(std::string_view path, const std::vector<Drive>& drives);

// The folder of the running program, ending with a separator; empty when unknown.
std::string ModuleDirectory(Host& host);

} // namespace host
