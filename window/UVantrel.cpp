// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/UVantrel.h"

#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include "app/window_geometry.h"
#include "app/window_texts.h"
#include "host/host.h"
#include "integration/product_page.h"
#include "locale/language.h"
#include "window/application_events.h"
#include "window/byte_text.h"
#include "window/directory_list.h"
#include "window/event_pump.h"
#include "window/result_list_model.h"
#include "window/result_list_view.h"

TFVantrel::TFVantrel(host::Host& host, QWidget* parent)
    : QMainWindow(parent)
    , host_(host)
{
    // Both models are children of the window and are deleted with it; they are made before logic_,
    // which takes references to them.
    results_ = new ResultListModel(this);
    keepList_ = new ResultListModel(this);
    app::WindowView& view = *this; // the base is private: only the logic sees the window so
    // logic_ is a member, so it is destroyed before the QMainWindow base destructor deletes the
    // models it refers to.
    logic_ = std::make_unique<app::MainWindowLogic>(host, view, *results_, *keepList_);
    // Every control exists only after setupUi, so all the lines below must follow it.
    setupUi(this, host, results_, keepList_);
    // Holds the design title until showTexts replaces it with the current language's caption.
    frameCaption_ = windowTitle();
    // The directory list reads the logic's protected-folder set through a pointer, not a copy, so
    // it sees later changes.
    DirectoryListBox1->setProtectedFolders(&logic_->protectedFolders());
    wireHandlers();
    showTickKeysInMenu();
    // The starting folder goes to the logic as the current path in the file system's byte
    // encoding.
    logic_->showDrives(QFile::encodeName(QDir::currentPath()).toStdString());

    // Exceptions reported through ApplicationEvents go to the status bar; the destructor clears
    // this callback so it can't reach a destroyed window.
    ApplicationEvents::setOnException(
        [this](const QString& message) { ApplicationEvents1Exception(message); });
    // FormCreate runs last, once every handler is wired and the drives are shown, and through
    // Guarded like the other handlers.
    Guarded([this] { FormCreate(); });
}

TFVantrel::~TFVantrel()
{
    ApplicationEvents::setOnException(nullptr);
}

template <typename Handler>
void TFVantrel::connectClick(QPushButton* button, Handler handler)
{
    // Each click calls the member handler through Guarded; the pointer to member is captured by
    // value in both lambdas.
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
    // Timer1 runs only while setClearSystemWaiting(true) holds; each timeout calls the logic's
    // clearSystemWaited.
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    // showDrives refills this list with signals blocked, so refilling it does not reach
    // driveChosen.
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
        [this] { Guarded([this] { DriveComboBox1Change(); }); });
    connect(N1, &QAction::triggered, this, [this] { Guarded([this] { N1Click(); }); });
    connect(English1, &QAction::triggered, this, [this] { Guarded([this] { English1Click(); }); });
    connect(N2, &QAction::triggered, this, [this] { Guarded([this] { N2Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { Guarded([this] { N3Click(); }); });
    // suiCheckListBox1 is made as a ResultListView in buildMiddleBand, which makes this cast hold.
    auto* list = static_cast<ResultListView*>(suiCheckListBox1);
    // The tick items go straight to the view's slots, without Guarded.
    connect(TickAll1, &QAction::triggered, list, &ResultListView::tickAll);
    connect(TickNone1, &QAction::triggered, list, &ResultListView::tickNone);
    connect(InvertTicks1, &QAction::triggered, list, &ResultListView::invertTicks);
    // triggered carries the checkable item's checked state after the click.
    connect(ProtectFolder1, &QAction::triggered, this,
        [this](bool protect) { Guarded([this, protect] { logic_->protectFolder(protect); }); });
    wireClearSystemItems();
    // Return in the mask field acts as the Search button.
    connect(eFileType, &QLineEdit::returnPressed, this, [this] { Guarded([this] { suiButton2Click(); }); });
    connect(eFileType, &QLineEdit::textChanged, this, [this] { logic_->patternsChanged(); });
    connect(cbFileTypeList, &QListWidget::itemChanged, this, [this] { logic_->patternsChanged(); });
    // Escape stops only a running search; at other times it does nothing.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (searching())
            suiButton3Click();
    });
    // Only the shown page is enabled; setupUi leaves page 1 disabled to match the starting index
    // 0.
    connect(suiPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        suiTabSheet1->setEnabled(index == 0);
        suiTabSheet2->setEnabled(index == 1);
    });
    connect(DirectoryListBox1, &DirectoryList::directoryOpened, this,
        [this] { logic_->directoryOpened(DirectoryListBox1->directory()); });
    connect(WebBrowser2, &ProductPage::documentComplete, this,
        [this] { Guarded([this] { WebBrowser2->WebBrowser2DocumentComplete(); }); });
    // A page error is shown in the status bar, as an exception is.
    connect(WebBrowser2, &ProductPage::documentError, this,
        [this](const QString& message) { ApplicationEvents1Exception(message); });
    wireRowItems();
}

void TFVantrel::wireRowItems()
{
    connect(OpenFolder1, &QAction::triggered, this,
        [this] { Guarded([this] { logic_->openContainingFolder(); }); });
    connect(CopyPath1, &QAction::triggered, this, [this] { Guarded([this] { logic_->copyPath(); }); });
    connect(suiCheckListBox1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A valid index from the view has a row of zero or more, so the cast to size_t keeps its
        // value.
        Guarded([this, index] { logic_->rowDoubleClicked(static_cast<std::size_t>(index.row())); });
    });
}

// The trash item, the preview of Clear System and the look for its batch's report.
void TFVantrel::wireClearSystemItems()
{
    connect(MoveToTrash1, &QAction::triggered, this,
        [this](bool on) { Guarded([this, on] { logic_->setMoveToTrash(on); }); });
    connect(PreviewClearSystem1, &QAction::triggered, this,
        [this] { Guarded([this] { logic_->previewClearSystem(); }); });
    // Fires every 250 ms while watchClearSystem(true) holds.
    connect(ClearSystemWatch1, &QTimer::timeout, this,
        [this] { Guarded([this] { logic_->clearSystemWatched(); }); });
}

// The tick items show the keys the result list takes for them. The list handles those
// keys itself; the items' shortcuts only label them (bound to the menu's own focus, which
// a popup never takes), so no key acts twice.
void TFVantrel::showTickKeysInMenu()
{
    const std::initializer_list<std::pair<QAction*, QKeyCombination>> keys{
        {TickAll1, ResultListView::kTickAllKey}, {TickNone1, ResultListView::kTickNoneKey},
        {InvertTicks1, ResultListView::kInvertTicksKey}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
}

// The window as designed where the screen has room for it, frame included, else as large
// as fits.
void TFVantrel::fitIntoScreen()
{
    const QRect design = geometry();
    const QRect room = screen()->availableGeometry();
    // Before the window has a native handle there are no frame margins to read, and the fit uses
    // zero margins.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const app::Box fitted = app::FitWindow({design.x(), design.y(), design.width(), design.height()},
        {room.x(), room.y(), room.width(), room.height()},
        {frame.left(), frame.top(), frame.right(), frame.bottom()});
    setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
}

std::string TFVantrel::driveRoot(int row) const
{
    // The item data holds the raw root bytes stored by showDrives, not the shown text with its
    // label; a row out of range gives an empty string.
    return DriveComboBox1->itemData(row).toByteArray().toStdString();
}

void TFVantrel::N1Click()
{
    // Each language item hands its table base to switchLanguage; the four handlers differ only in
    // that base.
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

void TFVantrel::showStatus(std::string_view text)
{
    StatusBar1->showMessage(FromBytes(text));
}

void TFVantrel::showSummary(std::string_view text)
{
    ListSummary->setText(FromBytes(text));
}

void TFVantrel::showTexts(const app::WindowTexts& texts)
{
    setWindowTitle(FromBytes(texts.caption));
    // frameCaption_ follows the title after each change of language.
    frameCaption_ = windowTitle();
    suiButton1->setText(FromBytes(texts.deleteAll));
    suiButton2->setText(FromBytes(texts.search));
    suiButton3->setText(FromBytes(texts.stop));
    suiButton4->setText(FromBytes(texts.searchAll));
    suiButton5->setText(FromBytes(texts.deleteTicked));
    suiButton6->setText(FromBytes(texts.clearSystem));
    // Index 0 is the directory page and 1 the file-type page, in the order buildMiddleBand adds
    // them.
    suiPageControl1->setTabText(1, FromBytes(texts.fileTypeTab));
    suiPageControl1->setTabText(0, FromBytes(texts.directoryTab));
    TickAll1->setText(FromBytes(texts.tickAll));
    TickNone1->setText(FromBytes(texts.tickNone));
    InvertTicks1->setText(FromBytes(texts.invertTicks));
    ProtectFolder1->setText(FromBytes(texts.protectFolder));
    MoveToTrash1->setText(FromBytes(texts.moveToTrash));
    PreviewClearSystem1->setText(FromBytes(texts.previewClearSystem));
    OpenFolder1->setText(FromBytes(texts.openContainingFolder));
    CopyPath1->setText(FromBytes(texts.copyPath));
    nameControls(texts);
}

// What a screen reader announces for each control.
void TFVantrel::nameControls(const app::WindowTexts& texts)
{
    // Qt on Linux names a drop-down list after its current row; the description carries its name.
    DriveComboBox1->setAccessibleName(FromBytes(texts.driveListName));
    DriveComboBox1->setAccessibleDescription(FromBytes(texts.driveListName));
    eFileType->setAccessibleName(FromBytes(texts.maskFieldName));
    DirectoryListBox1->setAccessibleName(FromBytes(texts.directoryListName));
    cbFileTypeList->setAccessibleName(FromBytes(texts.fileTypeListName));
    suiCheckListBox1->setAccessibleName(FromBytes(texts.resultListName));
    suiPageControl1->setAccessibleName(FromBytes(texts.pageTabsName));
    StatusBar1->setAccessibleName(FromBytes(texts.statusLineName));
    WebBrowser2->setAccessibleName(FromBytes(texts.productPageName));
    // The buttons keep their captions as names; only a description is added.
    suiButton2->setAccessibleDescription(FromBytes(texts.searchDescription));
    suiButton4->setAccessibleDescription(FromBytes(texts.searchAllDescription));
    suiButton3->setAccessibleDescription(FromBytes(texts.stopDescription));
    suiButton5->setAccessibleDescription(FromBytes(texts.deleteDescription));
    suiButton1->setAccessibleDescription(FromBytes(texts.deleteAllDescription));
    suiButton6->setAccessibleDescription(FromBytes(texts.clearSystemDescription));
}

void TFVantrel::enableListCommands(bool enabled)
{
    // Stop and Clear System are not in this set and keep their state.
    for (QPushButton* button : {suiButton2, suiButton4, suiButton5, suiButton1})
        button->setEnabled(enabled);
}

void TFVantrel::setClearSystemWaiting(bool waiting)
{
    // While waiting, Clear System is disabled and Timer1 counts its interval; start on a running
    // timer begins the count again.
    suiButton6->setEnabled(!waiting);
    if (waiting)
        Timer1->start();
    else
        Timer1->stop();
}

void TFVantrel::watchClearSystem(bool watching)
{
    if (watching)
        ClearSystemWatch1->start();
    else
        ClearSystemWatch1->stop();
}

void TFVantrel::showDrives(const std::vector<host::Drive>& drives, int selected)
{
    // clear and setCurrentIndex would otherwise emit currentIndexChanged and call driveChosen in
    // the middle of the refill; signals return when quiet leaves scope.
    const QSignalBlocker quiet(DriveComboBox1);
    DriveComboBox1->clear();
    for (const auto& drive : drives)
        DriveComboBox1->addItem(FromBytes(drive.root) + QStringLiteral("  ") + FromBytes(drive.label),
            QByteArray::fromStdString(drive.root));
    // A selected of -1 leaves the list with no current row.
    DriveComboBox1->setCurrentIndex(selected);
}

int TFVantrel::currentDrive() const
{
    return DriveComboBox1->currentIndex();
}

std::string TFVantrel::directory() const
{
    return DirectoryListBox1->directory();
}

void TFVantrel::showDirectory(const std::string& path)
{
    DirectoryListBox1->openDirectory(path);
}

void TFVantrel::showProtectedFolders()
{
    DirectoryListBox1->markProtected();
}

std::string TFVantrel::maskText() const
{
    // toStdString gives the field's text as UTF-8 bytes.
    return eFileType->text().toStdString();
}

std::vector<bool> TFVantrel::typeTicks() const
{
    // One entry per row, in the row order of kJunkTypes set up in buildMiddleBand.
    std::vector<bool> ticks;
    ticks.reserve(cbFileTypeList->count());
    for (int row = 0; row < cbFileTypeList->count(); ++row)
        ticks.push_back(cbFileTypeList->item(row)->checkState() == Qt::Checked);
    return ticks;
}

void TFVantrel::showTypeTicks(const std::vector<bool>& ticks)
{
    // ticks must hold at least one entry per row; each changed check state emits itemChanged,
    // which calls patternsChanged.
    for (int row = 0; row < cbFileTypeList->count(); ++row)
        cbFileTypeList->item(row)->setCheckState(
            ticks[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked);
}

std::vector<std::string> TFVantrel::batchLines() const
{
    std::vector<std::string> lines;
    // Empty lines are kept, and an empty text gives one empty line.
    for (const QString& line : MBat->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

void TFVantrel::showProductPage(const std::string& address)
{
    WebBrowser2->navigate(FromBytes(address));
}

void TFVantrel::showPageLanguage(const std::string& address)
{
    WebBrowser2->followLanguage(FromBytes(address));
}

void TFVantrel::useInterfaceFont(const std::string& family)
{
    QFont windowFont = font();
    // An empty family keeps the window's current family; the size becomes 9 points either way.
    if (!family.empty())
        windowFont.setFamily(FromBytes(family));
    windowFont.setPointSize(9);
    setFont(windowFont);
    // Only these kinds take the interface font; the others keep their own.
    for (QWidget* control : std::initializer_list<QWidget*>{suiButton1, suiButton2, suiButton3, suiButton4,
             suiButton5, suiButton6, suiButton7, cbFileTypeList, suiCheckListBox1, suiCheckListBox2,
             DirectoryListBox1, suiTabSheet1, suiTabSheet2, suiForm1})
        control->setFont(windowFont);
    // The tab bar gets the font itself, as suiPageControl1 is not in the list above.
    suiPageControl1->tabBar()->setFont(windowFont);
}

void TFVantrel::focusResultList()
{
    suiCheckListBox1->setFocus(Qt::OtherFocusReason);
}

void TFVantrel::markLanguage(app::LanguageItem item)
{
    // The order must match the values of app::LanguageItem: the item's value picks the one item to
    // check, and a value out of range checks none.
    const QList<QAction*> items{N1, English1, N2, N3};
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == static_cast<qsizetype>(item));
}

bool TFVantrel::openFolder(const std::string& folder)
{
    // The result is whether QDesktopServices could open the folder's address.
    return QDesktopServices::openUrl(FileUrl(folder));
}

// The text is the path as the row shows it; the file's address keeps its exact bytes,
// so a file manager pasting it reaches the very file even when its name is not UTF-8.
void TFVantrel::copyPath(const std::string& path)
{
    auto* copied = new QMimeData; // the clipboard takes it over
    copied->setText(FromBytes(path));
    copied->setUrls({FileUrl(path)});
    QGuiApplication::clipboard()->setMimeData(copied);
}

std::unique_ptr<app::EventPoints> TFVantrel::eventPoints(std::function<void()> bringUpToDate)
{
    // Each call makes a new EventPump holding the callback; the caller owns it.
    return std::make_unique<EventPump>(std::move(bringUpToDate));
}

void TFVantrel::contextMenuEvent(QContextMenuEvent* event)
{
    // The tick items belong to the result list and the protect item to a row of the
    // directory list; elsewhere only the languages show.
    const QWidget* under = childAt(event->pos());
    // Children of the list, such as its viewport, count as the list itself.
    const bool onList = under && (under == suiCheckListBox1 || suiCheckListBox1->isAncestorOf(under));
    // folderAt takes viewport coordinates, so the global position is mapped; elsewhere folder
    // stays empty.
    const std::string folder = under && DirectoryListBox1->isAncestorOf(under)
        ? DirectoryListBox1->folderAt(DirectoryListBox1->viewport()->mapFromGlobal(event->globalPos()))
        : std::string();
    const app::PopupItems items = logic_->popupOpened(onList, folder);
    // The menu is reused, so the optional items are taken out first and each opening starts with
    // the preview item and the languages.
    for (QAction* action : {TickAll1, TickNone1, InvertTicks1, ProtectFolder1, TickSeparator1, MoveToTrash1})
        PopupMenu1->removeAction(action);
    if (items.tickCommands) {
        MoveToTrash1->setChecked(items.moveToTrash);
        // Inserted before the preview item so they sit above it and the languages.
        PopupMenu1->insertActions(
            PreviewClearSystem1, {TickAll1, TickNone1, InvertTicks1, MoveToTrash1, TickSeparator1});
    }
    if (items.protectFolder) {
        ProtectFolder1->setChecked(items.folderProtected);
        // insertActions first removes an action already in the menu, so with both groups
        // TickSeparator1 moves below the protect item and shows once.
        PopupMenu1->insertActions(PreviewClearSystem1, {ProtectFolder1, TickSeparator1});
    }
    // The row items appear only with the tick commands; nullptr removes them.
    showRowItems(items.tickCommands ? event : nullptr);
    // popup does not wait for a choice; accept keeps the event from reaching the parent.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

// On its first showing the window's frame is known: the window fits the screen with it.
void TFVantrel::showEvent(QShowEvent* event)
{
    // The flag limits the fit to the first showing, so later showings keep the size the user set.
    if (!fittedIntoScreen_) {
        fittedIntoScreen_ = true;
        fitIntoScreen();
    }
    QMainWindow::showEvent(event);
}

// On the result list the row items come first; they act on the row under the pointer,
// or the current row when the pointer is over none (or the keyboard opened the menu).
void TFVantrel::showRowItems(QContextMenuEvent* event)
{
    for (QAction* action : {OpenFolder1, CopyPath1, RowSeparator1})
        PopupMenu1->removeAction(action);
    if (!event)
        return;
    QModelIndex row;
    // A menu opened by the keyboard has no pointer position, so the current row is used.
    if (event->reason() != QContextMenuEvent::Keyboard)
        row = suiCheckListBox1->indexAt(suiCheckListBox1->viewport()->mapFromGlobal(event->globalPos()));
    if (!row.isValid())
        row = suiCheckListBox1->currentIndex();
    // The logic gets nullopt when there is no row, and its answer enables both row items.
    const bool acts = logic_->rowMenuOpened(
        row.isValid() ? std::optional<std::size_t>(static_cast<std::size_t>(row.row())) : std::nullopt);
    OpenFolder1->setEnabled(acts);
    CopyPath1->setEnabled(acts);
    const QList<QAction*> current = PopupMenu1->actions();
    // The row items go to the top of the menu; in an empty menu nullptr makes insertActions
    // append.
    PopupMenu1->insertActions(
        current.isEmpty() ? nullptr : current.front(), {OpenFolder1, CopyPath1, RowSeparator1});
}

void TFVantrel::closeEvent(QCloseEvent* event)
{
    // The logic hears of the close before the base class handles the event.
    logic_->closing();
    QMainWindow::closeEvent(event);
}
