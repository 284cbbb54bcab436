// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/product_strip.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kClassName = L"VantrelProductStrip";
constexpr COLORREF kPageBackground = RGB(0xe8, 0xe8, 0xe8); // below the strip, where the page goes on
constexpr int kLetterSpacing = 1; // of the name

COLORREF Colour(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

int Channel(std::uint32_t from, std::uint32_t to, int shift, int step, int steps)
{
    const int a = static_cast<int>((from >> shift) & 0xff);
    const int b = static_cast<int>((to >> shift) & 0xff);
    return a + (b - a) * step / std::max(1, steps - 1);
}

// The blurbs are UTF-8; the family names arrive in the ANSI code page.
std::wstring Wide(std::string_view text, UINT codePage)
{
    if (text.empty())
        return {};
    const int length
        = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// A family that has the strip's characters; Wine takes it from the system's fonts.
std::wstring FamilyFor(std::string_view language)
{
    if (language == "tw")
        return L"Noto Sans CJK TC";
    if (language == "jp")
        return L"Noto Sans CJK JP";
    return L"Noto Sans CJK SC";
}

HFONT MakeFont(const std::wstring& family, int pixels, bool bold)
{
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    family.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// Draws `text` in `font` from `left`, centred in `box`'s height; gives the right edge.
int DrawLine(HDC dc, HFONT font, const std::wstring& text, int left, const RECT& box)
{
    HGDIOBJ old = SelectObject(dc, font);
    RECT place{left, box.top, box.right, box.bottom};
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
    RECT measured = place;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, kFormat | DT_CALCRECT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, kFormat);
    SelectObject(dc, old);
    return measured.right;
}

void RegisterStripClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.style = CS_HREDRAW | CS_VREDRAW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorA(nullptr, IDC_ARROW); // a system cursor: no text, either form
        type.lpszClassName = kClassName;
        type.lpfnWndProc = procedure;
        return RegisterClassExW(&type) != 0;
    }();
    (void)registered;
}

} // namespace

ProductStrip::~ProductStrip()
{
    if (strip_)
        SetWindowLongPtrW(strip_, GWLP_USERDATA, 0);
    DeleteObject(nameFont_);
    DeleteObject(blurbFont_);
}

void ProductStrip::create(HWND parent, int id)
{
    RegisterStripClass(&ProductStrip::procedure);
    // No scroll bars: the strip shows the page's first 70 pixels and nothing else.
    strip_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0,
        integration::kShippedStripLook.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(strip_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    makeFonts();
}

void ProductStrip::navigate(const std::string& address)
{
    show(address);
}

// Windows shows the shipped page only, so it always follows the language.
void ProductStrip::followLanguage(const std::string& address)
{
    show(address);
}

void ProductStrip::setFontFamily(const std::string& family)
{
    family_ = Wide(family, CP_ACP);
    makeFonts();
}

void ProductStrip::show(const std::string& address)
{
    shown_ = integration::ShippedStripFor(address);
    makeFonts();
}

void ProductStrip::makeFonts()
{
    DeleteObject(nameFont_);
    DeleteObject(blurbFont_);
    const std::wstring family = family_.empty() ? FamilyFor(shown_.language) : family_;
    nameFont_ = MakeFont(family, integration::kShippedStripLook.nameSize, true);
    blurbFont_ = MakeFont(family, integration::kShippedStripLook.blurbSize, false);
    if (strip_)
        InvalidateRect(strip_, nullptr, FALSE);
}

LRESULT CALLBACK ProductStrip::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto* strip = reinterpret_cast<const ProductStrip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (strip)
            strip->paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (strip)
            strip->paint(reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// As the page draws it: the gradient over the strip's height, the bottom line, then the
// name and the blurb in a row, centred in the height, after the padding.
void ProductStrip::paint(HDC dc) const
{
    const auto& look = integration::kShippedStripLook;
    RECT client{};
    GetClientRect(strip_, &client);
    const int lines = look.height - 1;
    for (int y = 0; y < look.height; ++y) {
        const RECT line{client.left, y, client.right, y + 1};
        const COLORREF colour = y < lines ? RGB(Channel(look.gradientTop, look.gradientBottom, 16, y, lines),
                                    Channel(look.gradientTop, look.gradientBottom, 8, y, lines),
                                    Channel(look.gradientTop, look.gradientBottom, 0, y, lines))
                                          : Colour(look.border);
        SetDCBrushColor(dc, colour);
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    if (client.bottom > look.height) {
        const RECT below{client.left, look.height, client.right, client.bottom};
        SetDCBrushColor(dc, kPageBackground);
        FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(look.text));
    const RECT strip{client.left, 0, client.right, lines};
    const int oldSpacing = SetTextCharacterExtra(dc, kLetterSpacing);
    const int nameEnd
        = DrawLine(dc, nameFont_, Wide(shown_.name, CP_UTF8), client.left + look.padding, strip);
    SetTextCharacterExtra(dc, oldSpacing);
    DrawLine(dc, blurbFont_, Wide(shown_.blurb, CP_UTF8), nameEnd + look.gap, strip);
}
