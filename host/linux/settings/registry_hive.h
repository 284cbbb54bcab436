// SPDX-License-Identifier: GPL-3.0-or-later
// The machine registry kept as a text file in the registry editor's export format.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host::linux_host {

// Key and value names compare without regard to case, as the registry compares them.
bool SameRegistryName(std::string_view a, std::string_view b);
// A key path without its leading and trailing "\".
std::string_view NormalizeKeyPath(std::string_view keyPath);

class HiveParser;

// A parsed hive that remembers the source text of every line, so that a change rewrites only
// the value it touches and leaves everything else byte for byte as it was.
class RegistryHive
{
public:
    // Files beyond this size are not taken for a hive.
    static constexpr std::size_t kMaxFileSize = std::size_t{4} * 1024 * 1024;
    static constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

    // An empty hive: the header only.
    RegistryHive();

    // Nothing when the text is not a well-formed UTF-8 hive.
    static std::optional<RegistryHive> Parse(std::string_view text);

    std::string text() const;

    // Key paths are relative to HKEY_LOCAL_MACHINE; one leading and one trailing "\" are allowed,
    // an empty key name ("A\\B") is not: such a path names no key. Key and value names compare
    // without regard to case. An empty value name is the default value.
    bool hasKey(std::string_view keyPath) const;
    // False when the path cannot be written in the file's format.
    bool createKey(std::string_view keyPath);
    std::optional<RegistryValue> value(std::string_view keyPath, std::string_view valueName) const;
    // Creates the key when missing; false when the names or the text cannot be stored (a NUL in
    // the text, a line break in the name, text that is not UTF-8).
    bool setString(std::string_view keyPath, std::string_view valueName, std::string_view text);

private:
    friend class HiveParser;

    struct Line
    {
        std::string raw; // the source text, line ending(s) included
        std::optional<std::string> name; // set for a value line
        std::optional<RegistryValue> data; // set for a value line
    };
    struct Key
    {
        std::string path; // below HKEY_LOCAL_MACHINE; empty for other roots
        bool machine = false; // the section belongs to HKEY_LOCAL_MACHINE
        std::string rawHeader; // the "[...]" line as written
        std::vector<Line> lines;
    };

    // The functions below take paths as CanonicalKeyPath gives them.
    Key* findKey(std::string_view path);
    const Key* findKey(std::string_view path) const;
    // The key, appended when missing; nothing when its path cannot be written in the file.
    Key* keyToWrite(std::string_view path);
    Key& appendKey(std::string_view path);

    std::string head_; // header line and whatever precedes the first section
    std::vector<Key> keys_;
    std::string newline_ = "\n";
};

} // namespace host::linux_host
