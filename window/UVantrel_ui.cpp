// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the main window's controls: geometry, captions in the design's language, tab order.
#include "window/UVantrel_ui.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "cleanup/system_batch.h"
#include "integration/product_page.h"
#include "search/junk_types.h"
#include "window/byte_text.h"
#include "window/command_row.h"
#include "window/directory_list.h"
#include "window/result_list_model.h"
#include "window/result_list_view.h"

namespace {

QFont DesignFont()
{
    // The design font at a fixed 11 pixels; controls given it explicitly keep it when
    // useInterfaceFont changes the window font.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

} // namespace

namespace Ui {

void TFVantrel::setupUi(
    QMainWindow* FVantrel, host::Host& host, ResultListModel* results, ResultListModel* keepList)
{
    FVantrel->setObjectName(QStringLiteral("FVantrel"));
    // A design caption only; showTexts replaces it.
    FVantrel->setWindowTitle(QStringLiteral("Vantrel 2.5"));
    FVantrel->setFont(DesignFont());
    FVantrel->setMinimumSize(130, 50);
    // The design geometry; fitIntoScreen trims it to the screen on the first showing.
    FVantrel->setGeometry(188, 115, 1043, 500);

    suiForm1 = new QWidget(FVantrel);
    suiForm1->setObjectName(QStringLiteral("suiForm1"));
    FVantrel->setCentralWidget(suiForm1);
    auto* column = new QVBoxLayout(suiForm1);
    // No margins or spacing, so the three bands touch.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The command row is built first: buildHidden parents MBat to it, and chainTabOrder needs
    // every control, so it comes last.
    buildCommandRow();
    column->addWidget(suiImagePanel1);
    buildMiddleBand(host, results);
    // Stretch 1 gives the middle band all the vertical room the other bands leave.
    column->addWidget(Splitter1, 1);
    buildBottom(FVantrel);
    column->addWidget(suiImagePanel2);
    buildHidden(FVantrel, keepList);
    chainTabOrder();
}

void TFVantrel::buildCommandRow()
{
    // The row keeps these places while it is wide enough, and wraps its controls when not.
    auto* row = new CommandRow(52, suiForm1);
    suiImagePanel1 = row;
    suiImagePanel1->setObjectName(QStringLiteral("suiImagePanel1"));

    DriveComboBox1 = new QComboBox(suiImagePanel1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // place records each control's design rectangle in the row.
    row->place(DriveComboBox1, QRect(8, 17, 145, 19));
    DriveComboBox1->setFont(DesignFont());

    eFileType = new QLineEdit(FromBytes(search::kDefaultMasks), suiImagePanel1);
    eFileType->setObjectName(QStringLiteral("eFileType"));
    row->place(eFileType, QRect(160, 16, 113, 21));
    eFileType->setFont(DesignFont());

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, suiImagePanel1);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Design-language captions; showTexts replaces them with the current language's texts.
    suiButton2 = button("suiButton2", QStringLiteral("搜索"));
    suiButton4 = button("suiButton4", QStringLiteral("全盘搜索"));
    suiButton3 = button("suiButton3", QStringLiteral("停止"));
    suiButton5 = button("suiButton5", QStringLiteral("删除"));
    suiButton1 = button("suiButton1", QStringLiteral("全部清除"));
    suiButton6 = button("suiButton6", QStringLiteral("清除系统垃圾"));
    const std::initializer_list<std::pair<QPushButton*, QRect>> places{{suiButton2, {279, 13, 68, 27}},
        {suiButton4, {351, 13, 68, 27}}, {suiButton3, {423, 13, 68, 27}}, {suiButton5, {495, 13, 65, 27}},
        {suiButton1, {567, 13, 70, 27}}, {suiButton6, {640, 13, 97, 27}}};
    for (const auto& [b, place] : places)
        row->place(b, place);
    // suiButton7 is not placed in the row: it gets a fixed geometry and stays hidden.
    suiButton7 = button("suiButton7", QStringLiteral("批量换名"));
    suiButton7->setGeometry(741, 13, 68, 27);
    suiButton7->hide();

    // asp and htm keep fixed places in the command row and stay hidden.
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

void TFVantrel::buildMiddleBand(host::Host& host, ResultListModel* results)
{
    Splitter1 = new QSplitter(Qt::Horizontal, suiForm1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither side can be dragged shut; the page control keeps at least 60 pixels.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(3);

    suiPageControl1 = new QTabWidget(Splitter1);
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    suiPageControl1->setMinimumWidth(60);

    // The sheets start with no parent; addTab takes them into the tab widget.
    suiTabSheet1 = new QWidget;
    suiTabSheet1->setObjectName(QStringLiteral("suiTabSheet1"));
    DirectoryListBox1 = new DirectoryList(host, suiTabSheet1);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    auto* sheet1 = new QVBoxLayout(suiTabSheet1);
    sheet1->setContentsMargins(0, 0, 0, 0);
    sheet1->addWidget(DirectoryListBox1);

    suiTabSheet2 = new QWidget;
    suiTabSheet2->setObjectName(QStringLiteral("suiTabSheet2"));
    cbFileTypeList = new QListWidget(suiTabSheet2);
    cbFileTypeList->setObjectName(QStringLiteral("cbFileTypeList"));
    // One checkable row per junk type, all unticked, in the order of kJunkTypes, which typeTicks
    // and showTypeTicks index by.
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
    // Only page 0 starts enabled, matching the currentChanged handler in the window.
    suiTabSheet2->setEnabled(false);

    suiCheckListBox1 = new ResultListView(Splitter1);
    suiCheckListBox1->setObjectName(QStringLiteral("suiCheckListBox1"));
    suiCheckListBox1->setModel(results);
    // The result list gets its own font; useInterfaceFont later sets it to the interface font.
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(12);
    suiCheckListBox1->setFont(listFont);

    // A child of the result list, kept disabled and hidden.
    suiScrollBar1 = new QScrollBar(Qt::Vertical, suiCheckListBox1);
    suiScrollBar1->setObjectName(QStringLiteral("suiScrollBar1"));
    suiScrollBar1->setEnabled(false);
    suiScrollBar1->hide();

    Splitter1->addWidget(suiPageControl1);
    Splitter1->addWidget(suiCheckListBox1);
    // The page control keeps its width as the window grows; the result list takes the extra.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // 281 pixels go to the left column and the rest of the 1043-pixel design width, 762, to the
    // result list.
    Splitter1->setSizes({281, 1043 - 281});
}

void TFVantrel::buildBottom(QMainWindow* FVantrel)
{
    suiImagePanel2 = new QFrame(suiForm1);
    suiImagePanel2->setObjectName(QStringLiteral("suiImagePanel2"));
    // The product page strip stays 70 pixels high at any window height.
    suiImagePanel2->setFixedHeight(70);
    WebBrowser2 = new ProductPage(suiImagePanel2);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    auto* strip = new QHBoxLayout(suiImagePanel2);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(WebBrowser2);

    StatusBar1 = new QStatusBar(FVantrel);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFont(DesignFont());
    FVantrel->setStatusBar(StatusBar1);
    ListSummary = new QLabel(StatusBar1);
    ListSummary->setObjectName(QStringLiteral("ListSummary"));
    // A permanent widget sits at the right and is not covered by showMessage's temporary messages.
    StatusBar1->addPermanentWidget(ListSummary);
}

void TFVantrel::buildHidden(QMainWindow* FVantrel, ResultListModel* keepList)
{
    // MBat holds the batch lines joined by '\n', and batchLines splits them back: N lines go in
    // and N come out while no line holds a '\n'.
    MBat = new QPlainTextEdit(suiImagePanel1);
    MBat->setObjectName(QStringLiteral("MBat"));
    MBat->setFont(DesignFont());
    QStringList lines;
    for (const auto& line : cleanup::kBatchLines)
        lines << FromBytes(line);
    MBat->setPlainText(lines.join(QLatin1Char('\n')));
    MBat->hide();

    suiCheckListBox2 = new QListView(suiForm1);
    suiCheckListBox2->setObjectName(QStringLiteral("suiCheckListBox2"));
    suiCheckListBox2->setModel(keepList);
    suiCheckListBox2->hide();

    Timer1 = new QTimer(FVantrel);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 120000 ms is two minutes between timeouts while Clear System waits.
    Timer1->setInterval(120000);

    PopupMenu1 = new QMenu(FVantrel);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The four languages come in the order N1, English1, N2, N3, which markLanguage's list
    // repeats.
    N1 = PopupMenu1->addAction(QStringLiteral("中文"));
    N1->setObjectName(QStringLiteral("N1"));
    English1 = PopupMenu1->addAction(QStringLiteral("English"));
    English1->setObjectName(QStringLiteral("English1"));
    N2 = PopupMenu1->addAction(QStringLiteral("繁體"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = PopupMenu1->addAction(QStringLiteral("日本語"));
    N3->setObjectName(QStringLiteral("N3"));
    auto tickAction = [this](const char* name, const QString& caption) {
        // These actions belong to the menu but are not added to it; contextMenuEvent and
        // showRowItems insert them on each opening.
        auto* action = new QAction(caption, PopupMenu1);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    TickAll1 = tickAction("TickAll1", QStringLiteral("全选"));
    TickNone1 = tickAction("TickNone1", QStringLiteral("全不选"));
    InvertTicks1 = tickAction("InvertTicks1", QStringLiteral("反选"));
    TickSeparator1 = new QAction(PopupMenu1);
    TickSeparator1->setSeparator(true);
    ProtectFolder1 = tickAction("ProtectFolder1", QStringLiteral("保护此文件夹"));
    ProtectFolder1->setCheckable(true);
    MoveToTrash1 = tickAction("MoveToTrash1", QStringLiteral("移到回收站而不删除"));
    MoveToTrash1->setCheckable(true);
    PreviewClearSystem1 = tickAction("PreviewClearSystem1", QStringLiteral("预览清除系统垃圾"));
    PreviewSeparator1 = new QAction(PopupMenu1);
    PreviewSeparator1->setSeparator(true);
    // The preview item and its separator stay above the languages at every opening.
    PopupMenu1->insertActions(N1, {PreviewClearSystem1, PreviewSeparator1});

    ClearSystemWatch1 = new QTimer(FVantrel);
    ClearSystemWatch1->setObjectName(QStringLiteral("ClearSystemWatch1"));
    ClearSystemWatch1->setInterval(250); // a report is a few lines: reading it costs next to nothing
    OpenFolder1 = tickAction("OpenFolder1", QStringLiteral("打开文件所在的位置"));
    CopyPath1 = tickAction("CopyPath1", QStringLiteral("复制路径"));
    RowSeparator1 = new QAction(PopupMenu1);
    RowSeparator1->setSeparator(true);
    // A QActionGroup is exclusive by default, so only one language stays checked.
    Languages1 = new QActionGroup(PopupMenu1);
    Languages1->setObjectName(QStringLiteral("Languages1"));
    for (QAction* language : {N1, English1, N2, N3}) {
        language->setCheckable(true);
        Languages1->addAction(language);
    }
}

// Tab walks the command row left to right, then the left column, then the result list.
void TFVantrel::chainTabOrder()
{
    const std::initializer_list<QWidget*> order{DriveComboBox1, eFileType, suiButton2, suiButton4, suiButton3,
        suiButton5, suiButton1, suiButton6, suiPageControl1->tabBar(), DirectoryListBox1, cbFileTypeList,
        suiCheckListBox1};
    // Links each control to the next; the loop stops at the last one, the result list.
    for (auto it = order.begin(); std::next(it) != order.end(); ++it)
        QWidget::setTabOrder(*it, *std::next(it));
    // The tab bar takes the focus for the page control; the control itself is no second stop.
    // Nor does it stand for the tab bar where it sits in the chain, after the result list, as
    // its focus proxy would: Tab from the list would go back to the tab bar, never round to
    // the drive list.
    suiPageControl1->setFocusProxy(nullptr);
    suiPageControl1->setFocusPolicy(Qt::NoFocus);
    // TabFocus lets the tab bar take focus from Tab but not from a click.
    suiPageControl1->tabBar()->setFocusPolicy(Qt::TabFocus);
}

} // namespace Ui
