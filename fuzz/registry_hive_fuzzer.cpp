// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the registry hive: every accepted file must come back byte for byte, and a
// string written into it must read back after the written file is parsed again, with
// every other value as it was. Input: key NUL name NUL text NUL hive; in the text the
// byte 0x01 stands for NUL, so that texts holding one are tried too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/linux/settings/registry_hive.h"

namespace {

using host::RegistryValue;
using host::linux_host::RegistryHive;
using host::linux_host::SameRegistryName;

// Few keys and names are enough to see a write disturb another value.
constexpr std::size_t kMaxProbes = 8;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool Same(const std::optional<RegistryValue>& a, const std::optional<RegistryValue>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->type == b->type && a->text == b->text;
}

std::string_view TakeField(std::string_view& input)
{
    const auto end = input.find('\0');
    const std::string_view field = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return field;
}

void AddProbe(std::vector<std::string>& probes, std::string probe)
{
    if (probes.size() < kMaxProbes && std::find(probes.begin(), probes.end(), probe) == probes.end())
        probes.push_back(std::move(probe));
}

// Key paths and value names as the file spells them, roughly: enough to look values up by.
void CollectProbes(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& names)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.starts_with('[') && line.ends_with(']')) {
            const std::string_view inner = line.substr(1, line.size() - 2);
            const auto slash = inner.find('\\');
            AddProbe(keys, std::string(slash == std::string_view::npos ? "" : inner.substr(slash)));
        } else if (line.starts_with('@')) {
            AddProbe(names, "");
        } else if (line.starts_with('"')) {
            std::string name;
            for (std::size_t i = 1; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                name.push_back(line[i]);
            }
            AddProbe(names, std::move(name));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string key(TakeField(input));
    const std::string name(TakeField(input));
    std::string text(TakeField(input));
    std::replace(text.begin(), text.end(), '\1', '\0');
    const std::string_view file = input;

    const auto parsed = RegistryHive::Parse(file);
    if (!parsed)
        return 0;
    Require(parsed->text() == file, "an accepted file is kept byte for byte");

    RegistryHive edited = *parsed;
    const bool stored = edited.setString(key, name, text);
    const std::string written = edited.text();
    if (!stored)
        Require(written == file, "a refused write changes nothing");
    const auto reparsed = RegistryHive::Parse(written);
    Require(reparsed.has_value(), "a written file parses again");
    Require(reparsed->text() == written, "a written file is kept byte for byte");
    if (stored) {
        const RegistryValue expected{RegistryValue::Type::String, text};
        Require(Same(edited.value(key, name), expected), "a stored string reads back");
        Require(Same(reparsed->value(key, name), expected), "a stored string reads back from the file");
    }

    std::vector<std::string> keys{key};
    std::vector<std::string> names{name};
    CollectProbes(file, keys, names);
    const auto editedKey = host::linux_host::NormalizeKeyPath(key);
    for (const auto& k : keys) {
        for (const auto& n : names) {
            if (stored && SameRegistryName(host::linux_host::NormalizeKeyPath(k), editedKey)
                && SameRegistryName(n, name))
                continue;
            Require(
                Same(reparsed->value(k, n), parsed->value(k, n)), "a write leaves every other value alone");
        }
    }
    return 0;
}
