// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven offscreen: start state, drives and directories, Search,
// Search All, Stop, nesting, errors in the status line, and the result rows' items.
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <set>

#include "app/list_summary.h"
#include "search/junk_search.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/temp_tree.h"
#include "window/UVantrel.h"
#include "window/directory_list.h"
#include "window/event_pump.h"
#include "window/result_list_model.h"
#include "window/tests/show_active.h"
#include "window/tests/test_host.h"
#include "window/tests/window_test_main.h"

using testsupport::TempTree;

namespace {

std::vector<std::string> Listed(const TFVantrel& window)
{
    std::vector<std::string> out;
    for (std::size_t row = 0; row < window.results()->size(); ++row)
        out.emplace_back(window.results()->path(row));
    return out;
}

std::vector<std::string> ScanLines(const std::vector<std::string>& args)
{
    std::vector<std::string> command{VANTREL_SCAN, "-0"};
    command.insert(command.end(), args.begin(), args.end());
    const auto result = testsupport::RunProgram(command);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = result.out.find('\0', start)) != std::string::npos; start = end + 1)
        lines.push_back(result.out.substr(start, end - start));
    return lines;
}

// True when every pixel has the same colour.
bool Blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

std::uint64_t SizeOnDisk(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The bytes of the listed files on disk, each file counted once however often it is listed.
std::uint64_t DistinctBytesOnDisk(const std::vector<std::string>& listed)
{
    std::uint64_t bytes = 0;
    for (const auto& path : std::set<std::string>(listed.begin(), listed.end()))
        bytes += SizeOnDisk(path);
    return bytes;
}

// Every row of the result list carries its own file's size on disk.
void CompareRowSizesWithDisk(const TFVantrel& window)
{
    const auto listed = Listed(window);
    for (std::size_t row = 0; row < listed.size(); ++row)
        QCOMPARE(
            window.results()->index(static_cast<int>(row)).data(ResultListModel::kSizeRole).toULongLong(),
            SizeOnDisk(listed[row]));
}

std::vector<bool> Ticks(const TFVantrel& window)
{
    std::vector<bool> out;
    for (std::size_t row = 0; row < window.results()->size(); ++row)
        out.push_back(window.results()->isTicked(row));
    return out;
}

bool AnyDialogShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QDialog*>(widget))
            return true;
    }
    return false;
}

// Catches the addresses the window asks the desktop to open, in place of a file manager.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    UrlCatcher(const UrlCatcher&) = delete;
    UrlCatcher& operator=(const UrlCatcher&) = delete;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The file address of `path` with its exact bytes.
QByteArray EncodedFileUrl(const std::string& path)
{
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
}

// Opens the window's context menu over `row` of the result list, by the mouse or by the
// keyboard (which names no row: the current one counts).
void OpenMenuOnRow(TFVantrel& window, int row, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
{
    QWidget* viewport = window.suiCheckListBox1->viewport();
    const QPoint at = window.suiCheckListBox1->visualRect(window.results()->index(row)).center();
    QContextMenuEvent event(reason, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

// What a double-click delivers: a click, then the second press as a double-click, and its release.
void DoubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The middle of the tick box of `row`, where a click flips its tick.
QPoint TickBoxOf(QListView* view, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(view->model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

// Twenty junk files and one in a subfolder: a search that is stopped at its first
// event point lists some of the twenty and never reaches the subfolder.
void FillForAStop(const TempTree& tree)
{
    for (int i = 0; i < 20; ++i)
        tree.file("f" + std::to_string(i) + ".tmp");
    tree.file("sub/late.tmp");
}

// Reaches a menu's protected item option through a pointer to the member.
struct MenuProbe : QMenu
{
    static constexpr auto kInitStyleOption = &MenuProbe::initStyleOption;
};

// The text a menu draws for `action`: its caption, then a tab and the shortcut it shows.
QString MenuItemText(QMenu& menu, QAction* action)
{
    QStyleOptionMenuItem option;
    (menu.*MenuProbe::kInitStyleOption)(&option, action);
    return option.text;
}

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT
public:
    explicit WindowTest(TestEnvironment& environment)
        : environment_(environment)
    {
    }

private slots:
    void init()
    {
        EventPump::setIntervalMs(0);
        stop_.emplace();
        QFile::remove(environment_.hive());
    }

    void cleanup() { stop_.reset(); }

    void startState()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel2.4"));
        QCOMPARE(window.suiButton2->text(), QStringLiteral("Search"));
        QCOMPARE(window.eFileType->text(), QStringLiteral("*.tmp,*.~*"));
        QCOMPARE(window.results()->size(), 1u);
        QCOMPARE(window.results()->path(0), std::string_view());
        QCOMPARE(window.suiCheckListBox1->model()->rowCount(), 1);
        QCOMPARE(window.StatusBar1->currentMessage(), QString());
        QCOMPARE(window.cbFileTypeList->count(), 27);
        for (int row = 0; row < 27; ++row)
            QCOMPARE(window.cbFileTypeList->item(row)->checkState() == Qt::Checked, row != 0 && row != 3);
        QVERIFY(!window.Timer1->isActive());
        QCOMPARE(window.Timer1->interval(), 120000);
        QVERIFY(
            window.MBat->isHidden() && window.suiCheckListBox2->isHidden() && window.suiButton7->isHidden());
        QVERIFY(window.asp->isHidden() && window.htm->isHidden() && window.suiScrollBar1->isHidden());
        QCOMPARE(window.suiButton6->geometry(), QRect(640, 13, 97, 27));
        QCOMPARE(window.suiImagePanel2->height(), 70);
        QCOMPARE(window.minimumSize(), QSize(130, 50));
        QCOMPARE(window.DriveComboBox1->itemData(0).toByteArray(), QByteArray("/"));
    }

    void driveChangeMovesTheDirectoryListWithoutSearching()
    {
        TempTree tree;
        tree.dir("c/sub");
        tree.dir("d/other");
        TestHost host;
        host.testDrives = {{tree.path("c"), "C"}, {tree.path("d"), "D"}};
        TFVantrel window(host);
        const auto before = Listed(window);

        window.DriveComboBox1->setCurrentIndex(1);

        QCOMPARE(window.DirectoryListBox1->directory(), tree.path("d"));
        QVERIFY(!window.DirectoryListBox1->findItems(QStringLiteral("other"), Qt::MatchEndsWith).isEmpty());
        QCOMPARE(Listed(window), before);
        QCOMPARE(window.StatusBar1->currentMessage(), QString());
    }

    void searchListsExactlyWhatTheScannerLists()
    {
        TempTree tree;
        for (const char* name : {"a.tmp", "b.~x", "c.log", "Thumbs.db", "s/d.TMP", "s/.e.tmp", ".h/f.tmp",
                 "bad\xff.tmp", "new\nline.tmp", "s/t/0.nch"})
            tree.file(name);
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.root());
        // Highlighting another row does not change what Search walks.
        window.DirectoryListBox1->setCurrentRow(0);

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        const auto expected = ScanLines({tree.root()});
        QCOMPARE(Listed(window), expected);
        QCOMPARE(window.suiCheckListBox1->model()->rowCount(), static_cast<int>(expected.size()));
        QVERIFY(!window.StatusBar1->currentMessage().isEmpty());
        for (std::size_t row = 0; row < window.results()->size(); ++row)
            QVERIFY(!window.results()->isTicked(row));
    }

    void enterOpensTheHighlightedDirectory()
    {
        TempTree tree;
        tree.file("inner/x.tmp");
        tree.file("y.tmp");
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.root());
        const auto rows = window.DirectoryListBox1->findItems(QStringLiteral("inner"), Qt::MatchEndsWith);
        QCOMPARE(rows.size(), 1);
        window.DirectoryListBox1->setCurrentItem(rows.front());

        QTest::keyClick(window.DirectoryListBox1, Qt::Key_Return);
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        QCOMPARE(window.DirectoryListBox1->directory(), tree.path("inner"));
        QCOMPARE(Listed(window), ScanLines({tree.path("inner")}));
    }

    void searchAllWalksEveryDriveRowInTurn()
    {
        TempTree tree;
        tree.file("c/one.tmp");
        tree.file("d/sub/two.tmp");
        tree.file("e/three.tmp");
        TestHost host;
        host.testDrives
            = {{tree.path("c"), "C"}, {tree.path("gone"), "X"}, {tree.path("d"), "D"}, {tree.path("e"), "E"}};
        TFVantrel window(host);

        QTest::mouseClick(window.suiButton4, Qt::LeftButton);

        QCOMPARE(Listed(window), ScanLines({tree.path("c"), tree.path("d"), tree.path("e")}));
    }

    void stopEndsASearchInTheMiddle()
    {
        TempTree tree;
        FillForAStop(tree);
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.root());
        // Stop arrives at the first point where events run.
        QTimer::singleShot(0, &window, [&] { QTest::mouseClick(window.suiButton3, Qt::LeftButton); });

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        QVERIFY(search::StopRequested);
        // The default patterns each list at most their first match; no subdirectory.
        QVERIFY(window.results()->size() <= 2);
        for (const auto& path : Listed(window))
            QVERIFY(path.find("/sub/") == std::string::npos);
        // The summary says the search was stopped, not that it ended.
        const std::uint64_t files = window.results()->fileCount();
        const QString counted = QStringLiteral("Stopped: %1 file%2, ")
                                    .arg(files)
                                    .arg(files == 1 ? QString() : QStringLiteral("s"));
        QVERIFY2(window.ListSummary->text().startsWith(counted), qPrintable(window.ListSummary->text()));
        QVERIFY2(window.ListSummary->text().endsWith(QStringLiteral(" s")),
            qPrintable(window.ListSummary->text()));

        // The next search, left to end, says so in its own words.
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        QVERIFY(!window.ListSummary->text().startsWith(QStringLiteral("Stopped")));
        QVERIFY2(window.ListSummary->text().startsWith(QStringLiteral("21 files, ")),
            qPrintable(window.ListSummary->text()));
    }

    // At the usual interval a point is due only once the ticker has raised its flag: a
    // loop that passes points without end still runs queued events (a Stop click) and
    // brings the window up to date, and the pump ends with its ticker.
    void eventsRunAtTheUsualIntervalInALoopWithoutEnd()
    {
        EventPump::setIntervalMs(8);
        bool ran = false;
        int refreshes = 0;
        QTimer::singleShot(0, [&] { ran = true; });
        {
            EventPump pump([&] { ++refreshes; });
            QElapsedTimer guard;
            guard.start();
            while (!(ran && refreshes > 0) && guard.elapsed() < 20000)
                pump.pump();
        }
        QVERIFY(ran);
        QVERIFY(refreshes > 0);
    }

    // Rows are painted as they are found: at every event point once a screenful is
    // listed, what the window has painted of the list is not blank.
    void rowsArePaintedWhileTheSearchRuns()
    {
        TempTree tree;
        for (int dir = 0; dir < 10; ++dir)
            for (int i = 0; i < 100; ++i)
                tree.file("d" + std::to_string(dir) + "/f" + std::to_string(i) + ".tmp");
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.DirectoryListBox1->openDirectory(tree.root());
        QListView* view = window.suiCheckListBox1;
        const int screenful = view->viewport()->height() / view->sizeHintForRow(0) + 1;
        bool searchEnded = false;
        int probes = 0;
        int blank = 0;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (searchEnded || window.results()->rowCount() <= screenful)
                return;
            // What the window has painted so far, not a fresh rendering of the view.
            const QPoint at = view->viewport()->mapTo(&window, QPoint(0, 0));
            const QSize size = view->viewport()->size();
            ++probes;
            blank += Blank(window.screen()
                               ->grabWindow(window.winId(), at.x(), at.y(), size.width(), size.height())
                               .toImage());
        });
        probe.start();

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        searchEnded = true;

        // Each file matches "*.tmp" twice: the mask and the ticked row.
        QCOMPARE(window.results()->size(), 2000u);
        QVERIFY(probes > 100);
        QCOMPARE(blank, 0);
    }

    // The summary beside the status line counts each listed file once with its size on
    // disk, while searching and when done; every row carries its own file's size.
    void theSummaryCountsListedFilesOnceWithTheirSizes()
    {
        TempTree tree;
        tree.file("twice.tmp", std::string(1500, 't'));
        tree.file("sub/once.tmp", std::string(3000, 'o'));
        tree.symlink("/nonexistent/target", "sub/link.tmp");
        tree.file("sub/other.log", std::string(9000, 'l'));
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.root());
        QString during;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (window.results()->rowCount() > 0)
                during = window.ListSummary->text();
        });
        probe.start();

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        probe.stop();

        const auto listed = Listed(window);
        std::set<std::string> distinct(listed.begin(), listed.end());
        QCOMPARE(listed.size(), 6u); // each file by the mask "*.tmp" and by the ticked row
        const std::uint64_t bytes = DistinctBytesOnDisk(listed);
        QCOMPARE(window.results()->fileCount(), distinct.size());
        QCOMPARE(window.results()->totalBytes(), bytes);
        const QString counted = QStringLiteral("%1 files, %2")
                                    .arg(distinct.size())
                                    .arg(QString::fromStdString(app::SizeText(bytes)));
        QVERIFY2(window.ListSummary->text().startsWith(counted + QStringLiteral(", in ")),
            qPrintable(window.ListSummary->text()));
        QVERIFY2(window.ListSummary->text().endsWith(QStringLiteral(" s")),
            qPrintable(window.ListSummary->text()));
        QVERIFY2(during.startsWith(QStringLiteral("Searching… ")), qPrintable(during));
        QVERIFY(window.StatusBar1->children().contains(window.ListSummary));
        QVERIFY(!window.StatusBar1->currentMessage().contains(QStringLiteral("files")));
        CompareRowSizesWithDisk(window);
    }

    // Sizes that come after their rows: a file listed twice counts once, a row already
    // shown is redrawn at the next batch, and a size asked for before the list was
    // cleared (a search started inside another) never lands on a row listed since.
    void lateSizesLandOnTheirOwnRowsOnly()
    {
        ResultListModel model;
        const host::FoundIn in{{1, 2}, 1};
        const std::uint64_t first = model.appendSizeLater("/r/a.tmp", in, false);
        const std::uint64_t again = model.appendSizeLater("/r/a.tmp", in, true);
        model.flush();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.setLateSize(first, 100);
        model.setLateSize(again, 100);
        QCOMPARE(model.totalBytes(), 100u);
        QCOMPARE(changed.count(), 0);
        model.flush();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 0);
        QCOMPARE(changed[0][1].value<QModelIndex>().row(), 1);
        QCOMPARE(model.index(1).data(ResultListModel::kSizeRole).toULongLong(), 100u);

        model.clear();
        const std::uint64_t other = model.appendSizeLater("/s/x.tmp", in, false);
        model.setLateSize(first, 100);
        QCOMPARE(model.size(0), (host::FoundSize{0, false, false}));
        QCOMPARE(model.totalBytes(), 0u);
        model.setLateSize(other, std::nullopt); // could not be examined
        QCOMPARE(model.size(0), (host::FoundSize{0, false, false}));
        model.setLateSize(other, 7);
        QCOMPARE(model.size(0), (host::FoundSize{7, true, false}));
        QCOMPARE(model.totalBytes(), 7u);
    }

    // Ctrl+A ticks every row, Ctrl+Shift+A none, Ctrl+I flips them all, Space flips
    // the selected rows; the menu's tick items do the same.
    void keysAndMenuItemsTickTheRows()
    {
        TempTree tree;
        for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "d.tmp"})
            tree.file(name);
        TestHost host;
        TFVantrel window(host);
        window.eFileType->clear();
        window.DirectoryListBox1->openDirectory(tree.root());
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        QCOMPARE(window.results()->size(), 4u);
        QListView* view = window.suiCheckListBox1;
        const auto select = [&](std::initializer_list<int> rows) {
            view->selectionModel()->clear();
            for (int row : rows)
                view->selectionModel()->select(window.results()->index(row), QItemSelectionModel::Select);
        };
        using Ticked = std::vector<bool>;
        struct Step
        {
            std::function<void()> act;
            Ticked after;
        };
        const std::vector<Step> steps = {
            {[&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }, {true, true, true, true}},
            {[&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); },
                {false, false, false, false}},
            {[&] {
                 select({1, 3});
                 QTest::keyClick(view, Qt::Key_Space);
             },
                {false, true, false, true}},
            {[&] { QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier); }, {true, false, true, false}},
            {[&] { window.TickNone1->trigger(); }, {false, false, false, false}},
            {[&] { window.TickAll1->trigger(); }, {true, true, true, true}},
            {[&] {
                 select({0});
                 QTest::keyClick(view, Qt::Key_Space);
             },
                {false, true, true, true}},
            {[&] { window.InvertTicks1->trigger(); }, {true, false, false, false}},
        };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].act();
            QVERIFY2(Ticks(window) == steps[i].after, qPrintable(QStringLiteral("step %1").arg(i)));
        }
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    // Whatever changes the ticks (a click on a tick box, Space, the keys and the menu's
    // tick items) shows the ticked rows and their size beside the list's totals.
    void theSummaryShowsTheTickedRowsAfterEveryTickCommand()
    {
        TempTree tree;
        tree.file("a.tmp", std::string(1000, 'a'));
        tree.file("b.tmp", std::string(2000, 'b'));
        tree.file("c.tmp", std::string(4000, 'c'));
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.eFileType->clear();
        window.DirectoryListBox1->openDirectory(tree.root());
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        QCOMPARE(window.results()->size(), 3u);
        const QString totals = window.ListSummary->text();
        QVERIFY2(totals.startsWith(QStringLiteral("3 files, 6.8 KiB, in ")), qPrintable(totals));
        QListView* view = window.suiCheckListBox1;
        const auto bytesOf
            = [&](int row) { return SizeOnDisk(Listed(window)[static_cast<std::size_t>(row)]); };
        const auto ticked = [&](std::uint64_t rows, std::uint64_t bytes) {
            return QStringLiteral(" | %1 ticked, %2")
                .arg(rows)
                .arg(QString::fromStdString(app::SizeText(bytes)));
        };
        struct Step
        {
            std::function<void()> act;
            std::function<QString()> after;
        };
        const std::vector<Step> steps = {
            {[&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, TickBoxOf(view, 1)); },
                [&] { return ticked(1, bytesOf(1)); }},
            {[&] {
                 view->setCurrentIndex(window.results()->index(0));
                 QTest::keyClick(view, Qt::Key_Space);
             },
                [&] { return ticked(2, bytesOf(0) + bytesOf(1)); }},
            {[&] { window.TickAll1->trigger(); }, [&] { return ticked(3, 7000); }},
            {[&] { window.InvertTicks1->trigger(); }, [&] { return QString(); }},
            {[&] { QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier); }, [&] { return ticked(3, 7000); }},
            {[&] { window.TickNone1->trigger(); }, [&] { return QString(); }},
            {[&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }, [&] { return ticked(3, 7000); }},
            {[&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); },
                [&] { return QString(); }},
        };
        for (const auto& step : steps) {
            step.act();
            QCOMPARE(window.ListSummary->text(), totals + step.after());
        }
    }

    // On the result list the menu's first items open the folder of the row under the
    // pointer (the current row when opened from the keyboard) and copy its path; a
    // double-click on a row opens its folder and leaves its tick alone. The design's
    // empty entry names no file: there the items are off.
    void resultRowsOpenTheirFolderAndCopyTheirPath()
    {
        TempTree tree;
        const std::string plain = tree.file("a.tmp");
        const std::string odd = tree.file("s\xff"
                                          "b/c\xfe.tmp"); // not UTF-8
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        UrlCatcher desktop;

        OpenMenuOnRow(window, 0);
        QVERIFY(window.PopupMenu1->isVisible());
        QCOMPARE(window.PopupMenu1->actions().mid(0, 4),
            (QList<QAction*>{window.OpenFolder1, window.CopyPath1, window.RowSeparator1, window.TickAll1}));
        QVERIFY(!window.OpenFolder1->isEnabled() && !window.CopyPath1->isEnabled());
        window.PopupMenu1->hide();
        DoubleClick(window.suiCheckListBox1->viewport(),
            window.suiCheckListBox1->visualRect(window.results()->index(0)).center());
        QVERIFY(desktop.opened.isEmpty());

        window.eFileType->clear();
        window.DirectoryListBox1->openDirectory(tree.root());
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        const auto listed = Listed(window);
        const int plainRow
            = static_cast<int>(std::find(listed.begin(), listed.end(), plain) - listed.begin());
        const int oddRow = static_cast<int>(std::find(listed.begin(), listed.end(), odd) - listed.begin());
        QVERIFY(plainRow < 2 && oddRow < 2);

        OpenMenuOnRow(window, oddRow);
        QVERIFY(window.OpenFolder1->isEnabled() && window.CopyPath1->isEnabled());
        window.PopupMenu1->hide();
        window.OpenFolder1->trigger();
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(desktop.opened.back().toEncoded(),
            EncodedFileUrl(tree.path("s\xff"
                                     "b")));
        window.CopyPath1->trigger();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), window.results()->index(oddRow).data(Qt::DisplayRole).toString());
        QCOMPARE(copied->urls().size(), 1);
        QCOMPARE(copied->urls().front().toEncoded(), EncodedFileUrl(odd));

        window.suiCheckListBox1->setCurrentIndex(window.results()->index(plainRow));
        OpenMenuOnRow(window, oddRow, QContextMenuEvent::Keyboard);
        window.PopupMenu1->hide();
        window.CopyPath1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(plain));

        const std::vector<bool> ticksBefore = Ticks(window);
        DoubleClick(window.suiCheckListBox1->viewport(),
            window.suiCheckListBox1->visualRect(window.results()->index(plainRow)).center());
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened.back().toLocalFile(), QString::fromStdString(tree.root()));
        QCOMPARE(Ticks(window), ticksBefore);
        DoubleClick(window.suiCheckListBox1->viewport(), TickBoxOf(window.suiCheckListBox1, plainRow));
        QCOMPARE(desktop.opened.size(), 3);
        QCOMPARE(Ticks(window), ticksBefore);
        QCOMPARE(Listed(window), listed);
    }

    void enterInTheMaskFieldSearchesAndEscapeStops()
    {
        TempTree tree;
        FillForAStop(tree);
        TestHost host;
        TFVantrel window(host);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.DirectoryListBox1->openDirectory(tree.root());

        QTest::keyClick(window.eFileType, Qt::Key_Return);
        QCOMPARE(Listed(window), ScanLines({tree.root()}));
        QVERIFY(!search::StopRequested);

        // Escape while no search runs leaves the next one alone.
        QTest::keyClick(window.suiCheckListBox1, Qt::Key_Escape);
        QVERIFY(!search::StopRequested);
        QTimer::singleShot(0, &window, [&] { QTest::keyClick(window.suiCheckListBox1, Qt::Key_Escape); });
        QTest::keyClick(window.eFileType, Qt::Key_Enter);
        QVERIFY(search::StopRequested);
        QVERIFY(window.results()->size() <= 2);
    }

    // The outer search goes on with the list the inner one left; sizes that the outer
    // one asked for before the list was cleared never land on the inner one's rows.
    void aSearchNestedInASearchRunsToItsEndFirst()
    {
        TempTree tree;
        tree.file("outer/a.tmp", std::string(100, 'a'));
        tree.file("outer/deep/b.tmp", std::string(2000, 'b'));
        tree.file("inner/x.tmp", std::string(30000, 'x'));
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.path("outer"));
        QTimer::singleShot(0, &window, [&] {
            window.DirectoryListBox1->openDirectory(tree.path("inner"));
            QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        });

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        auto expected = ScanLines({tree.path("inner")});
        const auto outer = ScanLines({tree.path("outer")});
        expected.insert(expected.end(), outer.begin(), outer.end());
        const auto listed = Listed(window);
        QCOMPARE(listed, expected);
        QCOMPARE(window.results()->totalBytes(), DistinctBytesOnDisk(listed));
        CompareRowSizesWithDisk(window);
    }

    void ticksAndMasksAreReadAfreshForEveryDirectory()
    {
        TempTree tree;
        tree.file("a.tmp");
        tree.file("a.log");
        tree.file("sub/b.tmp");
        tree.file("sub/b.log");
        TestHost host;
        TFVantrel window(host);
        window.eFileType->clear();
        for (int row = 0; row < window.cbFileTypeList->count(); ++row)
            window.cbFileTypeList->item(row)->setCheckState(row == 13 ? Qt::Checked : Qt::Unchecked);
        window.DirectoryListBox1->openDirectory(tree.root());
        QTimer::singleShot(0, &window, [&] {
            window.cbFileTypeList->item(13)->setCheckState(Qt::Unchecked);
            window.eFileType->setText(QStringLiteral("*.log"));
        });

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        QCOMPARE(Listed(window), (std::vector<std::string>{tree.path("a.tmp"), tree.path("sub/b.log")}));
    }

    void aSearchThatLeftFoldersOutSaysSoOnTheStatusLineOnceItEnds()
    {
        TempTree tree;
        tree.file("a.tmp");
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.root());
        const QString note
            = QStringLiteral("Search incomplete: too many files were open to search every folder");

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        QVERIFY(window.StatusBar1->currentMessage() != note);
        host.incompleteTrees = true;
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        QCOMPARE(Listed(window), ScanLines({tree.root()}));
        QCOMPARE(window.StatusBar1->currentMessage(), note);
    }

    void anExceptionInAHandlerEndsInTheStatusLineWithoutADialog()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        host.failTrees = true;

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        QCOMPARE(window.StatusBar1->currentMessage(), QStringLiteral("The device is not ready"));
        QVERIFY(!AnyDialogShown());
        // The window goes on working.
        host.failTrees = false;
        QTest::mouseClick(window.suiButton3, Qt::LeftButton);
        QVERIFY(search::StopRequested);
    }

    // Anywhere the menu holds the preview of Clear System and the four languages; on the
    // result list the three tick items and the trash item come first, above a separator.
    void rightClickAnywhereShowsTheLanguageMenu()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QAction*> always = {window.PreviewClearSystem1, window.PreviewSeparator1, window.N1,
            window.English1, window.N2, window.N3};
        const QList<QAction*> ticks = {window.TickAll1, window.TickNone1, window.InvertTicks1,
            window.MoveToTrash1, window.TickSeparator1};
        struct Case
        {
            QWidget* target;
            QList<QAction*> actions;
        };
        const QList<QAction*> protect = {window.ProtectFolder1, window.TickSeparator1};
        const QList<QAction*> rows = {window.OpenFolder1, window.CopyPath1, window.RowSeparator1};
        const std::vector<Case> cases = {{window.suiCheckListBox1->viewport(), rows + ticks + always},
            {window.DirectoryListBox1->viewport(), protect + always}, {window.suiImagePanel1, always},
            {window.suiCheckListBox1->viewport(), rows + ticks + always}};
        for (const auto& [target, actions] : cases) {
            QContextMenuEvent event(
                QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));

            QApplication::sendEvent(target, &event);

            QVERIFY(window.PopupMenu1->isVisible());
            QCOMPARE(window.PopupMenu1->actions(), actions);
            window.PopupMenu1->hide();
        }
        QCOMPARE(window.N3->text(), QStringLiteral("日本語"));
        QCOMPARE(window.TickAll1->text(), QStringLiteral("Tick all"));
        QCOMPARE(window.InvertTicks1->text(), QStringLiteral("Invert ticks"));
        QCOMPARE(window.OpenFolder1->text(), QStringLiteral("Open containing folder"));
        QCOMPARE(window.CopyPath1->text(), QStringLiteral("Copy path"));
    }

    // Opened on the result list, the menu shows beside each tick item the key the list
    // takes for it; on the list, the key acts once.
    void theMenuShowsTheTickItemsKeys()
    {
        TempTree tree;
        TestHost host;
        TFVantrel window(host);
        QVERIFY(ShowActive(window));
        window.results()->reset(
            {{tree.file("a.tmp"), {}, true, {}, {}}, {tree.file("b.tmp"), {}, false, {}, {}}});
        QListView* list = window.suiCheckListBox1;
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(5, 5), list->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list->viewport(), &event);
        QTRY_VERIFY(window.PopupMenu1->isVisible());

        const std::vector<std::pair<QAction*, QString>> items{
            {window.TickAll1, QStringLiteral("Tick all\tCtrl+A")},
            {window.TickNone1, QStringLiteral("Tick none\tCtrl+Shift+A")},
            {window.InvertTicks1, QStringLiteral("Invert ticks\tCtrl+I")}};
        for (const auto& [action, text] : items)
            QCOMPARE(MenuItemText(*window.PopupMenu1, action), text);
        // The languages show no keys.
        QCOMPARE(MenuItemText(*window.PopupMenu1, window.English1), QStringLiteral("English"));

        window.PopupMenu1->hide();
        QTest::keyClick(list, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(Ticks(window), (std::vector<bool>{false, true}));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Ticks(window), (std::vector<bool>{false, false}));
    }

private:
    TestEnvironment& environment_;
    std::optional<testsupport::ScopedStopRequest> stop_; // from init() to cleanup()
};

VANTREL_WINDOW_TEST_MAIN(WindowTest)

#include "window_test.moc"
