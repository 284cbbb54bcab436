// SPDX-License-Identifier: GPL-3.0-or-later
// The active patterns as the mask field and the junk-type list give them, worked out
// again only after either has changed: a walk asks for them in every directory; and
// the folders the user protects, which no walk enters.
#pragma once

#include <string>
#include <vector>

#include "search/search_sink.h"

namespace app {

class WindowView;

class SearchPatterns final : public search::PatternSource
{
public:
    SearchPatterns(const WindowView& view, const search::ProtectedFolders& protectedFolders)
        : view_(view)
        , protectedFolders_(protectedFolders)
    {
    }

    // The mask field or the junk-type list changed.
    void changed() { changed_ = true; }

    const std::vector<std::string>& activePatterns() override;
    const search::ProtectedFolders* protectedFolders() override { return &protectedFolders_; }

private:
    const WindowView& view_;
    const search::ProtectedFolders& protectedFolders_;
    std::vector<std::string> patterns_;
    bool changed_ = true;
};

} // namespace app
