// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the controls (laid out by Ui::TFVantrel), their events and painting.
// What each command does is app::MainWindowLogic's; the handlers call into it, and it
// asks the window through app::WindowView.
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

#include "app/main_window_logic.h"
#include "app/window_view.h"
#include "window/UVantrel_ui.h"

class QPushButton;
class ResultListModel;

class TFVantrel : public QMainWindow, public Ui::TFVantrel, private app::WindowView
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
    bool deleting() const { return logic_->deleting(); }
    // True while a search runs (nested ones included).
    bool searching() const { return logic_->searching(); }
    host::Host& host() const { return host_; }
    // Whether a search reads each listed file's size (on by default; the benchmark
    // measures the search both ways).
    void setCountSizes(bool count) { logic_->setCountSizes(count); }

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
    void ApplyLanguage() { logic_->applyLanguage(); }
    // Makes `base` the current table and applies it.
    void switchLanguage(int base) { logic_->switchLanguage(base); }
    void ApplicationEvents1Exception(const QString& message);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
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

    void wireHandlers();
    void wireClearSystemItems();
    void wireRowItems();
    void showRowItems(QContextMenuEvent* event);
    void nameControls(const app::WindowTexts& texts);
    void showTickKeysInMenu();
    void fitIntoScreen();
    template <typename Handler>
    void connectClick(QPushButton* button, Handler handler);

    host::Host& host_;
    ResultListModel* results_ = nullptr;
    ResultListModel* keepList_ = nullptr;
    std::unique_ptr<app::MainWindowLogic> logic_;
    QString frameCaption_;
    bool fittedIntoScreen_ = false;
};
