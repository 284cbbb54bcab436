// SPDX-License-Identifier: GPL-3.0-or-later
// Whether Delete and Delete All move files into the trash instead of deleting them:
// off until the user turns it on, kept in the settings for the next start.
#pragma once

namespace host {
class Host;
}

namespace app {

class TrashModeSetting
{
public:
    // Reads the stored choice; anything but "1" (or nothing) is off.
    explicit TrashModeSetting(host::Host& host);

    bool on() const { return on_; }
    // Takes the choice and stores it.
    void set(bool on);

private:
    host::Host& host_;
    bool on_ = false;
};

} // namespace app
