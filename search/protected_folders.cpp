// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/protected_folders.h"

#include <algorithm>

#include "host/path.h"
#include "host/registry_keys.h"

namespace search {
namespace {

// The folder as compared: a root stays whole, anything else loses trailing separators.
std::string_view Trimmed(std::string_view folder)
{
    // The loop stops at the root's length, so any number of trailing separators is removed but the
    // root itself is never shortened.
    const std::size_t root = host::os::RootLength(folder);
    while (folder.size() > root && host::os::EndsWithSeparator(folder))
        folder.remove_suffix(1);
    return folder;
}

bool IsWithin(std::string_view path, std::string_view folder)
{
    // A prefix match alone would put "/a/bc" inside "/a/b". The path must therefore equal the
    // folder, or the folder must end in a separator (a root), or the next character must be one.
    // For folder "/a/b", path "/a/bc" gives 'c' and false, while "/a/b/x" gives '/' and true.
    if (folder.empty() || !path.starts_with(folder))
        return false;
    return path.size() == folder.size() || host::os::EndsWithSeparator(folder)
        || path[folder.size()] == host::kSeparator;
}

} // namespace

ProtectedFolders::ProtectedFolders(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        add(folder);
}

ProtectedFolders ProtectedFolders::Load(host::Host& host)
{
    const auto value = host.readMachineValue(host::kProgramKey, host::kProtectedFoldersValue);
    ProtectedFolders loaded;
    // A missing value or one of another type gives an empty set rather than an error.
    if (!value || value->type != host::RegistryValue::Type::String)
        return loaded;
    std::string_view text = value->text;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Each line goes through add, so lines that cannot be stored are dropped and the rest
        // still load. When no newline is left, end is npos: substr takes the rest and
        // remove_prefix empties the text.
        loaded.add(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return loaded;
}

bool ProtectedFolders::save(host::Host& host) const
{
    std::string text;
    // Every folder ends with '\n', so Load stops after the last one without producing an empty
    // item.
    for (const std::string& folder : folders_) {
        text.append(folder);
        text.push_back('\n');
    }
    return host.writeMachineString(host::kProgramKey, host::kProtectedFoldersValue, text);
}

bool ProtectedFolders::protects(std::string_view path) const
{
    return std::any_of(
        folders_.begin(), folders_.end(), [&](const std::string& folder) { return IsWithin(path, folder); });
}

bool ProtectedFolders::contains(std::string_view folder) const
{
    // Trimming first lets "/a/b/" match the stored "/a/b".
    return std::find(folders_.begin(), folders_.end(), Trimmed(folder)) != folders_.end();
}

bool ProtectedFolders::add(std::string_view folder)
{
    folder = Trimmed(folder);
    // A line break would split the folder across lines on save, and a path without a root cannot
    // be stored.
    if (folder.find_first_of("\r\n") != std::string_view::npos || host::os::RootLength(folder) == 0)
        return false;
    // A duplicate is not stored twice but still counts as success.
    if (!contains(folder))
        folders_.emplace_back(folder);
    return true;
}

void ProtectedFolders::remove(std::string_view folder)
{
    folder = Trimmed(folder);
    std::erase_if(folders_, [&](const std::string& kept) { return kept == folder; });
}

} // namespace search
