// SPDX-License-Identifier: GPL-3.0-or-later
#include "cleanup/delete_pass.h"

#include "cleanup/refusal_text.h"
#include "locale/language.h"

namespace cleanup {
namespace {

host::ListedFile AsListed(const ListedEntry& entry)
{
    return {entry.path, entry.foundIn};
}

// The status line's words, loaded again only when the language has changed, and one
// buffer for the line: a pass over many files builds its status without allocating.
class StatusLine
{
public:
    explicit StatusLine(host::Host& host)
        : host_(host)
    {
    }

    const std::string& deleted(const std::string& path, bool success)
    {
        if (!loaded_ || base_ != lang::LanguageBase)
            load();
        text_.assign(deleteWord_);
        text_.append(path);
        text_.append(success ? successWord_ : failureWord_);
        return text_;
    }

private:
    void load()
    {
        base_ = lang::LanguageBase;
        deleteWord_ = lang::Text(host_, lang::text::Delete);
        successWord_ = lang::Text(host_, lang::text::Success);
        failureWord_ = lang::Text(host_, lang::text::Failure);
        loaded_ = true;
    }

    host::Host& host_;
    bool loaded_ = false;
    int base_ = 0;
    std::string deleteWord_, successWord_, failureWord_, text_;
};

} // namespace

bool DeleteToRecycleBin(host::FileRemover& remover, const ListedEntry& entry)
{
    return static_cast<bool>(remover.recycle(AsListed(entry)));
}

void RunDeletePass(host::Host& host, const std::vector<ListedEntry>& entries, bool tickedOnly,
    DeletePassSink& sink, const search::ProtectedFolders& protectedFolders, RemovalMode mode)
{
    const std::unique_ptr<host::FileRemover> remover = host.newFileRemover();
    StatusLine status(host);
    const auto refuse = [&](const ListedEntry& entry, const host::Removal& removal) {
        sink.setStatus(status.deleted(entry.path, false));
        sink.keep(entry, RefusalText(host, removal));
        sink.tried(entry, removal);
    };
    // The trash as the user's choice: it says so like a deletion, or why it resisted.
    const auto trash = [&](const ListedEntry& entry) {
        const host::Removal recycled = remover->recycle(AsListed(entry));
        if (!recycled) {
            refuse(entry, recycled);
            return;
        }
        sink.setStatus(status.deleted(entry.path, true));
        sink.tried(entry, recycled);
    };
    for (const ListedEntry& entry : entries) {
        try {
            if (tickedOnly && !entry.ticked) {
                sink.keep(entry, {});
            } else if (protectedFolders.protects(entry.path)) {
                refuse(entry, host::Removal::Refused(host::Refusal::ProtectedFolder));
            } else if (mode == RemovalMode::Trash) {
                trash(entry);
            } else if (host::Removal deleted = remover->deleteFile(AsListed(entry))) {
                sink.setStatus(status.deleted(entry.path, true));
                sink.tried(entry, deleted);
            } else if (host::Removal recycled = remover->recycle(AsListed(entry))) {
                sink.tried(entry, recycled); // the trash reports nothing
            } else {
                refuse(entry, deleted); // why the deletion failed says most
            }
        } catch (...) {
            // One entry's failure never ends the pass.
        }
        sink.processEvents();
    }
}

} // namespace cleanup
