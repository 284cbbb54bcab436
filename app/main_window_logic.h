// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rules, whatever draws it: what each command does to the result
// list, the status line and the summary, the language switch, each drive's current
// directory and the protected folders. The window's handlers call in here; this asks
// the window (a WindowView) for what the user entered and to show what changed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/drive_directories.h"
#include "app/protected_folder_store.h"
#include "app/search_patterns.h"
#include "app/settings_in_use_report.h"
#include "app/summary_line.h"
#include "app/trash_mode_setting.h"

namespace host {
class Host;
}

namespace app {

class ListSearch;
class ResultList;
class WindowView;

// Which items the context menu shows above the languages.
struct PopupItems
{
    bool tickCommands = false; // opened on the result list
    bool protectFolder = false; // opened on a row of the directory list
    bool folderProtected = false; // that row's folder is protected: the item shows checked
    bool moveToTrash = false; // the trash item, shown with the tick commands, shows checked
    bool previewClearSystem = false; // the system can preview Clear System's batch
};

// The folder that holds the file at `path`, for a result row; empty for the design's
// empty entry, which names no file.
std::string ContainingFolder(std::string_view path);

class MainWindowLogic
{
public:
    // Reads the protected folders. `results` is the list shown, `keepList` the hidden one
    // a delete pass fills with the entries it leaves.
    MainWindowLogic(host::Host& host, WindowView& view, ResultList& results, ResultList& keepList);
    ~MainWindowLogic();
    MainWindowLogic(const MainWindowLogic&) = delete;
    MainWindowLogic& operator=(const MainWindowLogic&) = delete;

    // The drives, with the one that holds `startDirectory` chosen and it open.
    void showDrives(const std::string& startDirectory);
    // The start: the language, the texts, the desktop shortcut, the product page, the
    // junk types ticked by default and the interface font. Throws host::Error to be shown.
    void start();

    // The drive list's choice: opens that drive's current directory.
    void driveChosen();
    // The directory list opened `path`: the current directory of its drive.
    void directoryOpened(const std::string& path);
    // The mask field or the junk-type list changed.
    void patternsChanged() { patterns_.changed(); }

    // Search the open directory, Search All drives, Stop.
    void search();
    void searchAll();
    void stop();
    // Delete the ticked entries, Delete All of them.
    void deleteTicked() { runDeletePass(true); }
    void deleteAll() { runDeletePass(false); }
    // Clear System starts the system clean-up batch; it waits until clearSystemWaited.
    void clearSystem();
    void clearSystemWaited();
    // A look whether the batch has ended: then the summary says what it removed.
    void clearSystemWatched();
    // Lists what Clear System would remove, as a search lists what it finds, removing nothing.
    void previewClearSystem();

    // Delete and Delete All move the files into the trash instead, or no longer; stored.
    void setMoveToTrash(bool on);
    bool movesToTrash() const { return trashMode_.on(); }

    // Makes `base` the current table and shows every text in it.
    void switchLanguage(int base);
    void applyLanguage();

    // The context menu opened on the result list (`onResultList`) or on the directory
    // list's row of `folder` (empty: on no row): the items it shows.
    PopupItems popupOpened(bool onResultList, const std::string& folder);
    // Protects the folder the menu was opened on, or stops protecting it.
    void protectFolder(bool protect);
    // The context menu opened on the result list over `row` (none: over no row): whether
    // its row items act. They act on that row's file, even if the list changes meanwhile.
    bool rowMenuOpened(std::optional<std::size_t> row);
    // The row items: open the folder that holds the file, copy its path.
    void openContainingFolder();
    void copyPath();
    // A double-click on a result row opens the folder that holds its file.
    void rowDoubleClicked(std::size_t row);
    // The window closes: a running search stops.
    void closing();

    bool deleting() const { return deleting_; }
    // True while a search runs (nested ones included).
    bool searching() const { return searching_ > 0; }
    const search::ProtectedFolders& protectedFolders() const { return protectedFolders_.folders(); }
    // Whether a search reads each listed file's size (on by default).
    void setCountSizes(bool count) { countSizes_ = count; }

private:
    void runSearch(const std::function<void(ListSearch&)>& walk);
    void runDeletePass(bool tickedOnly);
    void deleteEntries(bool tickedOnly);
    void showLanguageEverywhere();
    void openFolderOf(std::string_view path);

    host::Host& host_;
    WindowView& view_;
    ResultList& results_;
    ResultList& keepList_;
    // Made before the protected folders are read, so that a hold while reading them is told.
    SettingsInUseReport settingsInUse_;
    std::vector<std::string> driveRoots_; // one per row of the drive list
    DriveDirectories driveDirectories_;
    ProtectedFolderStore protectedFolders_;
    TrashModeSetting trashMode_;
    std::string batchPath_; // the batch Clear System started last, whose report it awaits
    SearchPatterns patterns_; // what the mask field and the type list ask for
    std::string menuFolder_; // the directory-list folder the context menu was opened on
    std::string menuPath_; // the result row's file the context menu was opened on, or empty
    SummaryLine summary_;
    bool deleting_ = false;
    bool countSizes_ = true;
    int searching_ = 0;
};

} // namespace app
