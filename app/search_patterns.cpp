// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/search_patterns.h"

#include "app/window_view.h"
#include "search/junk_types.h"

namespace app {

const std::vector<std::string>& SearchPatterns::activePatterns()
{
    // Recomputes from the view's mask and type ticks only after changed(); otherwise the last list
    // is returned.
    if (changed_) {
        patterns_ = search::ActivePatterns(view_.maskText(), view_.typeTicks());
        changed_ = false;
    }
    return patterns_;
}

} // namespace app
