// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/windows/listed_file_remover.h"

#include <shellapi.h>

#include "host/path.h"
#include "host/windows/extended_path.h"

namespace host::windows_host {
namespace {

// Undo allowed (into the Recycle Bin), no confirmation, no progress shown.
constexpr FILEOP_FLAGS kRecycleFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT;
static_assert(kRecycleFlags == 0x54);

// The part of a listed file's path below its root.
struct BelowRoot
{
    std::size_t start = 0; // where its first component begins
    std::vector<std::size_t> ends; // the path's length up to the end of each component, the file's last
};

// Splits `path` below its root; false for a path that a walk cannot have produced.
bool SplitBelowRoot(std::string_view path, std::size_t rootLength, BelowRoot& below)
{
    if (rootLength == 0 || rootLength >= path.size())
        return false;
    std::size_t start = rootLength;
    if (os::FindSeparator(path, start) == start)
        ++start; // the root named without its closing separator
    below.start = start;
    below.ends.clear();
    for (;;) {
        const std::size_t separator = os::FindSeparator(path, start);
        const std::size_t end = separator == std::string_view::npos ? path.size() : separator;
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        below.ends.push_back(end);
        if (separator == std::string_view::npos)
            return true;
        start = separator + 1;
    }
}

// The shell recycles directories as well: a listed file that has become one stays.
bool IsNoDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Why the system refused, in its own words where no reason of ours fits.
Removal FromLastError(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return Removal::Refused(Refusal::Denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Removal::Refused(Refusal::InUse);
    case ERROR_WRITE_PROTECT:
        return Removal::Refused(Refusal::ReadOnly);
    default:
        break;
    }
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string words(text ? text : "", length);
    LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
        words.pop_back();
    return Removal::Refused(Refusal::Failed, std::move(words));
}

} // namespace

std::optional<std::wstring> ListedFileRemover::holdListedDirectory(const ListedFile& file)
{
    held_.clear();
    BelowRoot below;
    if (!file.foundIn.directory.known() || !SplitBelowRoot(file.path, file.foundIn.rootLength, below))
        return std::nullopt;
    const std::string_view path = file.path;
    const auto root = ExtendedRoot(path.substr(0, file.foundIn.rootLength));
    auto filePath = root ? ExtendedBelow(*root, path.substr(below.start)) : std::nullopt;
    if (!filePath)
        return std::nullopt;
    below.ends.pop_back(); // the file itself
    auto opened = OpenDirectoryAt(*root, Reach::Root, Sharing::HoldInPlace);
    if (!opened)
        return std::nullopt;
    const DWORD volume = static_cast<DWORD>(opened->id.device);
    held_.push_back(std::move(*opened));
    for (const std::size_t end : below.ends) {
        const auto directory = ExtendedBelow(*root, path.substr(below.start, end - below.start));
        opened = directory ? OpenDirectoryAt(*directory, Reach::Below, Sharing::HoldInPlace) : std::nullopt;
        if (!opened || opened->id.device != volume)
            return std::nullopt;
        held_.push_back(std::move(*opened));
    }
    if (!SameDirectory(file.foundIn.directory, held_.back().id))
        return std::nullopt;
    return filePath;
}

Removal ListedFileRemover::deleteFile(const ListedFile& file)
{
    const auto path = holdListedDirectory(file);
    if (!path) {
        held_.clear();
        return Removal::Refused(Refusal::FolderChanged);
    }
    // The file is reached as the very name that was listed. DeleteFileW never removes a
    // directory; a file that is no longer there is gone, which is what was asked for.
    Removal removal = Removal::Gone();
    if (!DeleteFileW(path->c_str()))
        removal = GetLastError() == ERROR_FILE_NOT_FOUND ? Removal::WasGone() : FromLastError(GetLastError());
    held_.clear();
    return removal;
}

Removal ListedFileRemover::recycle(const ListedFile& file)
{
    Removal removal = Removal::Refused(Refusal::FolderChanged);
    if (const auto path = holdListedDirectory(file)) {
        removal = Removal::Refused(Refusal::Failed);
        // The shell normalises the paths it takes: one that normalising changes below
        // its root (a name ending in a dot or a space) or that is too long names
        // another file or none there, so it is not handed over.
        if (!NormalisesTo(file.path, *path))
            removal = FromLastError(ERROR_INVALID_NAME);
        else if (IsNoDirectory(*path)) {
            // The source is a list of paths, each ended by NUL, the list by another one.
            std::string source = file.path;
            source.append(2, '\0');
            SHFILEOPSTRUCTA operation{};
            operation.wFunc = FO_DELETE;
            operation.pFrom = source.c_str();
            operation.fFlags = kRecycleFlags;
            if (SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted)
                removal = Removal::InTrash();
        }
    }
    held_.clear();
    return removal;
}

} // namespace host::windows_host
