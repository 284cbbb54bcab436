#include "cleanup/delete_pass.h"

#include "host/host.h"

namespace cleanup {

bool DeleteToRecycleBin(host::Host& host, const std::string& path)
{
    return host.recycle(path);
}

void RunDeletePass(host::Host& host, const std::vector<ListedEntry>& entries, bool tickedOnly,
    const DeletePassTexts& texts, const std::function<void(std::string_view)>& setStatus,
    const std::function<void(std::string_view)>& keep, const std::function<void()>& processEvents)
{
    for (const ListedEntry& entry : entries) {
        try {
            if (tickedOnly && !entry.ticked) {
                keep(entry.path);
            } else if (host.deleteFile(entry.path)) {
                setStatus(texts.deleteWord + entry.path + texts.successWord);
            } else if (!DeleteToRecycleBin(host, entry.path)) {
                setStatus(texts.deleteWord + entry.path + texts.failureWord);
                keep(entry.path);
            }
        } catch (...) {
            // One entry's failure never ends the pass.
        }
        processEvents();
    }
}

} // namespace cleanup
