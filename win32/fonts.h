// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fonts by the designed names: "MS Sans Serif" for the window, "宋体"
// (SimSun) for the result list, and the interface font the logic names. A family the
// system lacks (as under Wine) gives way to one that has the CJK characters, so that
// Chinese and Japanese show as text rather than boxes.
#pragma once

#include <windows.h>

#include <string>

// The CJK family used where a named family is missing.
inline constexpr wchar_t kFallbackFamily[] = L"Noto Sans CJK SC";

// Whether the system has a font family of that name.
bool FontFamilyExists(const std::wstring& family);
// `family` when the system has it, else the fallback.
std::wstring FamilyOrFallback(const std::wstring& family);

// A font owned by the window: deleted with it.
class OwnedFont
{
public:
    OwnedFont() = default;
    ~OwnedFont() { reset(nullptr); }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;

    // `family` (or the fallback), `height` as LOGFONT's lfHeight (negative: the character height).
    void make(const std::wstring& family, int height, bool bold = false);
    HFONT handle() const { return font_; }

private:
    void reset(HFONT font);
    HFONT font_ = nullptr;
};

// Gives `control` the font, and redraws it.
inline void UseFont(HWND control, const OwnedFont& font)
{
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), TRUE);
}
