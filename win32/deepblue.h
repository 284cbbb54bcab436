// SPDX-License-Identifier: GPL-3.0-or-later
// The DeepBlue look drawn with GDI, in the colours of the Qt window's style sheet: a
// deep-blue command row and strip over a light grey body, blue gradient buttons with an
// amber focus ring.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

namespace deepblue {

inline constexpr COLORREF kBody = RGB(232, 232, 232);
inline constexpr COLORREF kEdge = RGB(0x0a, 0x1d, 0x3d);
inline constexpr COLORREF kStripBand = RGB(0x12, 0x31, 0x5f);
inline constexpr COLORREF kFocusRing = RGB(0xff, 0xc9, 0x40);
inline constexpr COLORREF kText = RGB(0x10, 0x20, 0x3a);
inline constexpr COLORREF kProtected = RGB(0xb3, 0x5c, 0x00);

// One colour of a gradient, at `at` (0 top, 1 bottom).
struct Stop
{
    double at;
    COLORREF colour;
};

// Fills `box` top to bottom through `stops` (in order of `at`).
void FillGradient(HDC dc, const RECT& box, std::initializer_list<Stop> stops);
void FillBox(HDC dc, const RECT& box, COLORREF colour);
// A frame `width` wide just inside `box`.
void FrameBox(HDC dc, const RECT& box, COLORREF colour, int width);

// The command row's band, with its dark line at the bottom, and the strip's band.
void PaintCommandBand(HDC dc, const RECT& box);
void PaintStripBand(HDC dc, const RECT& box);

// How an owner-drawn button stands now.
struct ButtonState
{
    bool hot = false; // the pointer is over it
    bool pressed = false;
    bool disabled = false;
    bool focused = false;
};

// Draws a button: its gradient for the state, its edge or focus ring, its caption centred.
void PaintButton(HDC dc, const RECT& box, const ButtonState& state, std::wstring_view caption);
// Draws a tab of the page tabs: `selected` darker, `focused` with the focus ring.
void PaintTab(HDC dc, const RECT& box, bool selected, bool focused, std::wstring_view caption);

} // namespace deepblue
