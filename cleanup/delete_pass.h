// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting listed files: each one directly, else into the trash; what resists both
// stays listed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "search/protected_folders.h"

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
    // An entry that stays listed, in list order; `reason` says why it resisted (empty
    // for an entry the pass did not try).
    virtual void keep(const ListedEntry& entry, std::string_view reason) = 0;
    // An entry the pass tried to delete, and what became of its file: removed by this
    // pass (directly or into the trash), gone already, or refused.
    virtual void tried(const ListedEntry& /*entry*/, const host::Removal& /*outcome*/) { }
    // Lets pending window events run; nested commands may run from here.
    virtual void processEvents() = 0;
};

// How a pass removes a file: deleted, the trash taking only what the system refuses to
// delete; or always moved into the trash, so that the user can take it back.
enum class RemovalMode { Delete, Trash };

// Moves the file into the trash; true when it is there.
bool DeleteToRecycleBin(host::FileRemover& remover, const ListedEntry& entry);

// Runs one pass over `entries` as they stood when it started: with `tickedOnly` only
// ticked entries are deleted and the others kept. Each deletion reports the Delete
// word + path + the success or failure word, in the language current at that moment;
// the entries that stay are handed to the sink in order, and events run after every
// entry. A file inside a protected folder resists without being touched. The failure
// of one entry never ends the pass. In RemovalMode::Trash no file is deleted: each goes
// into the trash (the remover checks it as for a deletion), or resists.
void RunDeletePass(host::Host& host, const std::vector<ListedEntry>& entries, bool tickedOnly,
    DeletePassSink& sink, const search::ProtectedFolders& protectedFolders = {},
    RemovalMode mode = RemovalMode::Delete);

} // namespace cleanup
