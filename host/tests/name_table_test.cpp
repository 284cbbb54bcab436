// SPDX-License-Identifier: GPL-3.0-or-later
// The flat name table under the package files: numbers that stay as it grows, and names
// of any length kept as they came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/linux/removal/name_table.h"

namespace {

using host::linux_host::NameTable;

TEST(NameTable, NamesKeepTheirNumbersAndTextAsTheTableGrows)
{
    NameTable table;
    EXPECT_EQ(table.find("x.tmp"), NameTable::kNone);
    // Enough to grow it several times and fill several blocks of text, some names
    // longer than a block.
    std::vector<std::string> names;
    names.reserve(20000);
    for (int i = 0; i < 20000; ++i)
        names.push_back(i % 5000 == 7 ? std::string(70000 + i, 'a') : "name-" + std::to_string(i));
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(table.add(names[i]), i) << names[i].substr(0, 20);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(table.find(names[i]), i) << names[i].substr(0, 20);
        ASSERT_EQ(table.add(std::string(names[i])), i); // a copy finds the same name
        ASSERT_EQ(table[std::uint32_t(i)], names[i]);
    }
    EXPECT_EQ(table.find("name-20000"), NameTable::kNone);
    EXPECT_EQ(table.find("name-1 "), NameTable::kNone);
    EXPECT_EQ(table.find(""), NameTable::kNone);
}

} // namespace
