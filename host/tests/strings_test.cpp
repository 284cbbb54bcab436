// SPDX-License-Identifier: GPL-3.0-or-later
// The host serves the program's string resources, as LoadString does: on Windows the
// texts come in the ANSI code page, so what it cannot hold is lost there.
#include <gtest/gtest.h>

#include "host/host.h"
#include "testsupport/system_text.h"

namespace {

TEST(StringTable, TheHostLoadsStringsFromIt)
{
    host::Host& host = host::SystemHost();
    EXPECT_EQ(host.loadString(20009), "Del All ");
    EXPECT_EQ(host.loadString(10009), testsupport::ProgramText("全部删除"));
    EXPECT_EQ(host.loadString(20029), "");
    EXPECT_EQ(host.loadString(0), "");
}

TEST(StringTable, WindowsTakesOnlyTheLowSixteenBitsOfAnId)
{
    host::Host& host = host::SystemHost();
#if defined(_WIN32)
    EXPECT_EQ(host.loadString(20009 + 65536), "Del All ");
    EXPECT_EQ(host.loadString(20009 - 65536), "Del All ");
#else
    EXPECT_EQ(host.loadString(20009 + 65536), "");
    EXPECT_EQ(host.loadString(20009 - 65536), "");
#endif
}

} // namespace
