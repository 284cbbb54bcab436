// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_in_use_report.h"

#include "host/error.h"
#include "locale/language.h"

namespace app {

void SettingsInUseReport::throwIfHeldSince(host::Host& host)
{
    // Compares the global count of held settings with the count already told; throwNow() records
    // the new count.
    if (host::TimesSettingsWereInUse() != told_)
        throwNow(host);
}

void SettingsInUseReport::throwNow(host::Host& host)
{
    told_ = host::TimesSettingsWereInUse();
    throw host::Error(lang::Text(host, lang::text::SettingsInUse));
}

} // namespace app
