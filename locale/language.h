// SPDX-License-Identifier: GPL-3.0-or-later
// Language choice and switching, the stored choice and the interface font name.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"
#include "host/registry_keys.h"

namespace lang {

// The current text-table base: the text with offset k is string resource LanguageBase + k.
extern int LanguageBase;

inline constexpr int kChineseBase = 10000;
inline constexpr int kEnglishBase = 20000;
inline constexpr int kTraditionalChineseBase = 30000;
inline constexpr int kJapaneseBase = 40000;

// Offsets of the texts within a table.
namespace text {
inline constexpr int ProductName = 1;
inline constexpr int Version = 2;
inline constexpr int DirectoryTab = 3;
inline constexpr int FileTypeTab = 4;
inline constexpr int Search = 5;
inline constexpr int SearchAll = 6;
inline constexpr int Stop = 7;
inline constexpr int Delete = 8;
inline constexpr int DeleteAll = 9;
inline constexpr int ClearSystem = 10;
inline constexpr int Success = 11;
inline constexpr int Failure = 12;
inline constexpr int PageAddress = 13;
// The result list's tick commands.
inline constexpr int TickAll = 14;
inline constexpr int TickNone = 15;
inline constexpr int InvertTicks = 16;
// The status bar's summary; %1, %2, %3 stand for counts, sizes and seconds.
inline constexpr int SearchingSummary = 17;
inline constexpr int SearchedSummary = 18;
inline constexpr int DeletingSummary = 19;
inline constexpr int DeletedSummary = 20;
// The two summaries that count files, for exactly one file.
inline constexpr int SearchingSummaryOne = 21;
inline constexpr int SearchedSummaryOne = 22;
// Why a file stayed listed after a delete pass; %1 names the package or the program.
inline constexpr int ReasonDenied = 23;
inline constexpr int ReasonPackageFile = 24;
inline constexpr int ReasonInUse = 25;
inline constexpr int ReasonProtectedFolder = 26;
inline constexpr int ReasonFolderChanged = 27;
inline constexpr int ReasonReadOnly = 28;
// What a screen reader calls each control (30 to 37) and what each command does (38 to 43).
inline constexpr int DriveListName = 30;
inline constexpr int MaskFieldName = 31;
inline constexpr int DirectoryListName = 32;
inline constexpr int FileTypeListName = 33;
inline constexpr int ResultListName = 34;
inline constexpr int PageTabsName = 35;
inline constexpr int StatusLineName = 36;
inline constexpr int ProductPageName = 37;
inline constexpr int SearchDescription = 38;
inline constexpr int SearchAllDescription = 39;
inline constexpr int StopDescription = 40;
inline constexpr int DeleteDescription = 41;
inline constexpr int DeleteAllDescription = 42;
inline constexpr int ClearSystemDescription = 43;
// The directory list's check item that protects the folder under the pointer.
inline constexpr int ProtectFolder = 44;
// The status line's word that another program held the settings, so they were not read or saved.
inline constexpr int SettingsInUse = 46;
} // namespace text

// Where the choice is stored (HKEY_LOCAL_MACHINE).
inline constexpr std::string_view kLanguageKey = host::kProgramKey;
inline constexpr std::string_view kLanguageValue = "BeginStr";
// The system's default East Asian font.
inline constexpr std::string_view kFontKey = host::kFontAssociationKey;
inline constexpr std::string_view kFontValue = host::kFontAssociationValue;

// The longest font name the interface takes, in characters.
inline constexpr std::size_t kMaxFontNameLength = 31;

// The table base for the system's default language.
int DetectLanguageBase(host::Host& host);

// Text to integer as the stored choice is read: leading spaces, an optional sign, decimal digits
// or hexadecimal ones after "$" or "0x"; throws host::Error for anything else.
int StrToInt(std::string_view text);

// The string value under HKEY_LOCAL_MACHINE, or empty text when the key or value is missing;
// throws host::Error when the value is not a string.
std::string ReadMachineString(host::Host& host, std::string_view valueName, std::string_view keyPath);
// Stores a string value; does nothing when the key cannot be opened.
void WriteMachineString(
    host::Host& host, std::string_view valueName, std::string_view text, std::string_view keyPath);

// The text with this offset in the current table, or empty text.
std::string Text(host::Host& host, int offset);

// Sets LanguageBase at start: the detected base, overridden by a stored one. Throws host::Error
// when the stored text is no integer (LanguageBase then holds the detected base).
void ChooseStartLanguage(host::Host& host);

// Stores LanguageBase as the choice for the next start.
void StoreLanguage(host::Host& host);

// The name of the system's East Asian interface font, cut to kMaxFontNameLength characters;
// empty when there is none. Throws host::Error when the stored value is not a string.
std::string InterfaceFontName(host::Host& host);

} // namespace lang
