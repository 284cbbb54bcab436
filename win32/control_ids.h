// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's child controls and commands, by id: WM_COMMAND and WM_NOTIFY name
// them so.
#pragma once

namespace ids {

enum Control : int {
    DriveList = 101,
    MaskField,
    Search, // suiButton2
    SearchAll, // suiButton4
    Stop, // suiButton3
    DeleteTicked, // suiButton5
    DeleteAll, // suiButton1
    ClearSystem, // suiButton6
    PageTabs,
    DirectoryList,
    TypeList,
    ResultList,
    ProductStrip,
    StatusLine,
    BatchText,
    // Made as designed and never shown: the rename button and its two fields.
    RenameButton, // suiButton7
    AspField,
    HtmField,
};

// The context menu's items.
enum MenuItem : int {
    Chinese = 201, // N1
    English, // English1
    TraditionalChinese, // N2
    Japanese, // N3
    TickAll,
    TickNone,
    InvertTicks,
    ProtectFolder,
    MoveToTrash,
    PreviewClearSystem,
    OpenContainingFolder,
    CopyPath,
};

// The timers.
enum Timer : unsigned {
    ClearSystemWait = 1, // Timer1
    ClearSystemWatch,
};

} // namespace ids
