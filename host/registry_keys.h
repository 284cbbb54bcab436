// SPDX-License-Identifier: GPL-3.0-or-later
// Registry keys: the program's own, and those whose values the host supplies from the system.
#pragma once

#include <string_view>

namespace host {

// The program's own key (HKEY_LOCAL_MACHINE): the stored language, the folders the
// user protects and the trash as the way to delete.
inline constexpr std::string_view kProgramKey = R"(\SOFTWARE\Microsoft\IEX)";
inline constexpr std::string_view kProtectedFoldersValue = "ProtectedFolders";
// "1" when Delete and Delete All move files into the trash instead of deleting them.
inline constexpr std::string_view kMoveToTrashValue = "MoveToTrash";

// The system's default East Asian font (HKEY_LOCAL_MACHINE): on Linux the host
// answers it from fontconfig when the stored registry does not hold it.
inline constexpr std::string_view kFontAssociationKey
    = R"(SYSTEM\CurrentControlSet\Control\FontAssoc\Associated DefaultFonts)";
inline constexpr std::string_view kFontAssociationValue = "FontPackage";

} // namespace host
