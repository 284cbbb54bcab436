// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped strip: the language an address picks, and texts and a look that are the
// shipped page's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "integration/shipped_strip.h"

namespace {

using integration::kShippedStripLook;
using integration::ShippedStripFor;
using integration::ShippedStrips;

// Each case names an address and the language code ShippedStripFor must pick from it.
TEST(ShippedStrip, PicksTheLanguageTheAddressNames)
{
    struct Case
    {
        const char* address;
        std::string_view language;
    };
    const Case cases[] = {
        {"http://example.test/pro/htm.htm?id=44&name=Vantrel&L=cn", "cn"},
        {"http://example.test/pro/htm.htm?id=44&name=Vantrel&L=en", "en"},
        {"http://example.test/pro/htm.htm?id=44&name=Vantrel&L=tw", "tw"},
        {"http://example.test/pro/htm.htm?id=44&name=Vantrel&L=jp", "jp"},
        {"http://example.test/pro/htm.htm?L=JP", "jp"}, // the value in any case
        {"http://example.test/pro/htm.htm?l=tw&id=44", "tw"}, // the name in any case
        {"http://example.test/pro/htm.htm?L=%63%4E", "cn"}, // percent-encoded
        {"http://example.test/pro/htm.htm?L=tw&L=cn", "tw"}, // the first one counts
        {"http://example.test/pro/htm.htm?L=jp#cn", "jp"}, // the fragment is no query
        {"http://example.test/pro/htm.htm?id=44#&L=cn", "en"},
        {"http://example.test/pro/htm.htm?xL=cn&id=L=jp", "en"}, // only a whole parameter named L
        {"http://example.test/pro/htm.htm?L=de", "en"}, // a language the page lacks
        {"http://example.test/pro/htm.htm?L=", "en"},
        {"http://example.test/pro/htm.htm?L=c%", "en"},
        {"http://example.test/pro/htm.htm", "en"},
        {"", "en"},
    };
    // Only the language field is compared; the texts are checked against the page by the next
    // tests.
    for (const Case& c : cases)
        EXPECT_EQ(ShippedStripFor(c.address).language, c.language) << c.address;
}

std::string ReadShippedPage()
{
    // Read in binary mode, so the UTF-8 texts come through byte for byte. A page that cannot be
    // opened yields empty text, which the tests assert against first.
    std::ifstream in(VANTREL_SHIPPED_PAGE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the first <span class="`kind`"> after `from` in `page`.
std::string SpanText(const std::string& page, std::size_t from, const std::string& kind)
{
    // The class attribute must match exactly, with double quotes, so a span with other classes or
    // spacing is not found.
    const std::string open = "<span class=\"" + kind + "\">";
    const std::size_t start = page.find(open, from);
    // Returns a marker naming the missing kind, so the failing comparison shows which span was
    // absent.
    if (start == std::string::npos)
        return "(no " + kind + ")";
    const std::size_t end = page.find("</span>", start);
    return page.substr(start + open.size(), end - start - open.size());
}

std::string Hex(std::uint32_t colour)
{
    // Eight bytes hold "#", six hex digits and the terminating NUL.
    char text[8];
    // %06x writes lowercase, zero-padded digits, so the page must spell its colours in lowercase
    // with all six digits.
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour));
    return text;
}

TEST(ShippedStrip, TextsAreThoseOfTheShippedPage)
{
    const std::string page = ReadShippedPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << VANTREL_SHIPPED_PAGE;

    const std::string stripStart = R"(<div class="strip" id=")";
    std::set<std::string> pageLanguages;
    // Starting the next search one past the last match walks every strip div in page order,
    // collecting each id up to its closing quote.
    for (std::size_t at = page.find(stripStart); at != std::string::npos;
         at = page.find(stripStart, at + 1)) {
        const std::size_t id = at + stripStart.size();
        pageLanguages.insert(page.substr(id, page.find('"', id) - id));
    }
    std::set<std::string> ours;
    for (const auto& strip : ShippedStrips()) {
        ours.insert(std::string(strip.language));
        // The closing quote after the code pins the exact id, so a longer id that starts with the
        // same letters is not taken.
        const std::size_t div = page.find(stripStart + std::string(strip.language) + '"');
        ASSERT_NE(div, std::string::npos) << strip.language;
        EXPECT_EQ(SpanText(page, div, "name"), strip.name) << strip.language;
        EXPECT_EQ(SpanText(page, div, "blurb"), strip.blurb) << strip.language;
    }
    // Equal sets mean the page has no strip the table lacks and the table has none the page lacks.
    EXPECT_EQ(ours, pageLanguages);
}

TEST(ShippedStrip, LookIsThatOfTheShippedPage)
{
    const std::string page = ReadShippedPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << VANTREL_SHIPPED_PAGE;
    const auto& look = kShippedStripLook;
    // Each rule is a literal substring, so the page's CSS must use exactly this spacing and
    // punctuation for the test to find it.
    const std::string rules[] = {
        "linear-gradient(" + Hex(look.gradientTop) + ", " + Hex(look.gradientBottom) + ")",
        "border-bottom: 1px solid " + Hex(look.border),
        "color: " + Hex(look.text),
        "height: " + std::to_string(look.height) + "px",
        "padding: 0 " + std::to_string(look.padding) + "px",
        "gap: " + std::to_string(look.gap) + "px",
        ".name { font-size: " + std::to_string(look.nameSize) + "px; font-weight: bold",
        ".blurb { font-size: " + std::to_string(look.blurbSize) + "px",
    };
    for (const std::string& rule : rules)
        EXPECT_NE(page.find(rule), std::string::npos) << rule;
}

} // namespace
