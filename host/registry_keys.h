// SPDX-License-Identifier: GPL-3.0-or-later
// Registry keys whose values the host itself supplies from the system.
#pragma once

#include <string_view>

namespace host {

// The system's default East Asian font (HKEY_LOCAL_MACHINE): on Linux the host
// answers it from fontconfig when the stored registry does not hold it.
inline constexpr std::string_view kFontAssociationKey
    = "SYSTEM\\CurrentControlSet\\Control\\FontAssoc\\Associated DefaultFonts";
inline constexpr std::string_view kFontAssociationValue = "FontPackage";

} // namespace host
