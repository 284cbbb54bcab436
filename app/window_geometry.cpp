// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_geometry.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

// The gap between two controls on a wrapped line, and between two lines.
constexpr int kGap = 4;
constexpr int kLineGap = 6;

struct Line
{
    int top = 0; // of the tallest control
    int height = 0; // of the tallest control
};

// The band the designed controls share: from the highest top to the lowest bottom.
Line DesignedLine(const std::vector<Box>& design)
{
    int top = design.front().top;
    int bottom = design.front().bottom();
    for (const Box& box : design) {
        top = std::min(top, box.top);
        bottom = std::max(bottom, box.bottom());
    }
    return {top, bottom - top};
}

bool DesignFits(const std::vector<Box>& design, int width)
{
    const int margin = design.front().left;
    return std::all_of(
        design.begin(), design.end(), [&](const Box& box) { return box.right() + margin <= width; });
}

RowPlaces Flow(const std::vector<Box>& design, int designHeight, int width)
{
    const int margin = design.front().left;
    const Line line = DesignedLine(design);
    const int lineWidth = std::max(1, width - 2 * margin);
    RowPlaces places;
    int left = margin;
    int lineTop = line.top;
    for (const Box& box : design) {
        const int boxWidth = std::min(box.width, lineWidth);
        if (left > margin && left + boxWidth > margin + lineWidth) {
            left = margin;
            lineTop += line.height + kLineGap;
        }
        places.boxes.push_back({left, lineTop + box.top - line.top, boxWidth, box.height});
        left += boxWidth + kGap;
    }
    // The designed space below the line stays below the last one.
    places.height = lineTop + designHeight - line.top;
    return places;
}

// The start and length of a span as long as `length` at `start`, kept inside the room
// from `roomStart`, `roomLength` long; it is shortened first when it cannot fit.
std::pair<int, int> FitSpan(int start, int length, int roomStart, int roomLength)
{
    const int fitted = std::min(length, std::max(1, roomLength));
    const int latest = roomStart + roomLength - fitted;
    return {std::clamp(start, roomStart, std::max(roomStart, latest)), fitted};
}

} // namespace

RowPlaces PlaceCommandRow(const std::vector<Box>& design, int designHeight, int width)
{
    if (design.empty())
        return {{}, designHeight};
    if (DesignFits(design, width))
        return {design, designHeight};
    return Flow(design, designHeight, width);
}

Box FitWindow(const Box& design, const Box& available, const Margins& frame)
{
    const int extraWidth = frame.left + frame.right;
    const int extraHeight = frame.top + frame.bottom;
    const auto [left, width]
        = FitSpan(design.left - frame.left, design.width + extraWidth, available.left, available.width);
    const auto [top, height]
        = FitSpan(design.top - frame.top, design.height + extraHeight, available.top, available.height);
    return {left + frame.left, top + frame.top, std::max(1, width - extraWidth),
        std::max(1, height - extraHeight)};
}

} // namespace app
