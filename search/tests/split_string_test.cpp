// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting and trimming the mask field.
#include <gtest/gtest.h>

#include "search/junk_types.h"
#include "search/split_string.h"

namespace {

using Items = std::vector<std::string>;

// One table row: the mask field's text and the items it should split into.
struct SplitCase
{
    std::string text;
    Items items;
};

// Lets the test framework name a failing row by its quoted text rather than by its bytes.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class SplitTable : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTable, SplitsAtEveryComma)
{
    EXPECT_EQ(search::SplitString(GetParam().text, ","), GetParam().items);
}

// An empty text gives no items, yet every comma still splits off a field, empty fields included,
// and a space after a comma stays part of the next item.
INSTANTIATE_TEST_SUITE_P(MaskField, SplitTable,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"*.tmp", {"*.tmp"}},
        SplitCase{"*.tmp,*.~*", {"*.tmp", "*.~*"}}, SplitCase{"a,,b", {"a", "", "b"}},
        SplitCase{"a,", {"a", ""}}, SplitCase{",", {"", ""}}, SplitCase{",a", {"", "a"}},
        SplitCase{"*.tmp, *.bak", {"*.tmp", " *.bak"}}));

TEST(MaskField, TrimsControlCharactersAndSpacesOnlyAtTheEnds)
{
    // Only the ends are trimmed, so the spaces around the inner comma survive, while the trailing
    // \x01 and space both go.
    EXPECT_EQ(search::TrimControlAndSpace(" \t\r\n*.tmp , *.bak\x01 "), "*.tmp , *.bak");
    // The explicit length of 4 keeps the leading NUL in the input.
    EXPECT_EQ(search::TrimControlAndSpace(std::string_view("\0 x\x1f", 4)), "x");
    EXPECT_EQ(search::TrimControlAndSpace("   "), "");
}

TEST(ActivePatterns, MasksFirstThenTickedRowsTopToBottom)
{
    std::vector<bool> ticks(search::kJunkTypes.size(), false);
    ticks[13] = true; // *.tmp
    ticks[0] = true; // *.log
    // The mask items come first, trimmed only at the ends; ticked rows follow in row order (row 0
    // before row 13) whatever order they were ticked in, and the repeated "*.tmp" is kept.
    EXPECT_EQ(search::ActivePatterns("  *.tmp, *.bak ", ticks), (Items{"*.tmp", " *.bak", "*.log", "*.tmp"}));
    EXPECT_EQ(search::ActivePatterns("", ticks), (Items{"*.log", "*.tmp"}));
}

TEST(ActivePatterns, DefaultTicksAreRowsTwoToTwentySevenButFour)
{
    const auto ticks = search::DefaultTicks();
    ASSERT_EQ(ticks.size(), 27u);
    // Rows print 1-based, so indices 0 and 3 are rows 1 and 4, the only ones left unticked.
    for (std::size_t row = 0; row < ticks.size(); ++row)
        EXPECT_EQ(ticks[row], row != 0 && row != 3) << "row " << row + 1;
    EXPECT_EQ(search::kJunkTypes[1], "*.??$");
    EXPECT_EQ(search::kJunkTypes[26], "*.pec2bac");
}

} // namespace
