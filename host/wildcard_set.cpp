// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/wildcard_set.h"

namespace host {

WildcardSet::WildcardSet(std::vector<WildcardPattern> patterns)
    : patterns_(std::move(patterns))
{
    for (std::uint32_t i = 0; i < patterns_.size(); ++i) {
        const char32_t last = patterns_[i].lastLiteral();
        for (char32_t c = 0; c < kAscii; ++c) {
            // A pattern whose last operation is no literal (0) may end a name with anything, so it
            // joins every list; "*.tmp" joins only 'P'. Ascending i keeps each list in pattern
            // order.
            if (last == 0 || last == c)
                byAsciiLast_[c].push_back(i);
        }
        if (last == 0 || last >= kAscii)
            byOtherLast_.push_back(i);
    }
}

bool WildcardSet::matchesAny(ScreenedName& name) const
{
    // The name's folded last character picks the list. An empty name has 0, so only patterns
    // without a last literal are tried.
    for (const std::uint32_t i : candidates(name.sketch().last)) {
        if (name.matchedBy(patterns_[i]))
            return true;
    }
    return false;
}

} // namespace host
