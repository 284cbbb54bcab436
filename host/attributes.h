// SPDX-License-Identifier: GPL-3.0-or-later
// File attribute bits as the enumeration reports and requests them.
#pragma once

namespace host {

enum Attribute : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
};

// Attributes that hide an entry from an enumeration unless they are requested.
constexpr unsigned kExclusiveAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

// True when an entry with `attributes` is returned by an enumeration asking for `requested`.
constexpr bool IsRequested(unsigned attributes, unsigned requested)
{
    return (attributes & kExclusiveAttributes & ~requested) == 0;
}

} // namespace host
