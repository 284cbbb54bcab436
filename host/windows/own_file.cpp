// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file of the program's own: created new under a passing name in a folder the
// user owns, never through what stands at the name, then renamed into place.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <aclapi.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/path.h"
#include "host/windows/windows_host.h"

namespace host::windows_host {
namespace {

// The C runtime's words for a Windows error, so the message reads as it did with fopen.
int ErrnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// Whether the folder is a real folder (no reparse point) whose owner is the user running
// the program, or the Administrators group for an elevated one (which owns what it makes).
bool IsOwnFolder(const std::string& directory)
{
    const DWORD attributes = GetFileAttributesA(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
        || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(directory.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
            nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    bool own = false;
    HANDLE token = nullptr;
    if (owner && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        char buffer[256];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
            own = EqualSid(owner, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid) != FALSE;
        BOOL member = FALSE;
        if (!own && IsWellKnownSid(owner, WinBuiltinAdministratorsSid)
            && CheckTokenMembership(nullptr, owner, &member))
            own = member != FALSE;
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return own;
}

// Writes `bytes` into the new file `path`; the C runtime's errno, or 0.
int WriteNew(const std::string& path, std::string_view bytes)
{
    // _O_EXCL: created new, never opened through a link or file already at the name.
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return errno;
    const bool written
        = _write(fd, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    const int writeError = written ? 0 : (errno != 0 ? errno : EIO);
    if (_close(fd) != 0 && writeError == 0)
        return errno != 0 ? errno : EIO;
    return writeError;
}

} // namespace

std::string WindowsHost::writeOwnFile(
    const std::string& directory, std::string_view name, std::string_view bytes, bool makeFolder)
{
    if (makeFolder) {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error)
            return std::strerror(error.value());
    }
    const DWORD attributes = GetFileAttributesA(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::strerror(ENOENT);
    if (!IsOwnFolder(directory))
        return std::strerror(EACCES);
    const std::string path = Join(directory, name);
    // A name left by a program that ended before its rename is passed over.
    std::string passing;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        passing = path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".new";
        errno = 0;
        error = WriteNew(passing, bytes);
    }
    if (error != 0) {
        if (error != EEXIST)
            DeleteFileA(passing.c_str());
        return std::strerror(error);
    }
    // A rename replaces what stands at the name itself, never what a link there leads to.
    if (!MoveFileExA(passing.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD moveError = GetLastError();
        DeleteFileA(passing.c_str());
        return std::strerror(ErrnoFor(moveError));
    }
    return {};
}

} // namespace host::windows_host
