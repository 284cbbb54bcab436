// SPDX-License-Identifier: GPL-3.0-or-later
// The command row wraps only where its designed places do not fit, keeps every control
// inside the row and in reading order; the window at start fits the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/window_geometry.h"

namespace app {

void PrintTo(const Box& box, std::ostream* out)
{
    *out << box.left << "," << box.top << " " << box.width << "x" << box.height;
}

} // namespace app

namespace {

using app::Box;

// The command row as designed: drives, masks, then the six buttons, in a row 52 high.
const std::vector<Box> kDesign = {{8, 17, 145, 19}, {160, 16, 113, 21}, {279, 13, 68, 27}, {351, 13, 68, 27},
    {423, 13, 68, 27}, {495, 13, 65, 27}, {567, 13, 70, 27}, {640, 13, 97, 27}};
constexpr int kDesignHeight = 52;

std::string Describe(const Box& box)
{
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(box.width) + "x"
        + std::to_string(box.height);
}

TEST(CommandRow, KeepsTheDesignedPlacesWhereverTheyFit)
{
    for (const int width : {745, 1043, 4000}) {
        const app::RowPlaces places = app::PlaceCommandRow(kDesign, kDesignHeight, width);
        EXPECT_EQ(places.boxes, kDesign) << width;
        EXPECT_EQ(places.height, kDesignHeight) << width;
    }
}

TEST(CommandRow, ClosesUpAndWrapsWhereTheDesignedRowDoesNotFit)
{
    // The controls close up to a gap of 4, the drive list's and the mask field's offsets
    // kept within their line; what does not fit then goes down a line of 27 and a gap of 6.
    const std::vector<Box> closed = {{8, 17, 145, 19}, {157, 16, 113, 21}, {274, 13, 68, 27},
        {346, 13, 68, 27}, {418, 13, 68, 27}, {490, 13, 65, 27}, {559, 13, 70, 27}};
    const struct
    {
        int width;
        Box clearSystem;
        int height;
    } cases[] = {
        {744, {633, 13, 97, 27}, 52}, // one pixel short of the designed row: closed up
        {738, {633, 13, 97, 27}, 52}, // the closed-up row with its margins, exactly
        {737, {8, 46, 97, 27}, 85},
        {640, {8, 46, 97, 27}, 85},
    };
    for (const auto& c : cases) {
        std::vector<Box> expected = closed;
        expected.push_back(c.clearSystem);
        const app::RowPlaces places = app::PlaceCommandRow(kDesign, kDesignHeight, c.width);
        EXPECT_EQ(places.boxes, expected) << c.width;
        EXPECT_EQ(places.height, c.height) << c.width;
    }
}

// However narrow the row, every control stays inside it, none overlaps the one before
// it, they keep their reading order and their size unless the line is narrower.
TEST(CommandRow, EveryControlStaysInsideANarrowRowInReadingOrder)
{
    const struct
    {
        int width;
        int lines;
    } cases[] = {{600, 2}, {480, 2}, {300, 3}, {161, 6}, {130, 8}, {20, 8}, {0, 8}};
    for (const auto& c : cases) {
        const app::RowPlaces places = app::PlaceCommandRow(kDesign, kDesignHeight, c.width);
        ASSERT_EQ(places.boxes.size(), kDesign.size());
        int lines = 1;
        for (std::size_t i = 0; i < kDesign.size(); ++i) {
            const Box& box = places.boxes[i];
            const std::string where
                = std::to_string(c.width) + " wide, control " + std::to_string(i) + " at " + Describe(box);
            EXPECT_GE(box.left, 0) << where;
            EXPECT_GE(box.width, 1) << where;
            if (c.width >= 2 * kDesign.front().left + 1) {
                EXPECT_LE(box.right(), c.width - kDesign.front().left) << where;
            }
            EXPECT_EQ(box.height, kDesign[i].height) << where;
            EXPECT_LE(box.bottom(), places.height - 12) << where; // the designed space below
            EXPECT_LE(box.width, kDesign[i].width) << where;
            if (c.width >= kDesign[i].width + 2 * kDesign.front().left) {
                EXPECT_EQ(box.width, kDesign[i].width) << where;
            }
            if (i == 0)
                continue;
            const Box& before = places.boxes[i - 1];
            const bool sameLine = box.top - kDesign[i].top == before.top - kDesign[i - 1].top;
            if (sameLine) {
                EXPECT_GT(box.left, before.right()) << where;
            } else {
                EXPECT_GT(box.top, before.bottom()) << where;
            }
            lines += sameLine ? 0 : 1;
        }
        EXPECT_EQ(lines, c.lines) << c.width;
        EXPECT_EQ(places.height, 13 + c.lines * 27 + (c.lines - 1) * 6 + 12) << c.width;
    }
}

TEST(CommandRow, NoControlsNeedOnlyTheDesignedHeight)
{
    EXPECT_EQ(app::PlaceCommandRow({}, kDesignHeight, 100).height, kDesignHeight);
}

TEST(WindowAtStart, FitsTheScreensRoomForWindows)
{
    const Box design{188, 115, 1043, 500};
    const struct
    {
        const char* what;
        Box available;
        app::Margins frame;
        Box expected;
    } cases[] = {
        {"a large screen: as designed", {0, 0, 1920, 1050}, {}, design},
        {"a large screen with a frame", {0, 0, 1920, 1050}, {4, 29, 4, 4}, design},
        {"the screen the design was made for", {0, 0, 1280, 800}, {4, 29, 4, 4}, design},
        {"taller than the room: moved up", {0, 0, 1280, 600}, {}, {188, 100, 1043, 500}},
        {"a 640x400 screen", {0, 0, 640, 400}, {}, {0, 0, 640, 400}},
        {"a 640x400 screen with a frame", {0, 0, 640, 400}, {4, 29, 4, 4}, {4, 29, 632, 367}},
        {"a panel above the room", {0, 32, 640, 368}, {}, {0, 32, 640, 368}},
        {"a second screen to the right", {1920, 0, 800, 600}, {}, {1920, 100, 800, 500}},
    };
    for (const auto& c : cases) {
        const Box fitted = app::FitWindow(design, c.available, c.frame);
        EXPECT_EQ(fitted, c.expected) << c.what << ": " << Describe(fitted);
        EXPECT_GE(fitted.left - c.frame.left, c.available.left) << c.what;
        EXPECT_GE(fitted.top - c.frame.top, c.available.top) << c.what;
        EXPECT_LE(fitted.right() + c.frame.right, c.available.right()) << c.what;
        EXPECT_LE(fitted.bottom() + c.frame.bottom, c.available.bottom()) << c.what;
    }
}

} // namespace
