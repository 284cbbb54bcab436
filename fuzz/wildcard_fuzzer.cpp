// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the wildcard matcher against the plain reference matcher. The input is the
// pattern, a newline, then the name (which may hold any byte, newlines included).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/wildcard_reference.h"
#include "host/wildcard.h"
#include "host/wildcard_set.h"

namespace {

// The reference is quadratic; longer inputs teach nothing new.
constexpr std::size_t kMaxInput = 1024;

void Disagree(std::string_view pattern, std::string_view name, bool real, bool expected)
{
    std::fprintf(stderr, "pattern \"%.*s\" name \"%.*s\": matcher says %d, the rules say %d\n",
        static_cast<int>(pattern.size()), pattern.data(), static_cast<int>(name.size()), name.data(), real,
        expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view name
        = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    const host::WildcardPattern compiled(pattern);
    const bool expected = fuzz::ReferenceMatches(pattern, name);
    const bool real = compiled.matches(name);
    if (real != expected)
        Disagree(pattern, name, real, expected);

    // A folded name is reused across entries of a directory: a stale one must not leak through.
    static host::FoldedName reused;
    reused.assign(name);
    if (compiled.matches(reused) != expected)
        Disagree(pattern, name, !expected, expected);

    // A set tries a name only against the patterns its quick test lets through.
    const host::WildcardSet set({compiled});
    static host::ScreenedName screened;
    screened.assign(name);
    if (set.matchesAny(screened) != expected)
        Disagree(pattern, name, !expected, expected);
    return 0;
}
