// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/deepblue.h"

#include <cmath>
#include <vector>

namespace deepblue {

namespace {

// Moves one channel `share` of the way from `from` to `to`, rounding the step to the nearest whole
// value: from 0 to 255 at 0.5 the step 127.5 rounds to 128.
int Mix(int from, int to, double share)
{
    return from + static_cast<int>(std::lround((to - from) * share));
}

// Mixes the red, green and blue channels separately; share 0 gives `from` and share 1 gives `to`.
COLORREF Between(COLORREF from, COLORREF to, double share)
{
    return RGB(Mix(GetRValue(from), GetRValue(to), share), Mix(GetGValue(from), GetGValue(to), share),
        Mix(GetBValue(from), GetBValue(to), share));
}

// The colour at `at` (0 to 1) of the gradient through `stops`.
COLORREF ColourAt(const std::vector<Stop>& stops, double at)
{
    // `stops` must not be empty, because front() is read before any check; any `at` at or before
    // the first stop takes the first colour.
    if (at <= stops.front().at)
        return stops.front().colour;
    // Finds the first stop at or past `at` and mixes from the stop before it. With stops at 0, 0.5
    // and 1 and `at` 0.75, i is 2, span is 0.5 and share is (0.75 - 0.5) / 0.5 = 0.5.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (at <= stops[i].at) {
            // Two stops with the same `at` give a span of 0; share 1.0 then takes the later colour
            // instead of dividing by zero.
            const double span = stops[i].at - stops[i - 1].at;
            return Between(
                stops[i - 1].colour, stops[i].colour, span > 0 ? (at - stops[i - 1].at) / span : 1.0);
        }
    }
    // Past the last stop, its colour holds to the bottom.
    return stops.back().colour;
}

void DrawCaption(HDC dc, const RECT& box, COLORREF colour, std::wstring_view caption)
{
    // DrawTextW takes a non-const rectangle, so a copy of the const box is passed.
    RECT text = box;
    // Transparent, so the gradient already drawn shows around the letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // DT_VCENTER only works with DT_SINGLELINE; DT_NOPREFIX shows '&' as it is, and
    // DT_END_ELLIPSIS ends a caption too long for the box with an ellipsis.
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

} // namespace

void FillBox(HDC dc, const RECT& box, COLORREF colour)
{
    // ExtTextOutW with ETO_OPAQUE and no text fills the box in the background colour; the old
    // background colour is put back, so the caller's device context is left as it was.
    const COLORREF before = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    SetBkColor(dc, before);
}

void FillGradient(HDC dc, const RECT& box, std::initializer_list<Stop> stops)
{
    // Copied into a vector so that ColourAt can index the stops.
    const std::vector<Stop> list(stops);
    const int height = box.bottom - box.top;
    // One row one pixel high per y, with `at` running from 0 at the top to 1 at the bottom row: a
    // height of 5 gives 0, 0.25, 0.5, 0.75 and 1. A height of 1 takes the first stop, and 0 or
    // less draws nothing.
    for (int y = 0; y < height; ++y) {
        const double at = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
        FillBox(dc, RECT{box.left, box.top + y, box.right, box.top + y + 1}, ColourAt(list, at));
    }
}

void FrameBox(HDC dc, const RECT& box, COLORREF colour, int width)
{
    // The top and bottom strips span the full width and the side strips the full height, so the
    // corners are filled twice.
    FillBox(dc, RECT{box.left, box.top, box.right, box.top + width}, colour);
    FillBox(dc, RECT{box.left, box.bottom - width, box.right, box.bottom}, colour);
    FillBox(dc, RECT{box.left, box.top, box.left + width, box.bottom}, colour);
    FillBox(dc, RECT{box.right - width, box.top, box.right, box.bottom}, colour);
}

void PaintCommandBand(HDC dc, const RECT& box)
{
    FillGradient(
        dc, box, {{0.0, RGB(0x2d, 0x5f, 0xa8)}, {0.5, RGB(0x1d, 0x45, 0x87)}, {1.0, RGB(0x12, 0x31, 0x5f)}});
    // The bottom line is drawn over the gradient's last row.
    FillBox(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, kEdge);
}

void PaintStripBand(HDC dc, const RECT& box)
{
    FillGradient(dc, box, {{0.0, RGB(0x1d, 0x45, 0x87)}, {1.0, kStripBand}});
    // Here the line goes along the top row, over the gradient.
    FillBox(dc, RECT{box.left, box.top, box.right, box.top + 1}, kEdge);
}

void PaintButton(HDC dc, const RECT& box, const ButtonState& state, std::wstring_view caption)
{
    // Disabled takes precedence over pressed, hot and focused: a flat fill with no gradient and no
    // focus ring.
    if (state.disabled) {
        FillBox(dc, box, RGB(0x4a, 0x5d, 0x7d));
        FrameBox(dc, box, RGB(0x3b, 0x4a, 0x63), 1);
        DrawCaption(dc, box, RGB(0xc9, 0xd3, 0xe3), caption);
        return;
    }
    // Pressed takes precedence over hot.
    if (state.pressed)
        FillGradient(dc, box, {{0.0, RGB(0x12, 0x31, 0x5f)}, {1.0, RGB(0x1d, 0x45, 0x87)}});
    else if (state.hot)
        FillGradient(dc, box,
            {{0.0, RGB(0x4a, 0x7b, 0xcb)}, {0.45, RGB(0x35, 0x65, 0xb3)}, {0.55, RGB(0x2b, 0x5a, 0xa6)},
                {1.0, RGB(0x35, 0x65, 0xb3)}});
    else
        FillGradient(dc, box,
            {{0.0, RGB(0x3a, 0x6c, 0xbd)}, {0.45, RGB(0x2b, 0x5a, 0xa6)}, {0.55, RGB(0x1d, 0x45, 0x87)},
                {1.0, RGB(0x2b, 0x5a, 0xa6)}});
    // The 2-pixel focus ring takes the place of the 1-pixel edge, not both.
    if (state.focused)
        FrameBox(dc, box, kFocusRing, 2);
    else
        FrameBox(dc, box, kEdge, 1);
    DrawCaption(dc, box, RGB(255, 255, 255), caption);
}

void PaintTab(HDC dc, const RECT& box, bool selected, bool focused, std::wstring_view caption)
{
    // Tabs have no edge; only a focused one gets a frame.
    if (selected)
        FillGradient(dc, box, {{0.0, RGB(0x2b, 0x5a, 0xa6)}, {1.0, RGB(0x12, 0x31, 0x5f)}});
    else
        FillGradient(dc, box, {{0.0, RGB(0x3a, 0x6c, 0xbd)}, {1.0, RGB(0x1d, 0x45, 0x87)}});
    if (focused)
        FrameBox(dc, box, kFocusRing, 2);
    DrawCaption(dc, box, RGB(255, 255, 255), caption);
}

} // namespace deepblue
