// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window and its command row go when the screen or the window is smaller than
// designed: the designed places wherever they fit, else a row that wraps and a window
// that fits the screen.
#pragma once

#include <vector>

namespace app {

// A rectangle in the window's device-independent pixels.
struct Box
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Box&) const = default;
};

// What the window system adds around a window's box: borders and the title bar.
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The command row's controls in their places, and the height the row needs for them.
struct RowPlaces
{
    std::vector<Box> boxes;
    int height = 0;
};

// Places the command row's controls, given left to right with their designed boxes in a
// row `designHeight` high, in a row `width` wide. Where the designed row fits (its left
// margin on both sides) the controls keep their designed boxes. Else they flow left to
// right in lines as wide as the row, each with its designed size (narrowed to the line
// when wider) and its designed height within the line, and the row grows by a line at a
// time; so no control ever leaves the row.
RowPlaces PlaceCommandRow(const std::vector<Box>& design, int designHeight, int width);

// The window's box at start: `design` where it fits into `available` (the screen's room
// for windows), frame included, else as large as fits and moved inside it.
Box FitWindow(const Box& design, const Box& available, const Margins& frame = {});

} // namespace app
