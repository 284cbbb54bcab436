// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting listed files: each one directly, else into the trash; what resists both
// stays listed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace cleanup {

struct ListedEntry
{
    std::string path;
    host::FoundIn foundIn; // where the search found it
    bool ticked = false;
    host::FoundSize size; // as the search read it
};

// What a delete pass reports to: the front end implements it.
class DeletePassSink
{
public:
    virtual ~DeletePassSink() = default;
    // The status line's new text.
    virtual void setStatus(std::string_view text) = 0;
    // An entry that stays listed; entries arrive in their list order.
    virtual void keep(const ListedEntry& entry) = 0;
    // An entry the pass tried to delete, and whether it is gone (directly or into the trash).
    virtual void tried(const ListedEntry& /*entry*/, bool /*removed*/) { }
    // Lets pending window events run; nested commands may run from here.
    virtual void processEvents() = 0;
};

// Moves the file into the trash; true when it is there.
bool DeleteToRecycleBin(host::FileRemover& remover, const ListedEntry& entry);

// Runs one pass over `entries` as they stood when it started: with `tickedOnly` only
// ticked entries are deleted and the others kept. Each deletion reports the Delete
// word + path + the success or failure word, in the language current at that moment;
// the entries that stay are handed to the sink in order, and events run after every
// entry. The failure of one entry never ends the pass.
void RunDeletePass(
    host::Host& host, const std::vector<ListedEntry>& entries, bool tickedOnly, DeletePassSink& sink);

} // namespace cleanup
