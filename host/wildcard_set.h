// SPDX-License-Identifier: GPL-3.0-or-later
// Several wildcard patterns tried together against many names: each name only
// against the patterns its last character leaves possible.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/wildcard.h"

namespace host {

// Does not change once made, so threads may share one.
class WildcardSet
{
public:
    WildcardSet() = default;
    explicit WildcardSet(std::vector<WildcardPattern> patterns);

    const std::vector<WildcardPattern>& patterns() const { return patterns_; }
    bool empty() const { return patterns_.empty(); }

    // Calls found(i) for every pattern i that matches `name`, in pattern order.
    template <typename Found>
    void forEachMatch(ScreenedName& name, Found&& found) const
    {
        for (const std::uint32_t i : candidates(name.sketch().last)) {
            if (name.matchedBy(patterns_[i]))
                found(i);
        }
    }
    bool matchesAny(ScreenedName& name) const;

private:
    const std::vector<std::uint32_t>& candidates(char32_t last) const
    {
        return last < kAscii ? byAsciiLast_[last] : byOtherLast_;
    }

    static constexpr char32_t kAscii = 128;
    std::vector<WildcardPattern> patterns_;
    // The patterns a name ending with each ASCII character may match, and those a name
    // ending with any other may match.
    std::array<std::vector<std::uint32_t>, kAscii> byAsciiLast_;
    std::vector<std::uint32_t> byOtherLast_;
};

} // namespace host
