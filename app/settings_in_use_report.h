// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's word that another program held the settings: said once for each
// time it happened, not again for the same time.
#pragma once

#include <cstdint>

#include "host/settings_in_use.h"

namespace host {
class Host;
}

namespace app {

class SettingsInUseReport
{
public:
    // Throws host::Error with the word when the settings were held since the last look.
    void throwIfHeldSince(host::Host& host);
    // Throws the word now, and counts every time up to now as told.
    [[noreturn]] void throwNow(host::Host& host);

private:
    std::uint64_t told_ = host::TimesSettingsWereInUse();
};

} // namespace app
