// SPDX-License-Identifier: GPL-3.0-or-later
// Where a test's listed file was found, as a search would have recorded it: its
// parent directory, taken as the walk's root.
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

namespace testsupport {

// The identity the system's own walk gives the directory at `path`; unknown when it
// cannot be opened.
inline host::DirectoryId DirectoryIdOf(const std::string& path)
{
    const auto tree = host::SystemHost().newDirectoryTree();
    return tree->openRoot(path) ? tree->currentDirectory() : host::DirectoryId{};
}

inline host::FoundIn FoundInParent(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    return {DirectoryIdOf(parent), static_cast<std::uint32_t>(parent.size())};
}

} // namespace testsupport
