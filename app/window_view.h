// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's logic asks of a window: to show texts, to enable commands, to tell
// what the user entered, and to run its pending events from inside a long loop. The
// Qt window implements it; so can any other.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace app {

struct WindowTexts;

// The language menu's items, in the menu's order; None when the table is none of them.
enum class LanguageItem { Chinese, English, TraditionalChinese, Japanese, None };

// The points of a long loop (a search, a delete pass) where the window's events run.
class EventPoints
{
public:
    virtual ~EventPoints() = default;
    // Runs the pending events when they are due; costs next to nothing when not.
    virtual void pass() = 0;
};

class WindowView
{
public:
    virtual ~WindowView() = default;

    // The status line: the file being looked at, or a message.
    virtual void showStatus(std::string_view text) = 0;
    // The summary beside it: what the list holds, or how a delete pass goes.
    virtual void showSummary(std::string_view text) = 0;
    virtual void showTexts(const WindowTexts& texts) = 0;

    // Search, Search All, Delete and Delete All: off while a delete pass runs.
    virtual void enableListCommands(bool enabled) = 0;
    // Clear System waits for its batch: off, and back on by itself after a while
    // (then the window calls MainWindowLogic::clearSystemWaited).
    virtual void setClearSystemWaiting(bool waiting) = 0;
    // Looks now and then, without blocking, whether the batch has ended (the window then
    // calls MainWindowLogic::clearSystemWatched each time), or stops looking.
    virtual void watchClearSystem(bool watching) = 0;

    // The drive list's rows, with `selected` chosen, and the row chosen now.
    virtual void showDrives(const std::vector<host::Drive>& drives, int selected) = 0;
    virtual int currentDrive() const = 0;
    // The directory list: the directory it shows (Search searches it), and opening one.
    virtual std::string directory() const = 0;
    virtual void showDirectory(const std::string& path) = 0;
    // Marks the directory list's protected folders again, after they changed.
    virtual void showProtectedFolders() = 0;

    // The mask field's text and the junk-type list's ticks, one per type.
    virtual std::string maskText() const = 0;
    virtual std::vector<bool> typeTicks() const = 0;
    virtual void showTypeTicks(const std::vector<bool>& ticks) = 0;
    // The lines of the system clean-up batch.
    virtual std::vector<std::string> batchLines() const = 0;

    // The product page strip opens `address`.
    virtual void showProductPage(const std::string& address) = 0;
    // The language changed to that of `address`: where the strip shows the page shipped
    // with the program, that page follows; the product page itself loads once only.
    virtual void showPageLanguage(const std::string& address) = 0;
    // The controls take the interface font `family` (empty: the window's own family).
    virtual void useInterfaceFont(const std::string& family) = 0;
    // The keyboard focus goes to the result list (after a delete pass, so that a key
    // pressed next acts on the list rather than on a command).
    virtual void focusResultList() = 0;

    // The language menu marks `item` as the current language (None: no item).
    virtual void markLanguage(LanguageItem item) = 0;
    // Opens `folder` in the desktop's file manager; false when that could not be started.
    virtual bool openFolder(const std::string& folder) = 0;
    // Puts `path` on the clipboard, as text the way the list shows it.
    virtual void copyPath(const std::string& path) = 0;

    // Event points for one long loop; `bringUpToDate` shows where it stands (queued rows,
    // status text) and runs before events, though less often.
    virtual std::unique_ptr<EventPoints> eventPoints(std::function<void()> bringUpToDate) = 0;
};

} // namespace app
