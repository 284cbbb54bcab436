// SPDX-License-Identifier: GPL-3.0-or-later
// HKEY_LOCAL_MACHINE through advapi32: a key is opened with full access and created
// when missing, as RegCreateKeyExA does.
#include <windows.h>

#include "host/windows/windows_host.h"

namespace host::windows_host {
namespace {

// Owns an open registry key.
class OpenKey
{
public:
    // Opens `keyPath` below HKEY_LOCAL_MACHINE; a leading "\" names the same key, as a
    // path from the root. Not open without the rights to change it.
    explicit OpenKey(std::string_view keyPath)
    {
        if (!keyPath.empty() && keyPath.front() == '\\')
            keyPath.remove_prefix(1);
        const std::string path(keyPath);
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                KEY_ALL_ACCESS, nullptr, &key_, nullptr)
            != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~OpenKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

} // namespace

std::optional<RegistryValue> WindowsHost::readMachineValue(
    std::string_view keyPath, std::string_view valueName)
{
    const OpenKey key(keyPath);
    if (!key.get())
        return std::nullopt;
    const std::string name(valueName);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return RegistryValue{RegistryValue::Type::Other, {}};
    std::string text(size, '\0');
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    // The stored text usually ends with its NUL, but need not; it ends at the first one.
    text.resize(std::min<std::size_t>(size, text.find('\0')));
    return RegistryValue{RegistryValue::Type::String, std::move(text)};
}

bool WindowsHost::writeMachineString(
    std::string_view keyPath, std::string_view valueName, std::string_view text)
{
    const OpenKey key(keyPath);
    if (!key.get())
        return false;
    const std::string name(valueName);
    const std::string data(text);
    return RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
               static_cast<DWORD>(data.size() + 1))
        == ERROR_SUCCESS;
}

} // namespace host::windows_host
