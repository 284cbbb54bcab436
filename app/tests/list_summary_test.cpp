// SPDX-License-Identifier: GPL-3.0-or-later
// The summary's texts: counts, sizes and seconds as people read them, and the
// templates of the current table filled in.
#include <gtest/gtest.h>

#include "app/list_summary.h"
#include "locale/language.h"
#include "testsupport/system_host_proxy.h"

namespace {

struct NumberCase
{
    std::uint64_t value;
    const char* text;
};

TEST(ListSummary, SizesReadInUnitsOf1024WithOneDecimal)
{
    const NumberCase cases[] = {
        {0, "0 bytes"},
        {512, "512 bytes"},
        {1023, "1,023 bytes"}, // below a KiB the count itself, grouped
        {1024, "1.0 KiB"},
        {1280, "1.3 KiB"}, // exactly 1.25: the half rounds up
        {1279, "1.2 KiB"},
        {10000, "9.8 KiB"},
        {1048575, "1,024.0 KiB"}, // the unit is chosen before rounding
        {3ull * 1024 * 1024, "3.0 MiB"},
        {5ull << 40, "5.0 TiB"},
        {5ull << 60, "5.0 EiB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::SizeText(c.value), c.text) << c.value;
}

TEST(ListSummary, CountsGroupTheirDigitsByThrees)
{
    const NumberCase cases[]
        = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::CountText(c.value), c.text) << c.value;
}

TEST(ListSummary, SecondsRoundTheirExactValueToOneDecimal)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},
        {0.04, "0.0"},
        {0.25, "0.3"}, // an exact half rounds up
        {0.15, "0.1"}, // the double lies just below the half
        {2.95, "3.0"}, // ... and here just above it
        {9.96, "10.0"},
        {1234.5, "1,234.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::SecondsText(c.seconds), c.text) << c.seconds;
}

class EnglishSummary : public ::testing::Test
{
protected:
    EnglishSummary() { lang::LanguageBase = lang::kEnglishBase; }
    ~EnglishSummary() override { lang::LanguageBase = saved_; }

    testsupport::SystemHostProxy host;

private:
    int saved_ = lang::LanguageBase;
};

TEST_F(EnglishSummary, TemplatesTakeTheCountsInOrder)
{
    EXPECT_EQ(app::SearchedSummary(host, 1234, 1536, 2.25), "1,234 files, 1.5 KiB, in 2.3 s");
    EXPECT_EQ(app::SearchedSummary(host, 1, 10, 0.0), "1 file, 10 bytes, in 0.0 s");
    EXPECT_EQ(app::StoppedSummary(host, 4292, 1258291, 0.4), "Stopped: 4,292 files, 1.2 MiB, in 0.4 s");
    EXPECT_EQ(app::StoppedSummary(host, 1, 0, 0.0), "Stopped: 1 file, 0 bytes, in 0.0 s");
    EXPECT_EQ(app::TickedSummary(host, 3, 1258291), "3 ticked, 1.2 MiB");
    EXPECT_EQ(app::DeletingSummary(host, 3, 1000), "Deleting 3 of 1,000");
    EXPECT_EQ(app::DeletedSummary(host, 2, 1, 3200), "2 removed, 1 resisted, 3.1 KiB freed");
    // The ellipsis is a character of the table's own encoding; what follows it is ours.
    const std::string searching = app::SearchingSummary(host, 2, 2048);
    EXPECT_TRUE(searching.starts_with("Searching")) << searching;
    EXPECT_TRUE(searching.ends_with(" 2 files, 2.0 KiB")) << searching;
    EXPECT_TRUE(app::SearchingSummary(host, 1, 0).ends_with(" 1 file, 0 bytes"));
}

} // namespace
