// SPDX-License-Identifier: GPL-3.0-or-later
// The installed layout, relative to the program's own folder.
#include "host/linux/install_layout.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/path.h"

namespace host::linux_host {
namespace {

// `relative` (from the build's install directories) under the program's folder when
// that file exists there, otherwise `fallback` beside the program.
std::string InstalledOrBeside(
    const std::string& modulePath, std::string_view relative, std::string_view fallback)
{
    const std::string folder = DirectoryOf(modulePath);
    if (folder.empty())
        return {};
    // The program's path is resolved, so ".." is lexically its parent folder.
    std::string installed = std::filesystem::path(Join(folder, relative)).lexically_normal().string();
    if (::access(installed.c_str(), F_OK) == 0)
        return installed;
    return Join(folder, fallback);
}

// An absolute path from the environment, as the XDG base directory rules require.
std::string AbsoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == kSeparator ? std::string(value) : std::string();
}

} // namespace

std::string CompanionProgram(const std::string& modulePath, std::string_view name)
{
    return InstalledOrBeside(modulePath, Join(VANTREL_BIN_TO_LIBEXEC, name), name);
}

std::string ProgramIcon(const std::string& modulePath)
{
    return InstalledOrBeside(modulePath, VANTREL_BIN_TO_ICON, "vantrel.png");
}

std::string StateDirectory()
{
    std::string base = AbsoluteEnvironmentPath("XDG_STATE_HOME");
    if (base.empty()) {
        base = AbsoluteEnvironmentPath("HOME");
        if (base.empty())
            return {};
        base = Join(base, ".local/state");
    }
    return Join(base, "vantrel");
}

std::string AccountStateDirectory()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr || found->pw_dir[0] != kSeparator)
        return {};
    return Join(found->pw_dir, ".local/state/vantrel");
}

} // namespace host::linux_host
