// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/windows/find_directory_tree.h"

#include "host/attributes.h"
#include "host/windows/extended_path.h"
#include "host/windows/open_directory.h"

namespace host::windows_host {
namespace {

// The attribute bits the enumeration reports keep their Windows values.
constexpr DWORD kReportedAttributes
    = faReadOnly | faHidden | faSysFile | faVolumeID | faDirectory | faArchive;

bool IsDotOrDotDot(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

} // namespace

bool FindDirectoryTree::openRoot(const std::string& path)
{
    levels_.clear();
    auto extended = ExtendedRoot(path);
    if (!extended)
        return false;
    const auto root = OpenDirectoryAt(*extended, Reach::Root, Sharing::AllowRename);
    if (!root)
        return false;
    levels_.push_back({std::move(*extended), root->id});
    return true;
}

bool FindDirectoryTree::enter(std::string_view name)
{
    if (levels_.empty())
        return false;
    auto path = ExtendedBelow(levels_.back().path, name);
    if (!path)
        return false;
    const auto child = OpenDirectoryAt(*path, Reach::Below, Sharing::AllowRename);
    // A volume mounted in a folder is a reparse point; a volume told apart by its serial
    // number is refused as well.
    if (!child || child->id.device != levels_.front().id.device)
        return false;
    levels_.push_back({std::move(*path), child->id});
    return true;
}

void FindDirectoryTree::leave()
{
    if (levels_.size() > 1)
        levels_.pop_back();
}

bool FindDirectoryTree::read(DirectoryListing& listing)
{
    listing.clear();
    if (levels_.empty())
        return false;
    WIN32_FIND_DATAW entry{};
    std::wstring pattern = levels_.back().path;
    pattern.append(pattern.ends_with(L'\\') ? L"*" : L"\\*");
    // The basic form leaves out the short names, which the search does not match.
    const HANDLE find
        = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND; // an empty drive root lists nothing
    do {
        if (!IsDotOrDotDot(entry.cFileName))
            listing.add(AnsiFromWide(entry.cFileName), entry.dwFileAttributes & kReportedAttributes);
    } while (FindNextFileW(find, &entry));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return complete;
}

DirectoryId FindDirectoryTree::currentDirectory() const
{
    return levels_.empty() ? DirectoryId{} : levels_.back().id;
}

std::optional<std::uint64_t> FindDirectoryTree::fileSize(std::string_view name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const auto path = levels_.empty() ? std::nullopt : ExtendedBelow(levels_.back().path, name);
    if (!path || !GetFileAttributesExW(path->c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

} // namespace host::windows_host
