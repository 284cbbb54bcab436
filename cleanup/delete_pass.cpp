// SPDX-License-Identifier: GPL-3.0-or-later
#include "cleanup/delete_pass.h"

#include "locale/language.h"

namespace cleanup {
namespace {

host::ListedFile AsListed(const ListedEntry& entry)
{
    return {entry.path, entry.foundIn};
}

} // namespace

bool DeleteToRecycleBin(host::FileRemover& remover, const ListedEntry& entry)
{
    return remover.recycle(AsListed(entry));
}

void RunDeletePass(
    host::Host& host, const std::vector<ListedEntry>& entries, bool tickedOnly, DeletePassSink& sink)
{
    const std::unique_ptr<host::FileRemover> remover = host.newFileRemover();
    for (const ListedEntry& entry : entries) {
        try {
            if (tickedOnly && !entry.ticked) {
                sink.keep(entry);
            } else if (remover->deleteFile(AsListed(entry))) {
                sink.setStatus(lang::Text(host, lang::text::Delete) + entry.path
                    + lang::Text(host, lang::text::Success));
                sink.tried(entry, true);
            } else if (!DeleteToRecycleBin(*remover, entry)) {
                sink.setStatus(lang::Text(host, lang::text::Delete) + entry.path
                    + lang::Text(host, lang::text::Failure));
                sink.keep(entry);
                sink.tried(entry, false);
            } else {
                sink.tried(entry, true);
            }
        } catch (...) {
            // One entry's failure never ends the pass.
        }
        sink.processEvents();
    }
}

} // namespace cleanup
