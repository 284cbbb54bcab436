// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/fonts.h"

#include <cwchar>

namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops the enumeration at the first match.
    return 0; // one is enough
}

} // namespace

bool FontFamilyExists(const std::wstring& family)
{
    // A name of LF_FACESIZE characters or more leaves no room in lfFaceName for its terminator, so
    // it counts as missing, as an empty name does.
    if (family.empty() || family.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    // DEFAULT_CHARSET lists the family in every character set, so any one of them counts.
    EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring FamilyOrFallback(const std::wstring& family)
{
    return FontFamilyExists(family) ? family : std::wstring(kFallbackFamily);
}

void OwnedFont::make(const std::wstring& family, int height, bool bold)
{
    const std::wstring face = FamilyOrFallback(family);
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    // The zeroed LOGFONT keeps the terminator after the copied name.
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // Any earlier font is deleted first, so make may be called again.
    reset(CreateFontIndirectW(&font));
}

void OwnedFont::reset(HFONT font)
{
    if (font_)
        DeleteObject(font_);
    font_ = font;
}
