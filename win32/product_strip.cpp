// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/product_strip.h"

void ProductStrip::create(HWND, int)
{
}
void ProductStrip::navigate(const std::string&)
{
}
void ProductStrip::followLanguage(const std::string&)
{
}
