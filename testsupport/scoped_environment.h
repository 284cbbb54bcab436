// SPDX-License-Identifier: GPL-3.0-or-later
// Environment variables a test changes, put back as they were when it ends.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    // Saves the current values of `names`; they are restored on destruction.
    explicit ScopedEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            save(name);
    }

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ~ScopedEnvironment()
    {
        // Backwards, so a name saved twice ends with its first value.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            apply(it->first, it->second);
    }

    // Sets `name` to `value`, or unsets it for no value. A name not given to the
    // constructor is saved first, so it is restored as well.
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        bool known = false;
        for (const auto& entry : saved_)
            known = known || entry.first == name;
        if (!known)
            save(name);
        apply(name, value);
    }

private:
    void save(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    static void apply(const std::string& name, const std::optional<std::string>& value)
    {
#if defined(_WIN32)
        // "NAME=" removes the variable; the C runtime passes the change on to the system.
        // An empty value cannot be told from none there.
        _putenv((name + "=" + value.value_or("")).c_str());
#else
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
#endif
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace testsupport
