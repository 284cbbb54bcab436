// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/protected_folder_store.h"

#include <utility>

#include "host/settings_in_use.h"

namespace app {

ProtectedFolderStore::ProtectedFolderStore(host::Host& host)
    : host_(host)
{
    read_ = readStored();
}

bool ProtectedFolderStore::known()
{
    if (!read_)
        read_ = readStored();
    return read_;
}

void ProtectedFolderStore::set(const std::string& folder, bool protect)
{
    if (protect)
        folders_.add(folder);
    else
        folders_.remove(folder);
    folders_.save(host_);
}

// Adds the folders stored in the settings to those known; false when another program
// held the settings, so that which folders are protected is not known yet.
bool ProtectedFolderStore::readStored()
{
    const std::uint64_t before = host::TimesSettingsWereInUse();
    search::ProtectedFolders stored = search::ProtectedFolders::Load(host_);
    if (host::TimesSettingsWereInUse() != before)
        return false;
    for (const std::string& folder : folders_.folders())
        stored.add(folder);
    folders_ = std::move(stored);
    return true;
}

} // namespace app
