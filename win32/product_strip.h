// SPDX-License-Identifier: GPL-3.0-or-later
// The product strip on Windows: the page shipped with the program, drawn with GDI (the
// Windows build carries no HTML engine).
#pragma once

#include <windows.h>

#include <string>

class ProductStrip
{
public:
    ProductStrip() = default;

    // Makes the strip, child `id` of `parent`; the parent places it.
    void create(HWND parent, int id);
    HWND handle() const { return strip_; }
    // Shows the product page at `address`: the shipped page, in the language its L
    // parameter names.
    void navigate(const std::string& address);
    // The window's language is now that of `address`: the shipped page follows it.
    void followLanguage(const std::string& address);

private:
    HWND strip_ = nullptr;
};
