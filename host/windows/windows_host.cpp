// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows host's factories, the program's own path, the system's language and the
// rights the program runs with.
#include "host/windows/windows_host.h"

#include <windows.h>

#include "host/windows/extended_path.h"
#include "host/windows/find_directory_tree.h"
#include "host/windows/listed_file_remover.h"
#include "host/windows/unique_handle.h"

namespace host::windows_host {

std::string SystemMessage(unsigned long error)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 ? std::string(text, length) : "Error " + std::to_string(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

std::unique_ptr<DirectoryTree> WindowsHost::newDirectoryTree()
{
    return std::make_unique<FindDirectoryTree>();
}

std::unique_ptr<FileRemover> WindowsHost::newFileRemover()
{
    return std::make_unique<ListedFileRemover>();
}

std::string WindowsHost::modulePath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string WindowsHost::directoryProblem(const std::string& path)
{
    // Named as the walk will reach it, so that a directory of MAX_PATH or more is one too.
    const std::optional<std::wstring> extended = ExtendedRoot(path);
    if (!extended)
        return SystemMessage(ERROR_NO_UNICODE_TRANSLATION);
    const DWORD attributes = GetFileAttributesW(extended->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SystemMessage(GetLastError());
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::string() : SystemMessage(ERROR_DIRECTORY);
}

std::string WindowsHost::programIconFile(const std::string& programPath)
{
    return programPath; // the program's first icon, as a shortcut names it
}

std::string WindowsHost::stateDirectory()
{
    return {}; // the batch goes beside the program or nowhere, as on Windows it always did
}

int WindowsHost::systemDefaultLanguageId()
{
    return GetSystemDefaultLangID();
}

bool WindowsHost::runningAsAdministrator()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const UniqueHandle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)
        && elevation.TokenIsElevated != 0;
}

} // namespace host::windows_host
