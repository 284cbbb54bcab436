// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/layout.h"

#include <algorithm>

namespace layout {

std::vector<app::Box> CommandRowDesign()
{
    return {{8, 17, 145, 19}, {160, 16, 113, 21}, {279, 13, 68, 27}, {351, 13, 68, 27}, {423, 13, 68, 27},
        {495, 13, 65, 27}, {567, 13, 70, 27}, {640, 13, 97, 27}};
}

int ColumnWidthAt(int x, int width)
{
    // `widest` leaves the result list kMinColumnWidth; the outer max keeps the clamp's bounds in
    // order in a narrow window. At width 500, `widest` is 500 - 3 - 60 = 437, so x 450 gives 437;
    // at width 100 the column stays 60.
    const int widest = std::max(kMinColumnWidth, width - kSplitterWidth - kMinColumnWidth);
    return std::clamp(x, kMinColumnWidth, widest);
}

Places PlaceAll(int width, int height, int leftColumn)
{
    Places places;
    const app::RowPlaces row = app::PlaceCommandRow(CommandRowDesign(), kCommandRowHeight, width);
    places.commandRow = row.boxes;
    places.band = {0, 0, width, row.height};

    // From the bottom up: the status line, the strip, then what is left for the middle band.
    const int statusTop = std::max(row.height, height - kStatusHeight);
    places.status = {0, statusTop, width, std::max(0, height - statusTop)};
    // In a short window the strip shrinks to nothing first, so middleHeight never goes below zero.
    const int stripTop = std::max(row.height, statusTop - kStripHeight);
    places.strip = {0, stripTop, width, statusTop - stripTop};
    const int middleHeight = stripTop - row.height;

    const int column = ColumnWidthAt(leftColumn, width);
    places.tabs = {0, row.height, column, middleHeight};
    places.splitter = {column, row.height, kSplitterWidth, middleHeight};
    const int listLeft = column + kSplitterWidth;
    // The list takes the rest of the width, or none when the column fills it.
    places.results = {listLeft, row.height, std::max(0, width - listLeft), middleHeight};
    return places;
}

} // namespace layout
