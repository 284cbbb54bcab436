// SPDX-License-Identifier: GPL-3.0-or-later
// Registry keys: the program's own, and those whose values the host supplies from the system.
#pragma once

#include <string_view>

namespace host {

// The program's own key (HKEY_LOCAL_MACHINE): the stored language and the folders the
// user protects.
inline constexpr std::string_view kProgramKey = R"(\SOFTWARE\Microsoft\IEX)";
inline constexpr std::string_view kProtectedFoldersValue = "ProtectedFolders";

// The system's default East Asian font (HKEY_LOCAL_MACHINE): on Linux the host
// answers it from fontconfig when the stored registry does not hold it.
inline constexpr std::string_view kFontAssociationKey
    = R"(SYSTEM\CurrentControlSet\Control\FontAssoc\Associated DefaultFonts)";
inline constexpr std::string_view kFontAssociationValue = "FontPackage";

} // namespace host
