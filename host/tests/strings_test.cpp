// SPDX-License-Identifier: GPL-3.0-or-later
// The host serves the program's string resources, as LoadString does.
#include <gtest/gtest.h>

#include "host/linux/linux_host.h"

namespace {

TEST(StringTable, LinuxHostLoadsStringsFromIt)
{
    host::linux_host::LinuxHost host;
    EXPECT_EQ(host.loadString(20009), "Del All ");
    EXPECT_EQ(host.loadString(20021), "");
}

} // namespace
