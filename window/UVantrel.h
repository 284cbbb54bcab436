// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the start-up sequence and the handlers that wire each control (laid out
// by Ui::TFVantrel) to the logic below.
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/settings_in_use.h"
#include "search/protected_folders.h"
#include "window/UVantrel_ui.h"

class QPushButton;
class DriveDirectories;
class WindowPatterns;
class EventPump;
class ResultListModel;
class WindowSearch;

class TFVantrel : public QMainWindow, public Ui::TFVantrel
{
    Q_OBJECT
public:
    explicit TFVantrel(host::Host& host, QWidget* parent = nullptr);
    ~TFVantrel() override;

    ResultListModel* results() const { return results_; }
    ResultListModel* keepList() const { return keepList_; }
    // The skinned frame's caption.
    QString frameCaption() const { return frameCaption_; }
    // The drive-list row's volume root.
    std::string driveRoot(int row) const;
    // True while a delete pass runs.
    bool deleting() const { return deleting_; }
    // True while a search runs (nested ones included).
    bool searching() const { return searching_ > 0; }
    host::Host& host() const { return host_; }
    // Whether a search reads each listed file's size (on by default; the benchmark
    // measures the search both ways).
    void setCountSizes(bool count) { countSizes_ = count; }

    // Handlers.
    void FormCreate();
    void DriveComboBox1Change();
    void suiButton2Click();
    void suiButton4Click();
    void suiButton3Click();
    void suiButton5Click();
    void suiButton1Click();
    void suiButton6Click();
    void Timer1Timer();
    void N1Click();
    void English1Click();
    void N2Click();
    void N3Click();
    void ApplyLanguage();
    // Makes `base` the current table and applies it.
    void switchLanguage(int base);
    void ApplicationEvents1Exception(const QString& message);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireHandlers();
    void nameControls();
    void fillDrives();
    void setDefaultTicks();
    void adoptInterfaceFont();
    void runDeletePass(bool tickedOnly);
    void protectFolder(bool protect);
    bool readProtectedFolders();
    void requireProtectedFolders();
    // Throws the status line's word when another program held the settings since the last look.
    void reportSettingsInUse();
    void setListCommandsEnabled(bool enabled);
    void runSearch(const std::function<void(WindowSearch&)>& walk);
    template <typename Handler>
    void connectClick(QPushButton* button, Handler handler);

    host::Host& host_;
    // How often the settings were found held by another program, as last reported; taken
    // before the constructor reads the protected folders.
    std::uint64_t settingsInUseReported_ = host::TimesSettingsWereInUse();
    ResultListModel* results_ = nullptr;
    ResultListModel* keepList_ = nullptr;
    std::unique_ptr<DriveDirectories> driveDirectories_;
    std::unique_ptr<WindowPatterns> patterns_; // what the mask field and the type list ask for
    search::ProtectedFolders protectedFolders_; // never searched, never deleted from
    bool protectedFoldersRead_ = false; // false while the settings could not be read
    QString frameCaption_;
    bool deleting_ = false;
    bool countSizes_ = true;
    int searching_ = 0;
};
