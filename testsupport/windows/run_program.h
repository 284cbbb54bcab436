// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program to its end on Windows and captures its exit code and output as exact
// bytes: CreateProcessA with a command line quoted the way the C runtime splits it.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/read_file.h"

namespace testsupport {

struct ProgramResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// One argument as the C runtime's parsing gives it back: quoted when it holds a space,
// a tab or a quote (or is empty), with the backslashes before a quote doubled.
inline std::string QuoteArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, '\\');
    quoted.push_back('"');
    return quoted;
}

// A file in the temporary folder that a child may write its output to.
class CaptureFile
{
public:
    CaptureFile()
    {
        char folder[MAX_PATH + 1] = {};
        char name[MAX_PATH + 1] = {};
        if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "vto", 0, name))
            throw std::runtime_error("no temporary file for a program's output");
        path_ = name;
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        handle_ = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
            CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot open " + path_);
    }
    ~CaptureFile()
    {
        close();
        DeleteFileA(path_.c_str());
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    HANDLE handle() const { return handle_; }
    void close()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    std::string content() const { return ReadWholeFile(path_); }

private:
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Runs args[0] (a path, or a name the system finds) with the current environment, in
// `directory` when one is given.
inline ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& directory = {})
{
    std::string commandLine;
    for (const auto& arg : args)
        commandLine += (commandLine.empty() ? "" : " ") + QuoteArgument(arg);
    CaptureFile out;
    CaptureFile err;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE input = CreateFileA(
        "NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out.handle();
    startup.hStdError = err.handle();
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
        directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    CloseHandle(input);
    out.close();
    err.close();
    if (!started)
        throw std::runtime_error("cannot start " + args.front());
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {static_cast<int>(code), out.content(), err.content()};
}

} // namespace testsupport
