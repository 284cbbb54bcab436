// SPDX-License-Identifier: GPL-3.0-or-later
// The folders the user protects (never searched, never deleted from): those the
// settings keep, read again until a read was not disturbed by another program holding
// them, and changed from the directory list's menu.
#pragma once

#include <string>

#include "search/protected_folders.h"

namespace host {
class Host;
}

namespace app {

class ProtectedFolderStore
{
public:
    // Reads the stored folders.
    explicit ProtectedFolderStore(host::Host& host);

    // The same object for the store's life, so that a walk may keep it.
    const search::ProtectedFolders& folders() const { return folders_; }
    // Whether every stored folder is known; reads the settings again while not.
    bool known();
    // Protects `folder`, or stops protecting it, and stores the change.
    void set(const std::string& folder, bool protect);

private:
    bool readStored();

    host::Host& host_;
    search::ProtectedFolders folders_;
    bool read_ = false; // false while the settings could not be read
};

} // namespace app
