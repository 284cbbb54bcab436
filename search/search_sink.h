// SPDX-License-Identifier: GPL-3.0-or-later
// What a search reads from and reports to: the front end implements both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/directory.h"

namespace search {

class SearchSink
{
public:
    virtual ~SearchSink() = default;
    // True when appended files should carry their sizes (one stat call each).
    virtual bool wantsSizes() const { return false; }
    // The status line's new text.
    virtual void setStatus(std::string_view text) = 0;
    // Appends one found file, as its full path, to the result list; `foundIn` tells
    // which directory held it, so that deleting it later reaches that one only.
    virtual void append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size) = 0;
    // Empties the result list.
    virtual void clear() = 0;
    // Lets pending window events run; nested commands may run from here.
    virtual void processEvents() = 0;
};

class PatternSource
{
public:
    virtual ~PatternSource() = default;
    // The active patterns as they stand now; asked once for every directory, so the
    // answer is a reference that stays valid until the next call.
    virtual const std::vector<std::string>& activePatterns() = 0;
};

} // namespace search
