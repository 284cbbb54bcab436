// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window_logic.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/list_delete_pass.h"
#include "app/list_search.h"
#include "app/list_summary.h"
#include "app/result_list.h"
#include "app/window_texts.h"
#include "app/window_view.h"
#include "cleanup/delete_pass.h"
#include "cleanup/system_batch.h"
#include "host/error.h"
#include "host/host.h"
#include "host/path.h"
#include "integration/desktop_shortcut.h"
#include "locale/language.h"
#include "search/junk_search.h"
#include "search/junk_types.h"

namespace app {
namespace {

// Runs `done` however the scope ends: a search or a delete pass may end in an exception.
class ScopeEnd
{
public:
    explicit ScopeEnd(std::function<void()> done)
        : done_(std::move(done))
    {
    }
    ~ScopeEnd() { done_(); }
    ScopeEnd(const ScopeEnd&) = delete;
    ScopeEnd& operator=(const ScopeEnd&) = delete;

private:
    std::function<void()> done_;
};

// The language menu's item for the table `base`.
LanguageItem LanguageItemOf(int base)
{
    switch (base) {
    case lang::kChineseBase:
        return LanguageItem::Chinese;
    case lang::kEnglishBase:
        return LanguageItem::English;
    case lang::kTraditionalChineseBase:
        return LanguageItem::TraditionalChinese;
    case lang::kJapaneseBase:
        return LanguageItem::Japanese;
    default:
        return LanguageItem::None;
    }
}

} // namespace

std::string ContainingFolder(std::string_view path)
{
    const std::string directory = host::DirectoryOf(path);
    const std::vector<host::Ancestor> ancestors = host::Ancestors(directory);
    return ancestors.empty() ? directory : ancestors.back().path;
}

MainWindowLogic::MainWindowLogic(
    host::Host& host, WindowView& view, ResultList& results, ResultList& keepList)
    : host_(host)
    , view_(view)
    , results_(results)
    , keepList_(keepList)
    , driveDirectories_(host)
    , protectedFolders_(host)
    , trashMode_(host)
    , patterns_(view, protectedFolders_.folders())
    , summary_(host, view, results)
{
    results_.append({}, {}); // the design's one empty entry
    results_.flush();
    results_.onTicksChanged([this] { summary_.show(); });
}

MainWindowLogic::~MainWindowLogic()
{
    results_.onTicksChanged(nullptr);
}

void MainWindowLogic::showDrives(const std::string& startDirectory)
{
    const std::vector<host::Drive> drives = host_.drives();
    driveRoots_.clear();
    for (const auto& drive : drives)
        driveRoots_.push_back(drive.root);
    driveDirectories_.setRoots(driveRoots_);
    // The start directory is the current directory of the drive that holds it, which is chosen.
    driveDirectories_.remember(startDirectory);
    const int row = std::max(driveDirectories_.driveHolding(startDirectory), 0);
    view_.showDrives(drives, row);
    view_.showDirectory(driveDirectories_.currentDirectory(row));
}

void MainWindowLogic::start()
{
    lang::ChooseStartLanguage(host_);
    applyLanguage();
    std::string suffix(1, host::kSeparator);
    suffix += lang::Text(host_, lang::text::ProductName);
    integration::CreateDesktopShortcut(host_, host_.modulePath(), suffix);
    view_.showProductPage(lang::Text(host_, lang::text::PageAddress));
    view_.showTypeTicks(search::DefaultTicks());
    view_.useInterfaceFont(lang::InterfaceFontName(host_));
    settingsInUse_.throwIfHeldSince(host_);
}

void MainWindowLogic::driveChosen()
{
    view_.showDirectory(driveDirectories_.currentDirectory(view_.currentDrive()));
}

void MainWindowLogic::directoryOpened(const std::string& path)
{
    driveDirectories_.remember(path);
}

void MainWindowLogic::runSearch(const std::function<void(ListSearch&)>& walk)
{
    ++searching_;
    const ScopeEnd done([this] { --searching_; });
    ListSearch run(host_, results_, view_, summary_, countSizes_);
    walk(run);
}

void MainWindowLogic::search()
{
    if (deleting_)
        return;
    const std::string directory = view_.directory();
    runSearch([&](ListSearch& run) { search::SearchDirectory(host_, directory, patterns_, run); });
}

void MainWindowLogic::searchAll()
{
    if (deleting_)
        return;
    const std::vector<std::string> roots = driveRoots_;
    runSearch([&](ListSearch& run) { search::SearchAllDrives(host_, roots, patterns_, run); });
}

void MainWindowLogic::stop()
{
    search::StopRequested = true;
}

// Deletes the ticked (or all) entries as they stood when the pass started; the
// commands that change the list wait until it has ended.
void MainWindowLogic::runDeletePass(bool tickedOnly)
{
    if (deleting_)
        return;
    // A pass must know every folder the user protects: while the settings cannot be
    // read, it does not start and the status line says why.
    if (!protectedFolders_.known())
        settingsInUse_.throwNow(host_);
    deleting_ = true;
    view_.enableListCommands(false);
    const ScopeEnd done([this] {
        keepList_.clear();
        deleting_ = false;
        view_.enableListCommands(true);
        view_.focusResultList();
    });
    deleteEntries(tickedOnly);
}

// The pass itself: the entries it leaves come back unticked as the whole list.
void MainWindowLogic::deleteEntries(bool tickedOnly)
{
    keepList_.clear();
    results_.flush();
    std::vector<cleanup::ListedEntry> entries;
    entries.reserve(results_.size());
    std::uint64_t toDelete = 0;
    for (std::size_t row = 0; row < results_.size(); ++row) {
        const bool ticked = results_.isTicked(row);
        entries.push_back(
            {std::string(results_.path(row)), results_.foundIn(row), ticked, results_.size(row)});
        toDelete += !tickedOnly || ticked ? 1 : 0;
    }
    {
        const bool toTrash = trashMode_.on();
        ListDeletePass pass(keepList_, toDelete, view_, summary_, toTrash);
        cleanup::RunDeletePass(host_, entries, tickedOnly, pass, protectedFolders_.folders(),
            toTrash ? cleanup::RemovalMode::Trash : cleanup::RemovalMode::Delete);
    }
    std::vector<ResultList::Entry> kept = keepList_.snapshot();
    for (auto& entry : kept)
        entry.ticked = false;
    results_.reset(kept);
}

void MainWindowLogic::clearSystem()
{
    search::StopRequested = false;
    view_.setClearSystemWaiting(true);
    batchPath_ = cleanup::WriteSystemBatch(host_, view_.batchLines());
    host_.startBatch(batchPath_);
    if (host_.batchReports())
        view_.watchClearSystem(true);
}

void MainWindowLogic::clearSystemWaited()
{
    view_.setClearSystemWaiting(false);
    // A batch that has not ended by now (or never started) is no longer waited for.
    view_.watchClearSystem(false);
}

void MainWindowLogic::clearSystemWatched()
{
    const std::optional<host::BatchReport> report = host_.batchReport(batchPath_);
    if (!report)
        return;
    view_.watchClearSystem(false);
    if (report->foldersFound)
        summary_.cleared(report->files, report->bytes);
    else
        summary_.nothingToClear();
}

// The batch's dry run fills the list as a search would, so that Delete and Delete All
// take its files through the same pass and checks as any search result.
void MainWindowLogic::previewClearSystem()
{
    if (deleting_ || searching() || !host_.batchReports())
        return;
    const host::BatchPreview preview
        = host_.previewBatch(cleanup::WriteSystemBatch(host_, view_.batchLines()));
    results_.clear();
    for (const host::BatchPreview::File& file : preview.files)
        results_.append(file.path, file.foundIn, file.size);
    results_.flush();
    if (preview.foldersFound)
        summary_.previewed(results_.fileCount(), results_.totalBytes());
    else
        summary_.nothingToClear();
}

void MainWindowLogic::setMoveToTrash(bool on)
{
    trashMode_.set(on);
    settingsInUse_.throwIfHeldSince(host_);
}

void MainWindowLogic::switchLanguage(int base)
{
    lang::LanguageBase = base;
    applyLanguage();
    showLanguageEverywhere();
    settingsInUse_.throwIfHeldSince(host_);
}

void MainWindowLogic::applyLanguage()
{
    lang::StoreLanguage(host_);
    view_.showTexts(LoadWindowTexts(host_));
    view_.markLanguage(LanguageItemOf(lang::LanguageBase));
}

// After a switch, what the captions leave out follows the language too: the summary
// says again what it said, and the shipped page in the strip speaks the new table's
// language (the product page is loaded once, at start, and is not loaded again).
void MainWindowLogic::showLanguageEverywhere()
{
    summary_.show();
    view_.showPageLanguage(lang::Text(host_, lang::text::PageAddress));
}

PopupItems MainWindowLogic::popupOpened(bool onResultList, const std::string& folder)
{
    PopupItems items;
    items.tickCommands = onResultList;
    items.moveToTrash = trashMode_.on();
    items.previewClearSystem = host_.batchReports();
    if (!folder.empty()) {
        menuFolder_ = folder;
        items.protectFolder = true;
        items.folderProtected = protectedFolders_.folders().contains(folder);
    }
    return items;
}

void MainWindowLogic::protectFolder(bool protect)
{
    protectedFolders_.known(); // stored folders read late join the change
    if (menuFolder_.empty())
        return;
    protectedFolders_.set(menuFolder_, protect);
    view_.showProtectedFolders();
    settingsInUse_.throwIfHeldSince(host_);
}

bool MainWindowLogic::rowMenuOpened(std::optional<std::size_t> row)
{
    menuPath_.clear();
    if (row && *row < results_.size())
        menuPath_ = results_.path(*row);
    return !menuPath_.empty();
}

void MainWindowLogic::openContainingFolder()
{
    openFolderOf(menuPath_);
}

void MainWindowLogic::copyPath()
{
    if (!menuPath_.empty())
        view_.copyPath(menuPath_);
}

void MainWindowLogic::rowDoubleClicked(std::size_t row)
{
    if (row < results_.size())
        openFolderOf(results_.path(row));
}

void MainWindowLogic::openFolderOf(std::string_view path)
{
    const std::string folder = ContainingFolder(path);
    if (folder.empty())
        return;
    if (!view_.openFolder(folder))
        throw host::Error(Fill(lang::Text(host_, lang::text::CannotOpenFolder), {folder}));
}

void MainWindowLogic::closing()
{
    // A search still running would otherwise walk on after the window is gone.
    search::StopRequested = true;
}

} // namespace app
