// SPDX-License-Identifier: GPL-3.0-or-later
// The system language identifier from the locale variables of the process.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/linux/linux_host.h"
#include "testsupport/scoped_environment.h"

namespace {

class LanguageId : public ::testing::Test
{
protected:
    // Each call sets all three variables together, so no value from the previous case in the loop
    // carries over into the next.
    void set(const std::optional<std::string>& all, const std::optional<std::string>& messages,
        const std::optional<std::string>& lang)
    {
        environment_.set("LC_ALL", all);
        environment_.set("LC_MESSAGES", messages);
        environment_.set("LANG", lang);
    }
    testsupport::ScopedEnvironment environment_{"LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST_F(LanguageId, ComesFromTheFirstSetLocaleVariable)
{
    using V = std::optional<std::string>;
    // The cases check the order LC_ALL, then LC_MESSAGES, then LANG, that an empty value is passed
    // over, and that codeset or @modifier suffixes do not change the result.
    const struct
    {
        V all, messages, lang;
        // The expected identifier: C, POSIX, unknown and all-absent locales each expect 1033 here.
        int id;
    } cases[] = {
        {{}, {}, "zh_CN.UTF-8", 2052},
        {{}, {}, "zh_TW", 1028},
        {{}, {}, "ja_JP.eucJP", 1041},
        {{}, {}, "zh_HK.UTF-8", 3076},
        {{}, {}, "de_DE@euro", 1031},
        {{}, {}, "ja_JP.UTF-8@mod", 1041},
        {{}, {}, "C", 1033},
        {{}, {}, "POSIX", 1033},
        {{}, {}, "C.UTF-8", 1033},
        {{}, {}, "xx_YY", 1033},
        {{}, {}, {}, 1033},
        {{}, "zh_CN", "ja_JP", 2052}, // messages before LANG
        {"C", "zh_CN", "ja_JP", 1033}, // LC_ALL before everything
        {"", "", "ja_JP", 1041}, // empty counts as not set
        {"zh_TW.Big5", {}, "en_US", 1028},
    };
    host::linux_host::LinuxHost host;
    // One host serves every case, so the identifier must come from the variables as they stand at
    // each call.
    for (const auto& c : cases) {
        set(c.all, c.messages, c.lang);
        // The message shows each variable, with "-" for nullopt, so a failing case can be told
        // apart.
        EXPECT_EQ(host.systemDefaultLanguageId(), c.id)
            << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
    }
}

} // namespace
