// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the window shows on its controls, in the current language: captions,
// menu items, and what a screen reader announces for each control.
#pragma once

#include <string>

namespace host {
class Host;
}

namespace app {

struct WindowTexts
{
    std::string caption; // the product name and its version
    // The commands.
    std::string deleteAll, search, stop, searchAll, deleteTicked, clearSystem;
    // The left column's tabs.
    std::string fileTypeTab, directoryTab;
    // The context menu's items besides the languages.
    std::string tickAll, tickNone, invertTicks, protectFolder;
    std::string moveToTrash, previewClearSystem;
    // The result list's row items.
    std::string openContainingFolder, copyPath;
    // The names a screen reader announces.
    std::string driveListName, maskFieldName, directoryListName, fileTypeListName, resultListName,
        pageTabsName, statusLineName, productPageName;
    // The commands' descriptions for a screen reader.
    std::string searchDescription, searchAllDescription, stopDescription, deleteDescription,
        deleteAllDescription, clearSystemDescription;
};

// The texts from the current table.
WindowTexts LoadWindowTexts(host::Host& host);

} // namespace app
