// Deleting listed files: each one directly, else into the trash; what resists both
// stays listed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Host;
}

namespace cleanup {

struct ListedEntry
{
    std::string path;
    bool ticked = false;
};

// The words of the status messages: Delete, success, failure.
struct DeletePassTexts
{
    std::string deleteWord;
    std::string successWord;
    std::string failureWord;
};

// Moves the file into the trash; true when it is there.
bool DeleteToRecycleBin(host::Host& host, const std::string& path);

// Runs one pass over `entries` as they stood when it started: with `tickedOnly` only
// ticked entries are deleted and the others kept. Each deletion reports
// delete word + path + success or failure word; the entries that stay are handed to
// `keep` in order; `processEvents` runs after every entry. The failure of one entry
// never ends the pass.
void RunDeletePass(host::Host& host, const std::vector<ListedEntry>& entries, bool tickedOnly,
    const DeletePassTexts& texts, const std::function<void(std::string_view)>& setStatus,
    const std::function<void(std::string_view)>& keep, const std::function<void()>& processEvents);

} // namespace cleanup
