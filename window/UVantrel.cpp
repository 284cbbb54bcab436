// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/UVantrel.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "cleanup/delete_pass.h"
#include "cleanup/system_batch.h"
#include "host/host.h"
#include "host/path.h"
#include "integration/desktop_shortcut.h"
#include "integration/product_page.h"
#include "locale/language.h"
#include "search/junk_search.h"
#include "search/junk_types.h"
#include "window/application_events.h"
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

QString FromBytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QFont DesignFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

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
    setObjectName(QStringLiteral("FVantrel"));
    setWindowTitle(QStringLiteral("Vantrel 2.5"));
    frameCaption_ = windowTitle();
    setFont(DesignFont());
    setMinimumSize(130, 50);
    setGeometry(188, 115, 1043, 500);

    suiForm1 = new QWidget(this);
    suiForm1->setObjectName(QStringLiteral("suiForm1"));
    setCentralWidget(suiForm1);
    auto* column = new QVBoxLayout(suiForm1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildCommandRow();
    column->addWidget(suiImagePanel1);
    buildMiddleBand();
    column->addWidget(Splitter1, 1);
    buildBottom();
    column->addWidget(suiImagePanel2);
    buildHidden();
    patterns_ = std::make_unique<WindowPatterns>(*eFileType, *cbFileTypeList);
    wireHandlers();
    chainTabOrder();
    fillDrives();

    ApplicationEvents::setOnException(
        [this](const QString& message) { ApplicationEvents1Exception(message); });
    Guarded([this] { FormCreate(); });
}

TFVantrel::~TFVantrel()
{
    ApplicationEvents::setOnException(nullptr);
}

void TFVantrel::buildCommandRow()
{
    suiImagePanel1 = new QFrame(suiForm1);
    suiImagePanel1->setObjectName(QStringLiteral("suiImagePanel1"));
    suiImagePanel1->setFixedHeight(52);

    DriveComboBox1 = new QComboBox(suiImagePanel1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(8, 17, 145, 19);
    DriveComboBox1->setFont(DesignFont());

    eFileType = new QLineEdit(QStringLiteral("*.tmp,*.~*"), suiImagePanel1);
    eFileType->setObjectName(QStringLiteral("eFileType"));
    eFileType->setGeometry(160, 16, 113, 21);
    eFileType->setFont(DesignFont());

    auto button = [this](const char* name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, suiImagePanel1);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 13, width, 27);
        return b;
    };
    suiButton2 = button("suiButton2", QStringLiteral("搜索"), 279, 68);
    suiButton4 = button("suiButton4", QStringLiteral("全盘搜索"), 351, 68);
    suiButton3 = button("suiButton3", QStringLiteral("停止"), 423, 68);
    suiButton5 = button("suiButton5", QStringLiteral("删除"), 495, 65);
    suiButton1 = button("suiButton1", QStringLiteral("全部清除"), 567, 70);
    suiButton6 = button("suiButton6", QStringLiteral("清除系统垃圾"), 640, 97);
    suiButton7 = button("suiButton7", QStringLiteral("批量换名"), 741, 68);
    suiButton7->hide();

    asp = new QLineEdit(QStringLiteral("htm"), suiImagePanel1);
    asp->setObjectName(QStringLiteral("asp"));
    asp->setGeometry(813, 16, 40, 21);
    asp->setFont(DesignFont());
    asp->hide();
    htm = new QLineEdit(suiImagePanel1);
    htm->setObjectName(QStringLiteral("htm"));
    htm->setGeometry(857, 16, 40, 21);
    htm->setFont(DesignFont());
    htm->hide();
}

void TFVantrel::buildMiddleBand()
{
    Splitter1 = new QSplitter(Qt::Horizontal, suiForm1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(3);

    suiPageControl1 = new QTabWidget(Splitter1);
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    suiPageControl1->setMinimumWidth(60);

    suiTabSheet1 = new QWidget;
    suiTabSheet1->setObjectName(QStringLiteral("suiTabSheet1"));
    DirectoryListBox1 = new DirectoryList(host_, suiTabSheet1);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    auto* sheet1 = new QVBoxLayout(suiTabSheet1);
    sheet1->setContentsMargins(0, 0, 0, 0);
    sheet1->addWidget(DirectoryListBox1);

    suiTabSheet2 = new QWidget;
    suiTabSheet2->setObjectName(QStringLiteral("suiTabSheet2"));
    cbFileTypeList = new QListWidget(suiTabSheet2);
    cbFileTypeList->setObjectName(QStringLiteral("cbFileTypeList"));
    for (const auto pattern : search::kJunkTypes) {
        auto* item = new QListWidgetItem(FromBytes(pattern), cbFileTypeList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* sheet2 = new QVBoxLayout(suiTabSheet2);
    sheet2->setContentsMargins(0, 0, 0, 0);
    sheet2->addWidget(cbFileTypeList);

    suiPageControl1->addTab(suiTabSheet1, QStringLiteral("目录"));
    suiPageControl1->addTab(suiTabSheet2, QStringLiteral("垃圾文件类型"));
    suiPageControl1->setCurrentIndex(0);
    suiTabSheet2->setEnabled(false);

    results_ = new ResultListModel(this);
    results_->append({}, {}); // the design's one empty entry
    results_->flush();
    suiCheckListBox1 = new ResultListView(Splitter1);
    suiCheckListBox1->setObjectName(QStringLiteral("suiCheckListBox1"));
    suiCheckListBox1->setModel(results_);
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(12);
    suiCheckListBox1->setFont(listFont);

    suiScrollBar1 = new QScrollBar(Qt::Vertical, suiCheckListBox1);
    suiScrollBar1->setObjectName(QStringLiteral("suiScrollBar1"));
    suiScrollBar1->setEnabled(false);
    suiScrollBar1->hide();

    Splitter1->addWidget(suiPageControl1);
    Splitter1->addWidget(suiCheckListBox1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({281, 1043 - 281});
}

void TFVantrel::buildBottom()
{
    suiImagePanel2 = new QFrame(suiForm1);
    suiImagePanel2->setObjectName(QStringLiteral("suiImagePanel2"));
    suiImagePanel2->setFixedHeight(70);
    WebBrowser2 = new ProductPage(suiImagePanel2);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    auto* strip = new QHBoxLayout(suiImagePanel2);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(WebBrowser2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFont(DesignFont());
    setStatusBar(StatusBar1);
    ListSummary = new QLabel(StatusBar1);
    ListSummary->setObjectName(QStringLiteral("ListSummary"));
    StatusBar1->addPermanentWidget(ListSummary);
}

void TFVantrel::buildHidden()
{
    MBat = new QPlainTextEdit(suiImagePanel1);
    MBat->setObjectName(QStringLiteral("MBat"));
    MBat->setFont(DesignFont());
    QStringList lines;
    for (const auto& line : cleanup::kBatchLines)
        lines << FromBytes(line);
    MBat->setPlainText(lines.join(QLatin1Char('\n')));
    MBat->hide();

    keepList_ = new ResultListModel(this);
    suiCheckListBox2 = new QListView(suiForm1);
    suiCheckListBox2->setObjectName(QStringLiteral("suiCheckListBox2"));
    suiCheckListBox2->setModel(keepList_);
    suiCheckListBox2->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(120000);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("中文"));
    N1->setObjectName(QStringLiteral("N1"));
    English1 = PopupMenu1->addAction(QStringLiteral("English"));
    English1->setObjectName(QStringLiteral("English1"));
    N2 = PopupMenu1->addAction(QStringLiteral("繁體"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = PopupMenu1->addAction(QStringLiteral("日本語"));
    N3->setObjectName(QStringLiteral("N3"));
    auto tickAction = [this](const char* name, const QString& caption) {
        auto* action = new QAction(caption, PopupMenu1);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    TickAll1 = tickAction("TickAll1", QStringLiteral("全选"));
    TickNone1 = tickAction("TickNone1", QStringLiteral("全不选"));
    InvertTicks1 = tickAction("InvertTicks1", QStringLiteral("反选"));
    TickSeparator1 = new QAction(PopupMenu1);
    TickSeparator1->setSeparator(true);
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

// Tab walks the command row left to right, then the left column, then the result list.
void TFVantrel::chainTabOrder()
{
    const std::initializer_list<QWidget*> order{DriveComboBox1, eFileType, suiButton2, suiButton4, suiButton3,
        suiButton5, suiButton1, suiButton6, suiPageControl1->tabBar(), DirectoryListBox1, cbFileTypeList,
        suiCheckListBox1};
    for (auto it = order.begin(); std::next(it) != order.end(); ++it)
        setTabOrder(*it, *std::next(it));
    // The tab bar takes the focus for the page control; the control itself is no second stop
    // (setting its policy passes to the tab bar, which gets its own back).
    suiPageControl1->setFocusPolicy(Qt::NoFocus);
    suiPageControl1->tabBar()->setFocusPolicy(Qt::TabFocus);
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
    suffix += lang::Text(host_, 1);
    integration::CreateDesktopShortcut(host_, host_.modulePath(), suffix);
    WebBrowser2->navigate(FromBytes(lang::Text(host_, 13)));
    setDefaultTicks();
    adoptInterfaceFont();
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
    setWindowTitle(text(1) + text(2));
    frameCaption_ = windowTitle();
    suiButton1->setText(text(9));
    suiButton2->setText(text(5));
    suiButton3->setText(text(7));
    suiButton4->setText(text(6));
    suiButton5->setText(text(8));
    suiButton6->setText(text(10));
    suiPageControl1->setTabText(1, text(4));
    suiPageControl1->setTabText(0, text(3));
    TickAll1->setText(text(lang::text::TickAll));
    TickNone1->setText(text(lang::text::TickNone));
    InvertTicks1->setText(text(lang::text::InvertTicks));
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
    for (const auto& entry : results_->snapshot()) {
        entries.push_back({entry.path, entry.foundIn, entry.ticked, entry.size});
        toDelete += !tickedOnly || entry.ticked ? 1 : 0;
    }

    {
        WindowDeletePass pass(
            *keepList_, toDelete, [this](std::string_view text) { StatusBar1->showMessage(FromBytes(text)); },
            [this](const WindowDeletePass::Progress& p) {
                ListSummary->setText(p.ended ? DeletedSummary(host_, p.removed, p.tried - p.removed, p.freed)
                                             : DeletingSummary(host_, p.tried, p.toDelete));
            });
        cleanup::RunDeletePass(host_, entries, tickedOnly, pass);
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

void TFVantrel::N1Click()
{
    lang::LanguageBase = 10000;
    ApplyLanguage();
}

void TFVantrel::English1Click()
{
    lang::LanguageBase = 20000;
    ApplyLanguage();
}

void TFVantrel::N2Click()
{
    lang::LanguageBase = 30000;
    ApplyLanguage();
}

void TFVantrel::N3Click()
{
    lang::LanguageBase = 40000;
    ApplyLanguage();
}

void TFVantrel::ApplicationEvents1Exception(const QString& message)
{
    StatusBar1->showMessage(message);
}

void TFVantrel::contextMenuEvent(QContextMenuEvent* event)
{
    // The tick items belong to the result list; elsewhere only the languages show.
    const QWidget* under = childAt(event->pos());
    const bool onList = under && (under == suiCheckListBox1 || suiCheckListBox1->isAncestorOf(under));
    for (QAction* action : {TickAll1, TickNone1, InvertTicks1, TickSeparator1})
        PopupMenu1->removeAction(action);
    if (onList)
        PopupMenu1->insertActions(N1, {TickAll1, TickNone1, InvertTicks1, TickSeparator1});
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TFVantrel::closeEvent(QCloseEvent* event)
{
    // A search still running would otherwise walk on after the window is gone.
    search::StopRequested = true;
    QMainWindow::closeEvent(event);
}
