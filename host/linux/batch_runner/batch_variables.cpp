// SPDX-License-Identifier: GPL-3.0-or-later
// Windows variables for the batch runner: environment first, Wine prefix second.
#include "host/linux/batch_runner/batch_variables.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/linux/batch_runner/upper_case.h"
#include "host/path.h"

// The process's environment as libc keeps it: an array of "NAME=VALUE" strings ended by a null
// pointer, read only by FromProcess.
extern char** environ;

namespace cleanup::batch {
namespace {

// stat follows links, so a drive_c that is a link to a directory counts here; whether the runner
// then follows that link is decided elsewhere, by ownLength.
bool IsDirectory(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The passwd entry of the real user id, or null; both callers check it and copy the field they
// need before any other passwd call.
const passwd* OwnAccount()
{
    return ::getpwuid(::getuid());
}

} // namespace

// Splits on both '/' and '\\' and rejects any "." or ".." part; true only when some part is
// non-empty. Example: "/tmp/.." gives "", "tmp" and ".." and is refused; "//" gives three empty
// parts and is refused; "/home/me/" passes.
bool IsSafeValue(std::string_view value)
{
    bool hasName = false;
    std::size_t start = 0;
    // "<=" also checks the part after the last separator; start passes size() only once that part
    // is done.
    while (start <= value.size()) {
        auto end = value.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = value.size();
        const auto part = value.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        hasName = hasName || !part.empty();
        start = end + 1;
    }
    // Only separators: the root itself.
    return hasName;
}

void BatchVariables::set(std::string_view name, std::string value)
{
    if (value.empty())
        values_.erase(Upper(name));
    else {
        const std::size_t length = value.size();
        values_[Upper(name)] = {std::move(value), length};
    }
}

// The check runs on every read, so an unsafe value may be stored but is never handed out.
std::optional<std::string> BatchVariables::value(std::string_view name) const
{
    const auto found = values_.find(Upper(name));
    if (found == values_.end() || !IsSafeValue(found->second.text))
        return std::nullopt;
    return found->second.text;
}

// Unknown names give 0; no safety check here.
std::size_t BatchVariables::ownLength(std::string_view name) const
{
    const auto found = values_.find(Upper(name));
    return found == values_.end() ? 0 : found->second.ownLength;
}

// Sets a variable made from the Wine prefix, unless the environment has set it.
void BatchVariables::fill(const std::string& name, std::string value, std::size_t ownLength)
{
    // Environment keys are already upper-cased and empty values are never stored, so an
    // environment value wins while "systemdrive=" does not block the prefix.
    if (!values_.contains(name))
        values_[name] = {std::move(value), ownLength};
}

BatchVariables BatchVariables::FromEnvironment(const std::vector<std::string>& environment)
{
    BatchVariables variables;
    // Case-sensitive, last entry wins, empty values kept; only WINEPREFIX, HOME and USER are
    // looked up in it.
    std::map<std::string, std::string> exact;
    for (const auto& entry : environment) {
        const auto equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        const std::string name = entry.substr(0, equals);
        std::string value = entry.substr(equals + 1);
        exact[name] = value;
        // Names differing only in case: the upper-case spelling wins, else the first.
        const std::string key = Upper(name);
        const std::size_t length = value.size();
        // Example: "windir=/a" then "WINDIR=/b" gives "/b"; "WinDir=/a" then "windir=/b" keeps
        // "/a".
        if (length > 0 && (name == key || !variables.values_.contains(key)))
            variables.values_[key] = {std::move(value), length};
    }
    auto lookup = [&exact](const std::string& name) {
        const auto found = exact.find(name);
        return found == exact.end() ? std::string() : found->second;
    };

    // The user's own part of the prefix (WINEPREFIX, else HOME) may be a link; what
    // the prefix adds below it never is.
    std::string prefix = lookup("WINEPREFIX");
    std::size_t own = prefix.size();
    if (prefix.empty()) {
        std::string home = lookup("HOME");
        if (home.empty()) {
            if (const passwd* account = OwnAccount(); account && account->pw_dir)
                home = account->pw_dir;
        }
        // Only HOME is the user's: with HOME=/h the prefix is /h/.wine and own is 2, so ".wine"
        // and below are never followed as links.
        own = home.size();
        if (!home.empty())
            prefix = host::Join(home, ".wine");
    }
    const std::string driveC = prefix.empty() ? std::string() : host::Join(prefix, "drive_c");
    if (driveC.empty() || !IsDirectory(driveC))
        return variables;

    // USER is not checked here; a USERPROFILE built from "USER=.." is refused later by value().
    std::string user = lookup("USER");
    if (user.empty()) {
        if (const passwd* account = OwnAccount(); account && account->pw_name)
            user = account->pw_name;
    }
    variables.fill("SYSTEMDRIVE", driveC, own);
    variables.fill("WINDIR", host::Join(driveC, "windows"), own);
    if (!user.empty())
        variables.fill("USERPROFILE", host::Join(host::Join(driveC, "users"), user), own);
    return variables;
}

BatchVariables BatchVariables::FromProcess()
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry)
        environment.emplace_back(*entry);
    return FromEnvironment(environment);
}

} // namespace cleanup::batch
