// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/UVantrel.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "cleanup/delete_pass.h"
#include "cleanup/system_batch.h"
#include "host/error.h"
#include "host/host.h"
#include "host/path.h"
#include "integration/desktop_shortcut.h"
#include "integration/product_page.h"
#include "locale/language.h"
#include "search/junk_search.h"
#include "search/junk_types.h"
#include "window/application_events.h"
#include "window/byte_text.h"
#include "window/directory_list.h"
#include "window/drive_directories.h"
#include "window/event_pump.h"
#include "window/list_summary.h"
#include "window/result_list_model.h"
#include "window/result_list_view.h"
#include "window/window_delete_pass.h"
#include "window/window_patterns.h"
#include "window/window_search.h"

namespace {

// Restores the list commands however a delete pass ends.
class PassGuard
{
public:
    explicit PassGuard(std::function<void()> done)
        : done_(std::move(done))
    {
    }
    ~PassGuard() { done_(); }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

private:
    std::function<void()> done_;
};

} // namespace

TFVantrel::TFVantrel(host::Host& host, QWidget* parent)
    : QMainWindow(parent)
    , host_(host)
    , driveDirectories_(std::make_unique<DriveDirectories>(host))
{
    results_ = new ResultListModel(this);
    results_->append({}, {}); // the design's one empty entry
    results_->flush();
    keepList_ = new ResultListModel(this);
    setupUi(this, host, results_, keepList_);
    frameCaption_ = windowTitle();
    protectedFoldersRead_ = readProtectedFolders();
    patterns_ = std::make_unique<WindowPatterns>(*eFileType, *cbFileTypeList, protectedFolders_);
    DirectoryListBox1->setProtectedFolders(&protectedFolders_);
    wireHandlers();
    fillDrives();

    ApplicationEvents::setOnException(
        [this](const QString& message) { ApplicationEvents1Exception(message); });
    Guarded([this] { FormCreate(); });
}

TFVantrel::~TFVantrel()
{
    ApplicationEvents::setOnException(nullptr);
}

template <typename Handler>
void TFVantrel::connectClick(QPushButton* button, Handler handler)
{
    connect(button, &QPushButton::clicked, this,
        [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

void TFVantrel::wireHandlers()
{
    connectClick(suiButton2, &TFVantrel::suiButton2Click);
    connectClick(suiButton4, &TFVantrel::suiButton4Click);
    connectClick(suiButton3, &TFVantrel::suiButton3Click);
    connectClick(suiButton5, &TFVantrel::suiButton5Click);
    connectClick(suiButton1, &TFVantrel::suiButton1Click);
    connectClick(suiButton6, &TFVantrel::suiButton6Click);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
        [this] { Guarded([this] { DriveComboBox1Change(); }); });
    connect(N1, &QAction::triggered, this, [this] { Guarded([this] { N1Click(); }); });
    connect(English1, &QAction::triggered, this, [this] { Guarded([this] { English1Click(); }); });
    connect(N2, &QAction::triggered, this, [this] { Guarded([this] { N2Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { Guarded([this] { N3Click(); }); });
    auto* list = static_cast<ResultListView*>(suiCheckListBox1);
    connect(TickAll1, &QAction::triggered, list, &ResultListView::tickAll);
    connect(TickNone1, &QAction::triggered, list, &ResultListView::tickNone);
    connect(InvertTicks1, &QAction::triggered, list, &ResultListView::invertTicks);
    connect(ProtectFolder1, &QAction::triggered, this,
        [this](bool protect) { Guarded([this, protect] { protectFolder(protect); }); });
    connect(eFileType, &QLineEdit::returnPressed, this, [this] { Guarded([this] { suiButton2Click(); }); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (searching())
            suiButton3Click();
    });
    connect(suiPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        suiTabSheet1->setEnabled(index == 0);
        suiTabSheet2->setEnabled(index == 1);
    });
    connect(DirectoryListBox1, &DirectoryList::directoryOpened, this,
        [this] { driveDirectories_->remember(DirectoryListBox1->directory()); });
    connect(WebBrowser2, &ProductPage::documentComplete, this,
        [this] { Guarded([this] { WebBrowser2->WebBrowser2DocumentComplete(); }); });
    connect(WebBrowser2, &ProductPage::documentError, this,
        [this](const QString& message) { ApplicationEvents1Exception(message); });
}

std::string TFVantrel::driveRoot(int row) const
{
    return DriveComboBox1->itemData(row).toByteArray().toStdString();
}

void TFVantrel::fillDrives()
{
    const QSignalBlocker quiet(DriveComboBox1);
    DriveComboBox1->clear();
    std::vector<std::string> roots;
    for (const auto& drive : host_.drives()) {
        const QString text = FromBytes(drive.root) + QStringLiteral("  ") + FromBytes(drive.label);
        DriveComboBox1->addItem(text, QByteArray::fromStdString(drive.root));
        roots.push_back(drive.root);
    }
    driveDirectories_->setRoots(std::move(roots));
    // The start directory is the current directory of the drive that holds it, which is selected.
    const std::string start = QFile::encodeName(QDir::currentPath()).toStdString();
    driveDirectories_->remember(start);
    const int row = std::max(driveDirectories_->driveHolding(start), 0);
    DriveComboBox1->setCurrentIndex(row);
    DirectoryListBox1->openDirectory(driveDirectories_->currentDirectory(row));
}

void TFVantrel::FormCreate()
{
    lang::ChooseStartLanguage(host_);
    ApplyLanguage();
    std::string suffix(1, host::kSeparator);
    suffix += lang::Text(host_, lang::text::ProductName);
    integration::CreateDesktopShortcut(host_, host_.modulePath(), suffix);
    WebBrowser2->navigate(FromBytes(lang::Text(host_, lang::text::PageAddress)));
    setDefaultTicks();
    adoptInterfaceFont();
    reportSettingsInUse();
}

void TFVantrel::reportSettingsInUse()
{
    const std::uint64_t times = host::TimesSettingsWereInUse();
    if (times == settingsInUseReported_)
        return;
    settingsInUseReported_ = times;
    throw host::Error(lang::Text(host_, lang::text::SettingsInUse));
}

void TFVantrel::setDefaultTicks()
{
    const auto ticks = search::DefaultTicks();
    for (int row = 0; row < cbFileTypeList->count(); ++row)
        cbFileTypeList->item(row)->setCheckState(
            ticks[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked);
}

void TFVantrel::ApplyLanguage()
{
    lang::StoreLanguage(host_);
    auto text = [this](int offset) { return FromBytes(lang::Text(host_, offset)); };
    setWindowTitle(text(lang::text::ProductName) + text(lang::text::Version));
    frameCaption_ = windowTitle();
    suiButton1->setText(text(lang::text::DeleteAll));
    suiButton2->setText(text(lang::text::Search));
    suiButton3->setText(text(lang::text::Stop));
    suiButton4->setText(text(lang::text::SearchAll));
    suiButton5->setText(text(lang::text::Delete));
    suiButton6->setText(text(lang::text::ClearSystem));
    suiPageControl1->setTabText(1, text(lang::text::FileTypeTab));
    suiPageControl1->setTabText(0, text(lang::text::DirectoryTab));
    TickAll1->setText(text(lang::text::TickAll));
    TickNone1->setText(text(lang::text::TickNone));
    InvertTicks1->setText(text(lang::text::InvertTicks));
    ProtectFolder1->setText(text(lang::text::ProtectFolder));
    nameControls();
}

// What a screen reader announces for each control, in the current language.
void TFVantrel::nameControls()
{
    auto text = [this](int offset) { return FromBytes(lang::Text(host_, offset)); };
    namespace t = lang::text;
    // Qt on Linux names a drop-down list after its current row; the description carries its name.
    DriveComboBox1->setAccessibleName(text(t::DriveListName));
    DriveComboBox1->setAccessibleDescription(text(t::DriveListName));
    eFileType->setAccessibleName(text(t::MaskFieldName));
    DirectoryListBox1->setAccessibleName(text(t::DirectoryListName));
    cbFileTypeList->setAccessibleName(text(t::FileTypeListName));
    suiCheckListBox1->setAccessibleName(text(t::ResultListName));
    suiPageControl1->setAccessibleName(text(t::PageTabsName));
    StatusBar1->setAccessibleName(text(t::StatusLineName));
    WebBrowser2->setAccessibleName(text(t::ProductPageName));
    suiButton2->setAccessibleDescription(text(t::SearchDescription));
    suiButton4->setAccessibleDescription(text(t::SearchAllDescription));
    suiButton3->setAccessibleDescription(text(t::StopDescription));
    suiButton5->setAccessibleDescription(text(t::DeleteDescription));
    suiButton1->setAccessibleDescription(text(t::DeleteAllDescription));
    suiButton6->setAccessibleDescription(text(t::ClearSystemDescription));
}

void TFVantrel::adoptInterfaceFont()
{
    QFont windowFont = font();
    const std::string name = lang::InterfaceFontName(host_);
    if (!name.empty())
        windowFont.setFamily(FromBytes(name));
    windowFont.setPointSize(9);
    setFont(windowFont);
    // Only these kinds take the interface font; the others keep their own.
    for (QWidget* control : std::initializer_list<QWidget*>{suiButton1, suiButton2, suiButton3, suiButton4,
             suiButton5, suiButton6, suiButton7, cbFileTypeList, suiCheckListBox1, suiCheckListBox2,
             DirectoryListBox1, suiTabSheet1, suiTabSheet2, suiForm1})
        control->setFont(windowFont);
    suiPageControl1->tabBar()->setFont(windowFont);
}

void TFVantrel::DriveComboBox1Change()
{
    DirectoryListBox1->openDirectory(driveDirectories_->currentDirectory(DriveComboBox1->currentIndex()));
}

void TFVantrel::runSearch(const std::function<void(WindowSearch&)>& walk)
{
    ++searching_;
    const PassGuard done([this] { --searching_; });
    WindowSearch run(*results_,
        {[this](std::string_view text) { StatusBar1->showMessage(FromBytes(text)); },
            [this](const ResultListModel& list, std::optional<double> seconds) {
                ListSummary->setText(seconds
                        ? SearchedSummary(host_, list.fileCount(), list.totalBytes(), *seconds)
                        : SearchingSummary(host_, list.fileCount(), list.totalBytes()));
            }},
        countSizes_);
    walk(run);
}

void TFVantrel::suiButton2Click()
{
    if (deleting_)
        return;
    const std::string directory = DirectoryListBox1->directory();
    runSearch([&](WindowSearch& run) { search::SearchDirectory(host_, directory, *patterns_, run); });
}

void TFVantrel::suiButton4Click()
{
    if (deleting_)
        return;
    std::vector<std::string> roots;
    for (int row = 0; row < DriveComboBox1->count(); ++row)
        roots.push_back(driveRoot(row));
    runSearch([&](WindowSearch& run) { search::SearchAllDrives(host_, roots, *patterns_, run); });
}

void TFVantrel::suiButton3Click()
{
    search::StopRequested = true;
}

void TFVantrel::setListCommandsEnabled(bool enabled)
{
    for (QPushButton* button : {suiButton2, suiButton4, suiButton5, suiButton1})
        button->setEnabled(enabled);
}

// Deletes the ticked (or all) entries as they stood when the pass started; the
// commands that change the list wait until it has ended.
void TFVantrel::runDeletePass(bool tickedOnly)
{
    if (deleting_)
        return;
    requireProtectedFolders();
    deleting_ = true;
    setListCommandsEnabled(false);
    const PassGuard done([this] {
        keepList_->clear();
        deleting_ = false;
        setListCommandsEnabled(true);
    });

    keepList_->clear();
    results_->flush();
    std::vector<cleanup::ListedEntry> entries;
    entries.reserve(results_->size());
    std::uint64_t toDelete = 0;
    for (std::size_t row = 0; row < results_->size(); ++row) {
        const bool ticked = results_->isTicked(row);
        entries.push_back(
            {std::string(results_->path(row)), results_->foundIn(row), ticked, results_->size(row)});
        toDelete += !tickedOnly || ticked ? 1 : 0;
    }

    {
        WindowDeletePass pass(
            *keepList_, toDelete, [this](std::string_view text) { StatusBar1->showMessage(FromBytes(text)); },
            [this](const WindowDeletePass::Progress& p) {
                ListSummary->setText(p.ended ? DeletedSummary(host_, p.removed, p.resisted, p.freed)
                                             : DeletingSummary(host_, p.tried, p.toDelete));
            });
        cleanup::RunDeletePass(host_, entries, tickedOnly, pass, protectedFolders_);
    }

    std::vector<ResultListModel::Entry> kept = keepList_->snapshot();
    for (auto& entry : kept)
        entry.ticked = false;
    results_->reset(kept);
}

void TFVantrel::suiButton5Click()
{
    runDeletePass(true);
}

void TFVantrel::suiButton1Click()
{
    runDeletePass(false);
}

void TFVantrel::suiButton6Click()
{
    search::StopRequested = false;
    suiButton6->setEnabled(false);
    Timer1->start();
    std::vector<std::string> lines;
    for (const QString& line : MBat->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    host_.startBatch(cleanup::WriteSystemBatch(host_, lines));
}

void TFVantrel::Timer1Timer()
{
    suiButton6->setEnabled(true);
    Timer1->stop();
}

void TFVantrel::switchLanguage(int base)
{
    lang::LanguageBase = base;
    ApplyLanguage();
    reportSettingsInUse();
}

void TFVantrel::N1Click()
{
    switchLanguage(lang::kChineseBase);
}

void TFVantrel::English1Click()
{
    switchLanguage(lang::kEnglishBase);
}

void TFVantrel::N2Click()
{
    switchLanguage(lang::kTraditionalChineseBase);
}

void TFVantrel::N3Click()
{
    switchLanguage(lang::kJapaneseBase);
}

void TFVantrel::ApplicationEvents1Exception(const QString& message)
{
    StatusBar1->showMessage(message);
}

// Adds the folders stored in the settings to those known; false when another program
// held the settings, so that which folders are protected is not known yet.
bool TFVantrel::readProtectedFolders()
{
    const std::uint64_t before = host::TimesSettingsWereInUse();
    search::ProtectedFolders stored = search::ProtectedFolders::Load(host_);
    if (host::TimesSettingsWereInUse() != before)
        return false;
    for (const std::string& folder : protectedFolders_.folders())
        stored.add(folder);
    protectedFolders_ = std::move(stored);
    return true;
}

// A delete pass must know every folder the user protects: while the settings could not
// be read, it does not start and the status line says why.
void TFVantrel::requireProtectedFolders()
{
    if (!protectedFoldersRead_)
        protectedFoldersRead_ = readProtectedFolders();
    if (!protectedFoldersRead_) {
        settingsInUseReported_ = host::TimesSettingsWereInUse();
        throw host::Error(lang::Text(host_, lang::text::SettingsInUse));
    }
}

// Protects the folder the directory list's menu was opened on, or stops protecting it.
void TFVantrel::protectFolder(bool protect)
{
    if (!protectedFoldersRead_)
        protectedFoldersRead_ = readProtectedFolders();
    const std::string folder = ProtectFolder1->data().toByteArray().toStdString();
    if (folder.empty())
        return;
    if (protect)
        protectedFolders_.add(folder);
    else
        protectedFolders_.remove(folder);
    protectedFolders_.save(host_);
    DirectoryListBox1->markProtected();
    reportSettingsInUse();
}

void TFVantrel::contextMenuEvent(QContextMenuEvent* event)
{
    // The tick items belong to the result list and the protect item to a row of the
    // directory list; elsewhere only the languages show.
    const QWidget* under = childAt(event->pos());
    const bool onList = under && (under == suiCheckListBox1 || suiCheckListBox1->isAncestorOf(under));
    const std::string folder = under && DirectoryListBox1->isAncestorOf(under)
        ? DirectoryListBox1->folderAt(DirectoryListBox1->viewport()->mapFromGlobal(event->globalPos()))
        : std::string();
    for (QAction* action : {TickAll1, TickNone1, InvertTicks1, ProtectFolder1, TickSeparator1})
        PopupMenu1->removeAction(action);
    if (onList)
        PopupMenu1->insertActions(N1, {TickAll1, TickNone1, InvertTicks1, TickSeparator1});
    if (!folder.empty()) {
        ProtectFolder1->setData(QByteArray::fromStdString(folder));
        ProtectFolder1->setChecked(protectedFolders_.contains(folder));
        PopupMenu1->insertActions(N1, {ProtectFolder1, TickSeparator1});
    }
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TFVantrel::closeEvent(QCloseEvent* event)
{
    // A search still running would otherwise walk on after the window is gone.
    search::StopRequested = true;
    QMainWindow::closeEvent(event);
}
