// SPDX-License-Identifier: GPL-3.0-or-later
// Where a test's listed file was found, as a search would have recorded it: its
// parent directory, taken as the walk's root.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "host/directory.h"

namespace testsupport {

inline host::FoundIn FoundInParent(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st
    {
    };
    if (::stat(parent.c_str(), &st) != 0)
        return {};
    return {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
        static_cast<std::uint32_t>(parent.size())};
}

} // namespace testsupport
