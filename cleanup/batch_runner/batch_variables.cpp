// Windows variables for the batch runner: environment first, Wine prefix second.
#include "cleanup/batch_runner/batch_variables.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cleanup/batch_runner/upper_case.h"
#include "host/path.h"

// Builds the batch runner's variable table from a list of NAME=value strings, with names folded to
// upper case. When a Wine prefix holding a drive_c directory is found, SYSTEMDRIVE, WINDIR and
// USERPROFILE are added beneath it, unless the environment already sets them. Values are read back
// only when IsSafeValue accepts them. FromProcess passes the process environment through the same
// path.
extern char** environ;

namespace cleanup::batch {
namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const passwd* OwnAccount()
{
    return ::getpwuid(::getuid());
}

} // namespace

bool IsSafeValue(std::string_view value)
{
    bool hasName = false;
    std::size_t start = 0;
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
    // An empty value removes the name, so a variable set to empty reads as unset.
    if (value.empty())
        values_.erase(Upper(name));
    else
        values_[Upper(name)] = std::move(value);
}

std::optional<std::string> BatchVariables::value(std::string_view name) const
{
    const auto found = values_.find(Upper(name));
    // The check runs on reading: an unsafe value stays stored but is never handed out.
    if (found == values_.end() || !IsSafeValue(found->second))
        return std::nullopt;
    return found->second;
}

BatchVariables BatchVariables::FromEnvironment(const std::vector<std::string>& environment)
{
    BatchVariables variables;
    std::map<std::string, std::string> exact;
    for (const auto& entry : environment) {
        const auto equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        const std::string name = entry.substr(0, equals);
        std::string value = entry.substr(equals + 1);
        // Keeps the spelling as given, and the last duplicate, even when empty. The prefix, HOME
        // and USER lookups below are case-sensitive and use this map.
        exact[name] = value;
        // Names differing only in case: the upper-case spelling wins, else the first.
        const std::string key = Upper(name);
        if (!value.empty() && (name == key || !variables.values_.contains(key)))
            variables.values_[key] = std::move(value);
    }
    auto lookup = [&exact](const std::string& name) {
        const auto found = exact.find(name);
        return found == exact.end() ? std::string() : found->second;
    };

    std::string prefix = lookup("WINEPREFIX");
    // With no WINEPREFIX, the prefix falls back to HOME/.wine, and HOME falls back to the password
    // entry of the real user id.
    if (prefix.empty()) {
        std::string home = lookup("HOME");
        if (home.empty()) {
            if (const passwd* account = OwnAccount(); account && account->pw_dir)
                home = account->pw_dir;
        }
        if (!home.empty())
            prefix = host::Join(home, ".wine");
    }
    const std::string driveC = prefix.empty() ? std::string() : host::Join(prefix, "drive_c");
    // Without an existing drive_c directory, only the environment's own variables are returned.
    if (driveC.empty() || !IsDirectory(driveC))
        return variables;

    std::string user = lookup("USER");
    if (user.empty()) {
        if (const passwd* account = OwnAccount(); account && account->pw_name)
            user = account->pw_name;
    }
    auto fill = [&variables](const std::string& name, std::string value) {
        // Variables already taken from the environment win over the derived ones.
        if (!variables.values_.contains(name))
            variables.set(name, std::move(value));
    };
    fill("SYSTEMDRIVE", driveC);
    fill("WINDIR", host::Join(driveC, "windows"));
    if (!user.empty())
        fill("USERPROFILE", host::Join(host::Join(driveC, "users"), user));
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
