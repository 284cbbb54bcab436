// SPDX-License-Identifier: GPL-3.0-or-later
// What the window-logic tests drive it with: the real host with the test's own drives
// and folders, a window that records what it is asked to show, and a sandbox for the
// settings and the desktop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_logic.h"
#include "app/result_list.h"
#include "app/window_texts.h"
#include "app/window_view.h"
#include "locale/language.h"
#include "search/junk_search.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

namespace apptest {

// The system's host with the test's drives, a program path, state and desktop folders
// inside the test's tree, and batches recorded instead of run.
class AppHost : public testsupport::SystemHostProxy
{
public:
    std::vector<host::Drive> drives() override
    {
        return testDrives.empty() ? SystemHostProxy::drives() : testDrives;
    }
    std::string modulePath() override { return module; }
    std::string stateDirectory() override { return state; }
    std::string desktopDirectory() override { return desktop; }
    void startBatch(const std::string& path) override { startedBatches.push_back(path); }
    // The report a test hands the logic, as the batch would leave it.
    bool batchReports() override { return reports; }
    std::optional<host::BatchReport> batchReport(const std::string& path) override
    {
        reportsAskedFor.push_back(path);
        return report;
    }

    std::vector<host::Drive> testDrives;
    bool reports = true; // whether the system reports on its batch and previews it
    std::optional<host::BatchReport> report;
    std::vector<std::string> reportsAskedFor;
    std::string module, state, desktop;
    std::vector<std::string> startedBatches;
};

// A window that keeps what it was last asked to show, and answers with what a test set.
class RecordingView : public app::WindowView
{
public:
    void showStatus(std::string_view text) override { statuses.emplace_back(text); }
    void showSummary(std::string_view text) override { summary = text; }
    void showTexts(const app::WindowTexts& shown) override { texts = shown; }
    void enableListCommands(bool enabled) override { listCommandsEnabled = enabled; }
    void setClearSystemWaiting(bool waiting) override { clearSystemWaiting = waiting; }
    void watchClearSystem(bool watching) override { clearSystemWatching = watching; }
    void showDrives(const std::vector<host::Drive>& shown, int selected) override
    {
        drives = shown;
        drive = selected;
    }
    int currentDrive() const override { return drive; }
    std::string directory() const override { return openDirectory; }
    // As the directory list does: the directory opened is told on.
    void showDirectory(const std::string& path) override
    {
        openDirectory = path;
        if (directoryOpened)
            directoryOpened(path);
    }
    void showProtectedFolders() override { ++protectedFoldersShown; }
    std::string maskText() const override { return mask; }
    std::vector<bool> typeTicks() const override { return ticks; }
    void showTypeTicks(const std::vector<bool>& shown) override { ticks = shown; }
    std::vector<std::string> batchLines() const override { return lines; }
    void showProductPage(const std::string& address) override { page = address; }
    void showPageLanguage(const std::string& address) override { pageLanguage = address; }
    void useInterfaceFont(const std::string& family) override { font = family; }
    void focusResultList() override { listFocusedWithCommands.push_back(listCommandsEnabled); }
    void markLanguage(app::LanguageItem item) override { language = item; }
    bool openFolder(const std::string& folder) override
    {
        openedFolders.push_back(folder);
        return folderOpens;
    }
    void copyPath(const std::string& path) override { copied = path; }
    // Every long loop runs its events at every point, and `duringEvents` with them.
    std::unique_ptr<app::EventPoints> eventPoints(std::function<void()> bringUpToDate) override
    {
        ++loops;
        return std::make_unique<Points>(*this, std::move(bringUpToDate));
    }

    std::vector<std::string> statuses;
    std::string summary;
    app::WindowTexts texts;
    bool listCommandsEnabled = true;
    bool clearSystemWaiting = false;
    bool clearSystemWatching = false;
    std::vector<host::Drive> drives;
    int drive = -1;
    std::string openDirectory;
    std::function<void(const std::string&)> directoryOpened;
    int protectedFoldersShown = 0;
    std::string mask = "*.tmp,*.~*";
    std::vector<bool> ticks = std::vector<bool>(27, false);
    std::vector<std::string> lines;
    std::string page;
    std::string pageLanguage; // the address whose language the strip was told last
    std::string font;
    std::vector<bool> listFocusedWithCommands; // each focus on the list: were the commands on?
    app::LanguageItem language = app::LanguageItem::None;
    std::vector<std::string> openedFolders;
    bool folderOpens = true; // what openFolder answers
    std::string copied;
    int loops = 0; // searches and delete passes begun
    std::function<void()> duringEvents;

private:
    class Points : public app::EventPoints
    {
    public:
        Points(RecordingView& view, std::function<void()> bringUpToDate)
            : view_(view)
            , bringUpToDate_(std::move(bringUpToDate))
        {
        }
        void pass() override
        {
            bringUpToDate_();
            if (view_.duringEvents)
                view_.duringEvents();
        }

    private:
        RecordingView& view_;
        std::function<void()> bringUpToDate_;
    };
};

// A temporary tree that holds the settings, the desktop and the program's folder, the
// English table, and the logic over a recording window.
class AppTest : public ::testing::Test
{
protected:
    AppTest()
    {
        environment_.set("HOME", tree.dir("home"));
        environment_.set("XDG_CONFIG_HOME", tree.dir("config"));
        environment_.set("XDG_DATA_HOME", tree.dir("data"));
        environment_.set("XDG_STATE_HOME", tree.dir("state"));
        environment_.set("LC_ALL", std::nullopt);
        environment_.set("LC_MESSAGES", std::nullopt);
        environment_.set("LANG", "C");
        host.module = tree.file("bin/vantrel");
        host.state = tree.dir("own");
        host.desktop = tree.dir("desktop");
        lang::LanguageBase = lang::kEnglishBase;
        search::StopRequested = false;
        view.directoryOpened = [this](const std::string& path) {
            if (logic_)
                logic_->directoryOpened(path);
        };
    }
    ~AppTest() override { lang::LanguageBase = savedBase_; }

    // The logic, made at first use, so that a test sets up the host first.
    app::MainWindowLogic& logic()
    {
        if (!logic_)
            logic_ = std::make_unique<app::MainWindowLogic>(host, view, results, keepList);
        return *logic_;
    }

    // The paths listed, in the list's order.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> out;
        for (std::size_t row = 0; row < results.size(); ++row)
            out.emplace_back(results.path(row));
        return out;
    }

    testsupport::TempTree tree; // first made, last removed
    AppHost host;
    RecordingView view;
    app::ResultList results;
    app::ResultList keepList;

private:
    testsupport::ScopedEnvironment environment_;
    int savedBase_ = lang::LanguageBase;
    std::unique_ptr<app::MainWindowLogic> logic_;
};

} // namespace apptest
