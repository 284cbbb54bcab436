// SPDX-License-Identifier: GPL-3.0-or-later
// The product strip on Windows: the page shipped with the program, drawn with GDI (the
// Windows build carries no HTML engine) as the page draws it: the blue gradient, the
// product's name in bold and the one line about it in the address's language.
#pragma once

#include <windows.h>

#include <string>

#include "integration/shipped_strip.h"

class ProductStrip
{
public:
    ProductStrip() = default;
    ~ProductStrip();
    ProductStrip(const ProductStrip&) = delete;
    ProductStrip& operator=(const ProductStrip&) = delete;

    // Makes the strip, child `id` of `parent`; the parent places it.
    void create(HWND parent, int id);
    HWND handle() const { return strip_; }
    // Shows the product page at `address`: the shipped page, in the language its L
    // parameter names.
    void navigate(const std::string& address);
    // The window's language is now that of `address`: the shipped page follows it.
    void followLanguage(const std::string& address);
    // The texts take the interface font `family` (ANSI code page; empty: a CJK family
    // that suits the strip's language).
    void setFontFamily(const std::string& family);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void show(const std::string& address);
    void paint(HDC dc) const;
    void makeFonts();

    HWND strip_ = nullptr;
    integration::ShippedStrip shown_ = integration::ShippedStripFor("");
    std::wstring family_; // the window's, or empty
    HFONT nameFont_ = nullptr;
    HFONT blurbFont_ = nullptr;
};
