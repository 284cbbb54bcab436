// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the system-junk batch: cmd runs it without a window; the program neither
// waits for it nor looks at the result.
#include <windows.h>

#include <string_view>

#include "host/path.h"
#include "host/windows/extended_path.h"
#include "host/windows/unique_handle.h"
#include "host/windows/windows_host.h"

namespace host::windows_host {
namespace {

// Whether cmd reads `name` as it stands in its command line: no variable ("%", "!"),
// operator or quote in it.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name.find_first_of("%!^&|<>()\"") == std::string_view::npos;
}

// The command interpreter of the system, never one a search path would find first.
std::wstring CommandInterpreter()
{
    wchar_t system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
    return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(system, length) + L"\\cmd.exe";
}

} // namespace

void WindowsHost::startBatch(const std::string& path)
{
    // cmd expands "%...%" and reads "&", "^" and the like in its command line, quoted
    // or not, and the program's folder may have any of them in its name. So the folder
    // is the working directory, which cmd never reads, and the command line names only
    // the batch file itself.
    const std::string folder = DirectoryOf(path);
    const std::string name = path.substr(folder.size());
    const auto directory = StrictWideFromAnsi(folder);
    const auto batch = StrictWideFromAnsi(name);
    const std::wstring interpreter = CommandInterpreter();
    if (!directory || !batch || interpreter.empty() || !IsPlainName(name))
        return; // as a batch that did not start: unnoticed
    // ".\" first: cmd would read "Del.bat" alone as its own command DEL with ".bat".
    std::wstring commandLine = L"cmd.exe /d /c \".\\" + *batch + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
            nullptr, directory->c_str(), &startup, &process)) {
        // Not awaited: the handles go at once, the batch runs on.
        const UniqueHandle thread(process.hThread);
        const UniqueHandle owned(process.hProcess);
    }
}

} // namespace host::windows_host
