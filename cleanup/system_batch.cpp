// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the system-junk batch beside the program, or in the user's state folder.
#include "cleanup/system_batch.h"

#include "host/error.h"
#include "host/path.h"

namespace cleanup {
namespace {

// Writes `text` as the batch in `folder`; returns its path, or throws the message naming it.
std::string WriteBatchInto(host::Host& host, const std::string& folder, const std::string& path,
    const std::string& text, bool makeFolder)
{
    const std::string problem = host.writeOwnFile(folder, kBatchFileName, text, makeFolder);
    if (!problem.empty())
        throw host::Error("Cannot create file \"" + path + "\". " + problem);
    return path;
}

} // namespace

std::string BatchText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text.append(line).append("\r\n");
    return text;
}

std::string BatchPath(host::Host& host)
{
    return host::ModuleDirectory(host) + std::string(kBatchFileName);
}

std::string WriteSystemBatch(host::Host& host, const std::vector<std::string>& lines)
{
    const std::string text = BatchText(lines);
    const std::string state = host.stateDirectory();
    // An administrator owns every system folder, an installed program's among them: there
    // the program's folder is not taken for its own, unless the system has no other place.
    if (state.empty() || !host.runningAsAdministrator()) {
        try {
            return WriteBatchInto(host, host::ModuleDirectory(host), BatchPath(host), text, false);
        } catch (const host::Error&) {
            if (state.empty())
                throw;
        }
    }
    return WriteBatchInto(host, state, host::Join(state, kBatchFileName), text, true);
}

} // namespace cleanup
