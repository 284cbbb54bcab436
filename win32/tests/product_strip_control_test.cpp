// SPDX-License-Identifier: GPL-3.0-or-later
// The product strip on Windows, painted into a memory bitmap: the page's gradient and
// line, the name and the blurb in each language, and the language following the window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "win32/product_strip.h"
#include "win32/tests/test_window.h"

namespace {

using win32test::TestWindow;

// Tests ProductStrip by printing its client area into a top-down 32-bit DIB and checking pixels:
// exact colours at the gradient's edges, light text inside the boxes of the name and blurb, and
// whole-picture equality between languages. Each test gets a fresh strip sized to the bitmap, and
// is skipped when no window can be made. The language comes from the L parameter of the address.
constexpr int kWidth = 900;
constexpr int kHeight = 70;

// The strip's pixels, painted as the window would paint them, 0xRRGGBB row by row.
class Picture
{
public:
    explicit Picture(HWND strip)
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        // The negative height makes row 0 the strip's top, so at(x, y) reads index y * kWidth + x;
        // BI_RGB at 32 bits stores each pixel as 0x00RRGGBB.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // WM_PRINTCLIENT paints into the memory DC without the strip being on screen; GdiFlush
        // makes GDI finish before the bits are copied.
        SendMessageW(strip, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        pixels_.assign(pixels, pixels + kWidth * kHeight);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }

    std::uint32_t at(int x, int y) const
    {
        return pixels_[static_cast<std::size_t>(y * kWidth + x)] & 0xffffff;
    }
    // Pixels in the box much lighter than the darkest blue: the white text.
    int light(int left, int top, int right, int bottom) const
    {
        int found = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                found += ((at(x, y) >> 16) & 0xff) > 0xa0 ? 1 : 0;
        return found;
    }
    // Equality compares every pixel, so two languages differ as soon as any glyph does.
    bool operator==(const Picture& other) const { return pixels_ == other.pixels_; }

private:
    std::vector<std::uint32_t> pixels_;
};

class ProductStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!window_.handle())
            GTEST_SKIP() << win32test::kNoWindows;
        strip_.create(window_.handle(), 7);
        ASSERT_NE(strip_.handle(), nullptr);
        // The strip must cover exactly the bitmap's kWidth by kHeight for the fixed coordinates
        // below to line up.
        MoveWindow(strip_.handle(), 0, 0, kWidth, kHeight, TRUE);
    }

    static std::string address(const char* language)
    {
        return std::string("http://example.test/pro/htm.htm?id=44&name=Vantrel&L=") + language;
    }

    TestWindow window_{kWidth, 200};
    ProductStrip strip_;
};

TEST_F(ProductStripTest, PaintsThePagesStripInEachLanguage)
{
    const LONG style = GetWindowLongW(strip_.handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0) << "no scroll bars";
    std::map<std::string, Picture> pictures;
    for (const char* language : {"cn", "en", "tw", "jp"}) {
        strip_.navigate(address(language));
        const Picture picture(strip_.handle());
        SCOPED_TRACE(language);
        for (const int x : {0, kWidth - 1}) {
            EXPECT_EQ(picture.at(x, 0), 0x2a5bc4u) << "the gradient's top at " << x;
            EXPECT_EQ(picture.at(x, kHeight - 2), 0x0d2a6eu) << "its bottom";
            EXPECT_EQ(picture.at(x, kHeight - 1), 0x081c4du) << "the line under it";
        }
        const std::uint32_t middle = picture.at(kWidth - 1, kHeight / 2);
        // Blue at mid height must lie strictly between the bottom's 0x6e and the top's 0xc4, so a
        // flat fill of either end colour fails.
        EXPECT_LT(middle & 0xff, 0xc4u);
        EXPECT_GT(middle & 0xff, 0x6eu) << "the gradient runs between them";
        EXPECT_GT(picture.light(20, 15, 110, 55), 50) << "the name after the padding";
        EXPECT_EQ(picture.light(0, 0, 18, kHeight), 0) << "nothing in the padding";
        EXPECT_GT(picture.light(200, 15, 400, 55), 50) << "the blurb beside it";
        pictures.emplace(language, picture);
    }
    // Each blurb shows its own characters: glyphs missing from the font would draw the
    // two Chinese lines (and the Japanese) as the same boxes.
    for (const auto& [one, first] : pictures) {
        for (const auto& [other, second] : pictures) {
            // one < other visits each unordered pair once: six pairs for four languages.
            if (one < other) {
                EXPECT_FALSE(first == second) << one << " and " << other << " look the same";
            }
        }
    }
}

TEST_F(ProductStripTest, FollowsTheWindowsLanguage)
{
    // A second strip, placed below and navigated straight to Japanese, is the reference the
    // followed strip must match pixel for pixel.
    ProductStrip japanese;
    japanese.create(window_.handle(), 8);
    MoveWindow(japanese.handle(), 0, kHeight, kWidth, kHeight, TRUE);
    japanese.navigate(address("jp"));

    strip_.navigate(address("cn"));
    const Picture chinese(strip_.handle());
    strip_.followLanguage(address("jp"));
    EXPECT_TRUE(Picture(strip_.handle()) == Picture(japanese.handle()));
    EXPECT_FALSE(Picture(strip_.handle()) == chinese);

    // Only the L parameter is given; "de" must fall back to English, matched against the reference
    // navigated to en.
    strip_.followLanguage("http://example.test/pro/htm.htm?L=de");
    japanese.navigate(address("en"));
    EXPECT_TRUE(Picture(strip_.handle()) == Picture(japanese.handle()))
        << "English for a language the page lacks";
}

} // namespace
