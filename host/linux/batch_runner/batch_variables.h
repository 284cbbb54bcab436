// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows variables a batch line may name, taken from the environment or from
// the user's Wine prefix.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cleanup::batch {

class BatchVariables
{
public:
    // From "NAME=VALUE" entries; SYSTEMDRIVE, WINDIR and USERPROFILE that they lack
    // come from the Wine prefix ($WINEPREFIX, else $HOME/.wine) when it has drive_c.
    static BatchVariables FromEnvironment(const std::vector<std::string>& environment);
    // The same over this process's environment.
    static BatchVariables FromProcess();

    // Sets a variable; an empty value removes it, as cmd's set does.
    void set(std::string_view name, std::string value);

    // The value of `name` in any case; nothing when it has none or when it could
    // reach the root or climb out of its place ("/", "." or ".." components).
    std::optional<std::string> value(std::string_view name) const;
    // How much of the start of that value the user gave (the variable itself, or the
    // HOME or WINEPREFIX it was made from): the only part that may hold a link.
    std::size_t ownLength(std::string_view name) const;

private:
    struct Value
    {
        std::string text;
        std::size_t ownLength = 0;
    };
    void fill(const std::string& name, std::string value, std::size_t ownLength);

    std::map<std::string, Value> values_; // keyed by the upper-cased name
};

// Whether a value is one a line may be run with (see BatchVariables::value).
bool IsSafeValue(std::string_view value);

} // namespace cleanup::batch
