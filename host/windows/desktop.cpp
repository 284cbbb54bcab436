// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop folder and shortcuts on it: shell links written through IShellLinkA and
// IPersistFile.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "host/error.h"
#include "host/path.h"
#include "host/windows/ansi_text.h"
#include "host/windows/windows_host.h"

namespace host::windows_host {
namespace {

// COM for the calling thread, for as long as the object lives.
class ComScope
{
public:
    ComScope()
        : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    {
    }
    ~ComScope()
    {
        if (initialized_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized_;
};

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer
{
public:
    ComPointer() = default;
    ~ComPointer()
    {
        if (pointer_)
            pointer_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    void** out() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

} // namespace

std::string WindowsHost::desktopDirectory()
{
    char path[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

void WindowsHost::createShellLink(
    const ShellLink& link, const std::string& directory, const std::string& name)
{
    const ComScope com;
    ComPointer<IShellLinkA> shellLink;
    if (FAILED(CoCreateInstance(
            CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, shellLink.out())))
        throw Error("Cannot create the shell link object");
    // As the shortcut has always been written: nothing that follows is checked.
    shellLink->SetPath(link.target.c_str());
    shellLink->SetWorkingDirectory(link.workingDirectory.c_str());
    shellLink->SetDescription(link.description.c_str());
    shellLink->SetIconLocation(link.iconLocation.c_str(), 0);
    ComPointer<IPersistFile> file;
    if (directory.empty() || FAILED(shellLink->QueryInterface(IID_IPersistFile, file.out())))
        return;
    file->Save(WideFromAnsi(Join(directory, name + ".lnk")).c_str(), FALSE);
}

} // namespace host::windows_host
