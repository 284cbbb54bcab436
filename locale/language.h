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
// An unscoped enumeration: an offset adds to a table base as a plain int.
enum Offset : int {
    ProductName = 1,
    Version = 2,
    DirectoryTab = 3,
    FileTypeTab = 4,
    Search = 5,
    SearchAll = 6,
    Stop = 7,
    Delete = 8,
    DeleteAll = 9,
    ClearSystem = 10,
    Success = 11,
    Failure = 12,
    PageAddress = 13,
    // The result list's tick commands.
    TickAll = 14,
    TickNone = 15,
    InvertTicks = 16,
    // The status bar's summary; %1, %2, %3 stand for counts, sizes and seconds.
    SearchingSummary = 17,
    SearchedSummary = 18,
    DeletingSummary = 19,
    DeletedSummary = 20,
    // The two summaries that count files, for exactly one file.
    SearchingSummaryOne = 21,
    SearchedSummaryOne = 22,
    // Why a file stayed listed after a delete pass; %1 names the package or the program.
    ReasonDenied = 23,
    ReasonPackageFile = 24,
    ReasonInUse = 25,
    ReasonProtectedFolder = 26,
    ReasonFolderChanged = 27,
    ReasonReadOnly = 28,
    // What a screen reader calls each control (30 to 37) and what each command does (38 to 43).
    DriveListName = 30,
    MaskFieldName = 31,
    DirectoryListName = 32,
    FileTypeListName = 33,
    ResultListName = 34,
    PageTabsName = 35,
    StatusLineName = 36,
    ProductPageName = 37,
    SearchDescription = 38,
    SearchAllDescription = 39,
    StopDescription = 40,
    DeleteDescription = 41,
    DeleteAllDescription = 42,
    ClearSystemDescription = 43,
    // The directory list's check item that protects the folder under the pointer.
    ProtectFolder = 44,
    // The status line's word that another program held the settings, so they were not read or saved.
    SettingsInUse = 46,
    // The trash as the way Delete and Delete All remove files, and what such a pass did.
    MoveToTrash = 50,
    TrashedSummary = 51,
    // What the Clear System batch removed, or why it had nothing to remove.
    ClearedSummary = 52,
    ClearedSummaryOne = 53,
    NothingToClear = 54,
    // The menu item that lists what Clear System would remove, and what it found.
    PreviewClearSystem = 55,
    PreviewSummary = 56,
    PreviewSummaryOne = 57,
    // The summary after Stop, for many files and for one; %1, %2, %3 as in the searched ones.
    StoppedSummary = 60,
    StoppedSummaryOne = 61,
    // The summary's part for the ticked rows: %1 rows, %2 their size.
    TickedSummary = 62,
    // The result list's row items: open the folder that holds the row's file, copy its path.
    OpenContainingFolder = 63,
    CopyPath = 64,
    // The status line's word that the file manager could not be started; %1 is the folder.
    CannotOpenFolder = 65,
};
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
