// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's parts go in a client area of a given size: from the top the command
// row (its controls placed by app::PlaceCommandRow), the middle band (the page tabs, the
// splitter and the result list), the product strip and the status line. The system's
// own title bar stands in for the designed 29-pixel title band, so the client area is
// that much lower than designed.
#pragma once

#include <vector>

#include "app/window_geometry.h"

namespace layout {

inline constexpr app::Box kDesignClient{188, 115, 1043, 500};
inline constexpr int kMinClientWidth = 130;
inline constexpr int kMinClientHeight = 50;
inline constexpr int kCommandRowHeight = 52;
inline constexpr int kStripHeight = 70;
inline constexpr int kStatusHeight = 19;
inline constexpr int kLeftColumnWidth = 281;
inline constexpr int kMinColumnWidth = 60; // of the left column and of the result list
inline constexpr int kSplitterWidth = 3;

// The command row's controls, left to right: drive list, mask field and the six buttons.
std::vector<app::Box> CommandRowDesign();

struct Places
{
    std::vector<app::Box> commandRow; // in CommandRowDesign's order
    app::Box band; // the command row's band
    app::Box tabs, splitter, results;
    app::Box strip, status;
};

// The places in a client area `width` × `height` with the left column `leftColumn` wide
// (kept between the column's and the list's smallest widths).
Places PlaceAll(int width, int height, int leftColumn);

// The left column's width when the splitter is dragged to `x` in a client area `width` wide.
int ColumnWidthAt(int x, int width);

} // namespace layout
