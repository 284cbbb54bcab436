// SPDX-License-Identifier: GPL-3.0-or-later
// The interface font the settings report when none is stored: fontconfig's choice.
#include "host/linux/settings/interface_font.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace host::linux_host {

std::optional<std::string> EastAsianFontFamily()
{
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn")), &FcPatternDestroy);
    if (!pattern || !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    if (!match || result != FcResultMatch)
        return std::nullopt;
    // The best match may be a font without Chinese glyphs at all; that is no answer.
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &languages) != FcResultMatch
        || FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangDifferentLang)
        return std::nullopt;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(family));
}

} // namespace host::linux_host
