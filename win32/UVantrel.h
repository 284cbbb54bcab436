// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on Windows, made of the system's own controls: it draws and forwards.
// What each command does is app::MainWindowLogic's; the handlers call into it, and it
// asks the window through app::WindowView. Every message runs through one dispatch,
// where whatever a handler throws lands in the status line.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_logic.h"
#include "app/result_list.h"
#include "app/window_view.h"
#include "win32/command_row.h"
#include "win32/directory_list.h"
#include "win32/fonts.h"
#include "win32/layout.h"
#include "win32/popup_menu.h"
#include "win32/product_strip.h"
#include "win32/result_list_control.h"
#include "win32/type_list.h"

class TFVantrel final : private app::WindowView
{
public:
    // Makes the window (not yet shown) with its controls and runs FormCreate.
    explicit TFVantrel(host::Host& host);
    ~TFVantrel() override;
    TFVantrel(const TFVantrel&) = delete;
    TFVantrel& operator=(const TFVantrel&) = delete;

    HWND handle() const { return window_; }
    // A child control by its id (ids::Control).
    HWND control(int id) const { return GetDlgItem(window_, id); }
    app::ResultList& results() { return results_; }
    app::ResultList& keepList() { return keepList_; }
    // The status line's two parts: the status text and the summary.
    std::wstring statusText() const;
    std::wstring summaryText() const;
    bool deleting() const { return logic_->deleting(); }
    bool searching() const { return logic_->searching(); }
    // Runs when the window is gone (the main block ends its message loop).
    void onDestroyed(std::function<void()> destroyed) { destroyed_ = std::move(destroyed); }

    // Handlers.
    void FormCreate() { logic_->start(); }
    void DriveComboBox1Change() { logic_->driveChosen(); }
    void suiButton2Click() { logic_->search(); }
    void suiButton4Click() { logic_->searchAll(); }
    void suiButton3Click() { logic_->stop(); }
    void suiButton5Click() { logic_->deleteTicked(); }
    void suiButton1Click() { logic_->deleteAll(); }
    void suiButton6Click() { logic_->clearSystem(); }
    void Timer1Timer() { logic_->clearSystemWaited(); }
    void N1Click();
    void English1Click();
    void N2Click();
    void N3Click();
    void ApplicationEvents1Exception(const std::string& message);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void command(int id, int code);
    void menuCommand(int id);
    bool notify(const NMHDR& header, LRESULT& result);
    void createControls();
    HWND createChild(DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id);
    void createButtons();
    void applyDesignFonts();
    void layOut();
    void placeSheets();
    void showSheet(int index);
    void paint();
    void drawItem(const DRAWITEMSTRUCT& item);
    void contextMenu(HWND under, POINT screenPoint);
    bool overSplitter(POINT clientPoint) const;
    void fitSummary();
    void closeWhenIdle();
    void enterPressed();

    // app::WindowView
    void showStatus(std::string_view text) override;
    void showSummary(std::string_view text) override;
    void showTexts(const app::WindowTexts& texts) override;
    void enableListCommands(bool enabled) override;
    void setClearSystemWaiting(bool waiting) override;
    void watchClearSystem(bool watching) override;
    void showDrives(const std::vector<host::Drive>& drives, int selected) override;
    int currentDrive() const override;
    std::string directory() const override;
    void showDirectory(const std::string& path) override;
    void showProtectedFolders() override;
    std::string maskText() const override;
    std::vector<bool> typeTicks() const override;
    void showTypeTicks(const std::vector<bool>& ticks) override;
    std::vector<std::string> batchLines() const override;
    void showProductPage(const std::string& address) override;
    void showPageLanguage(const std::string& address) override;
    void useInterfaceFont(const std::string& family) override;
    void focusResultList() override;
    void markLanguage(app::LanguageItem item) override;
    bool openFolder(const std::string& folder) override;
    void copyPath(const std::string& path) override;
    std::unique_ptr<app::EventPoints> eventPoints(std::function<void()> bringUpToDate) override;

    host::Host& host_;
    HWND window_ = nullptr;
    ResultListControl results_;
    app::ResultList keepList_; // hidden: a plain list
    DirectoryList directoryList_;
    TypeList typeList_;
    ProductStrip strip_;
    CommandRow commandRow_;
    PopupMenu popupMenu_;
    std::unique_ptr<app::MainWindowLogic> logic_;
    OwnedFont designFont_; // "MS Sans Serif", the window's
    OwnedFont listFont_; // "宋体", the result list's
    OwnedFont interfaceFont_; // the interface font, once the logic names it
    layout::Places places_;
    int leftColumn_ = layout::kLeftColumnWidth;
    bool draggingSplitter_ = false;
    HWND lastFocus_ = nullptr; // the control with the keyboard when the window was left
    bool menuFolderProtected_ = false; // the protect item showed checked
    int handlers_ = 0; // handlers running now, nested ones included
    bool closePending_ = false; // closed while a search or a delete pass ran
    std::function<void()> destroyed_;
};
