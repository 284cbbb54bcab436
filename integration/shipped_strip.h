// SPDX-License-Identifier: GPL-3.0-or-later
// The product strip as the program ships it (site/pro/htm.htm): the product's name and
// one line about it in each language, the language an address asks for, and the look,
// for a window that draws the strip itself rather than loading the page.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace integration {

// One language's strip; the texts are UTF-8.
struct ShippedStrip
{
    std::string_view language; // the page's name for it: "cn", "en", "tw" or "jp"
    std::string_view name;
    std::string_view blurb;
};

// Every language's strip, in the order of the language menu.
const std::array<ShippedStrip, 4>& ShippedStrips();

// The strip in the language named by the L parameter of `address`'s query (in any
// case, percent-encoded or not); English when it names none of the four, or has none.
ShippedStrip ShippedStripFor(std::string_view address);

// How the page draws the strip, in CSS pixels and 0xRRGGBB colours.
struct ShippedStripLook
{
    std::uint32_t gradientTop;
    std::uint32_t gradientBottom;
    std::uint32_t border; // the bottom line
    std::uint32_t text;
    int height;
    int padding; // left of the name
    int gap; // between the name and the blurb
    int nameSize; // bold
    int blurbSize;
};
inline constexpr ShippedStripLook kShippedStripLook{
    0x2a5bc4, 0x0d2a6e, 0x081c4d, 0xffffff, 70, 20, 16, 22, 15};

} // namespace integration
