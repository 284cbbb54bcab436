// Path text: byte strings joined with the host's separator.
#pragma once

#include <string>
#include <string_view>

namespace host {

inline constexpr char kSeparator = '/';

// D + separator + N, with no second separator when D already ends with one (a root).
inline std::string Join(std::string_view directory, std::string_view name)
{
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory);
    if (path.empty() || path.back() != kSeparator)
        path.push_back(kSeparator);
    path.append(name);
    return path;
}

// Appends the separator (unless already there) and `name` to `path` in place.
inline void AppendComponent(std::string& path, std::string_view name)
{
    if (path.empty() || path.back() != kSeparator)
        path.push_back(kSeparator);
    path.append(name);
}

// The directory part of `path`, up to and including its last separator.
inline std::string DirectoryOf(std::string_view path)
{
    const auto slash = path.rfind(kSeparator);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace host
