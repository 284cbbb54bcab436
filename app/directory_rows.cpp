// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/directory_rows.h"

#include "host/host.h"
#include "host/path.h"

namespace app {

DirectoryRows ReadDirectoryRows(host::Host& host, const std::string& path)
{
    DirectoryRows rows;
    // One trailing separator is dropped, except when the path is that single character, so a
    // one-character root stays as it is.
    rows.directory
        = path.size() > 1 && path.back() == host::kSeparator ? path.substr(0, path.size() - 1) : path;
    int level = 0;
    // Ancestors are numbered from 0 down, and `level` ends one past the last: three ancestors at
    // 0, 1 and 2 put every child at 3.
    for (const auto& ancestor : host::Ancestors(rows.directory))
        rows.ancestors.push_back({ancestor.path, ancestor.name, level++});

    auto tree = host.newDirectoryTree();
    host::DirectoryListing listing;
    // A directory that cannot be opened or read still yields its ancestors, with no children.
    if (!tree->openRoot(rows.directory) || !tree->read(listing))
        return rows;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing.isDirectory(i) && !(listing.attributes(i) & host::faHidden)) {
            const std::string name(listing.name(i));
            rows.children.push_back({host::Join(rows.directory, name), name, level});
        }
    }
    return rows;
}

} // namespace app
