// SPDX-License-Identifier: GPL-3.0-or-later
// The system's default language identifier, from the locale of the process.
#include <unicode/uloc.h>

#include <cstdlib>
#include <string>

#include "host/linux/linux_host.h"

namespace host::linux_host {
namespace {

constexpr int kEnglishUnitedStates = 1033;

// The locale the messages are shown in: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string ProcessLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

} // namespace

int LinuxHost::systemDefaultLanguageId()
{
    std::string locale = ProcessLocale();
    // "ja_JP.UTF-8@euro" names the language by "ja_JP"; encoding and modifier say nothing of it.
    const auto cut = locale.find_first_of(".@");
    if (cut != std::string::npos)
        locale.resize(cut);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return kEnglishUnitedStates;
    // An LCID carries the sort order above the language identifier.
    const int languageId = static_cast<int>(uloc_getLCID(locale.c_str()) & 0xFFFF);
    return languageId != 0 ? languageId : kEnglishUnitedStates;
}

} // namespace host::linux_host
