// SPDX-License-Identifier: GPL-3.0-or-later
// What a search reads from and reports to: the front end implements both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/directory.h"
#include "search/protected_folders.h"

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
    // True when the sink takes sizes after their files (appendSizeLater, sizeRead), so
    // that the walk can go on while a tree reads them on a thread of its own.
    virtual bool takesSizesLater() const { return false; }
    // Appends one found file whose size comes later; `repeat` as in FoundSize. Returns
    // the ticket that names the file in sizeRead.
    virtual std::uint64_t appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat)
    {
        append(path, foundIn, {0, false, repeat});
        return 0;
    }
    // The size of the file that appendSizeLater gave `ticket`; empty when the file could
    // not be examined. Every size asked for arrives before the walk returns.
    virtual void sizeRead(std::uint64_t /*ticket*/, std::optional<std::uint64_t> /*bytes*/) { }
    // The walk missed directories it should have read, for want of system resources
    // (too many files open): the list lacks what they hold. Told before the walk
    // returns, once for each walk that missed any.
    virtual void incomplete() { }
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
    // The folders a search must not enter; none unless the front end keeps some.
    virtual const ProtectedFolders* protectedFolders() { return nullptr; }
};

} // namespace search
