// SPDX-License-Identifier: GPL-3.0-or-later
// How the window reads and is reached: the DeepBlue colours under light and dark desktop
// palettes, the title the platform shows, the directory list's order, indent and type-ahead,
// each drive's own current directory, accessible names, the Tab order going round, the
// focus ring and the tick in a selected row.
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "locale/language.h"
#include "testsupport/scoped_language.h"
#include "testsupport/temp_tree.h"
#include "window/UVantrel.h"
#include "window/application_setup.h"
#include "window/directory_list.h"
#include "window/result_list_model.h"
#include "window/tests/show_active.h"
#include "window/tests/test_host.h"
#include "window/tests/window_test_main.h"

using testsupport::TempTree;

namespace {

// Relative luminance from 0 for black to 1 for white. Each sRGB channel is linearised, with a
// straight segment up to 0.04045 and a 2.4 power curve above it. The channels are then weighted so
// green counts most and blue least.
double Luminance(const QColor& colour)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// A gradient reads as the mean of its stops.
double Luminance(const QBrush& brush)
{
    // Example: for a two-stop gradient whose stops have luminance 0.2 and 0.6, the result is 0.4.
    const QGradient* gradient = brush.gradient();
    if (!gradient)
        return Luminance(brush.color());
    double sum = 0;
    for (const auto& stop : gradient->stops())
        sum += Luminance(stop.second);
    return sum / static_cast<double>(gradient->stops().size());
}

// Divides the lighter luminance by the darker, each offset by 0.05, so the ratio runs from 1 for
// equal colours to 21 for white on black (1.05 / 0.05). The order of a and b does not matter.
double Contrast(const QBrush& a, const QBrush& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Builds a dark desktop palette: light text on dark window and base colours in all three colour
// groups. Disabled gets a foreground of its own, so that group is checked as well.
QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2b);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xee, 0xee, 0xee);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor fg = group == QPalette::Disabled ? QColor(0x9a, 0x9a, 0x9a) : text;
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::WindowText, fg);
        dark.setColor(group, QPalette::Text, fg);
        dark.setColor(group, QPalette::ButtonText, fg);
        dark.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return dark;
}

// One control to check for contrast, with the name used in failure messages.
struct Control
{
    const char* name;
    QWidget* widget;
    bool selects; // shows a selection
};

// Covers the drive list's pop-up rows and the context menu as well as the fixed controls. Only the
// entries marked as selecting get the highlight pair checked.
std::vector<Control> VisibleControls(TFVantrel& w)
{
    return {{"DriveComboBox1", w.DriveComboBox1, true}, {"drive rows", w.DriveComboBox1->view(), true},
        {"eFileType", w.eFileType, true}, {"DirectoryListBox1", w.DirectoryListBox1, true},
        {"cbFileTypeList", w.cbFileTypeList, true}, {"suiCheckListBox1", w.suiCheckListBox1, true},
        {"StatusBar1", w.StatusBar1, false}, {"suiButton1", w.suiButton1, false},
        {"suiButton2", w.suiButton2, false}, {"suiButton3", w.suiButton3, false},
        {"suiButton4", w.suiButton4, false}, {"suiButton5", w.suiButton5, false},
        {"suiButton6", w.suiButton6, false}, {"PopupMenu1", w.PopupMenu1, true}};
}

// Every text colour the style resolved for this control stands clear of its background,
// in every colour group.
void VerifyReadable(const Control& control, const char* paletteName)
{
    // Polishing first makes the style apply its palette, so the colours read below are the ones
    // the control paints with.
    control.widget->ensurePolished();
    const QPalette palette = control.widget->palette();
    // Pairs the control's own foreground and background roles with the three common text pairs,
    // since a control may paint with any of them.
    std::vector<std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs{
        {control.widget->foregroundRole(), control.widget->backgroundRole()},
        {QPalette::Text, QPalette::Base}, {QPalette::ButtonText, QPalette::Button},
        {QPalette::WindowText, QPalette::Window}};
    if (control.selects)
        pairs.emplace_back(QPalette::HighlightedText, QPalette::Highlight);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto& [fg, bg] : pairs) {
            const double contrast = Contrast(palette.brush(group, fg), palette.brush(group, bg));
            const QByteArray where = QByteArray(paletteName) + " palette, " + control.name + ", group "
                + QByteArray::number(group) + ", roles " + QByteArray::number(fg) + "/"
                + QByteArray::number(bg) + ": contrast " + QByteArray::number(contrast, 'f', 2) + " ("
                + palette.brush(group, fg).color().name().toLatin1() + " on "
                + palette.brush(group, bg).color().name().toLatin1() + ")";
            // 3:1 is the bar these tests use for text and marks against what lies behind them.
            QVERIFY2(contrast >= 3.0, where.constData());
        }
    }
}

// The title as the platform shows it in the window frame.
class PlatformTitle : public QPlatformWindow
{
public:
    // Deriving from QPlatformWindow only gives access to its protected static formatWindowTitle.
    // That function builds the frame title from the window title and the given separator.
    static QString of(QWidget& window)
    {
        return formatWindowTitle(window.windowHandle()->title(), QStringLiteral(" \u2014 "));
    }
};

// Returns the name as assistive tools see it, through the accessibility interface; it is empty
// when Qt has no interface for the object.
QString AccessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QString AccessibleDescription(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Description) : QString();
}

// Gives NoRole when no interface exists; the tests below also use NoRole to mean the role is not
// checked.
QAccessible::Role AccessibleRole(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->role() : QAccessible::NoRole;
}

QStringList RowTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// The first column, from the left, where the row's painting differs from the list's background.
int FirstInkColumn(const QImage& image, const QRect& row, QRgb background)
{
    // Scans column by column from the left, each column over the pixel rows strictly inside the
    // rectangle. The first column with any pixel that differs from the background is returned, and
    // -1 if the whole row matches it.
    for (int x = row.left(); x <= row.right(); ++x) {
        for (int y = row.top() + 1; y < row.bottom(); ++y) {
            if (image.pixel(x, y) != background)
                return x;
        }
    }
    return -1;
}

// The name a focus chain shows for a widget.
QString FocusName(QWidget* focus)
{
    // Falls back to the class name for a widget without an object name, and to an empty string
    // when nothing has focus.
    return !focus                        ? QString()
        : !focus->objectName().isEmpty() ? focus->objectName()
                                         : QString::fromLatin1(focus->metaObject()->className());
}

// Pressing `key` `steps` times from the focus: the focus before and after each press.
QStringList FocusChain(Qt::Key key, int steps)
{
    // The list holds steps + 1 names: the starting focus, then one name after each press.
    QStringList seen{FocusName(QApplication::focusWidget())};
    for (int step = 0; step < steps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key);
        seen << FocusName(QApplication::focusWidget());
    }
    return seen;
}

// The lowest and the highest contrast any two pixels of `area` make.
double InkContrast(const QImage& image, const QRect& area)
{
    // Starts with the extremes reversed so the first pixel sets both. An area of a single colour
    // gives 1.
    double darkest = 1;
    double lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double luminance = Luminance(image.pixelColor(x, y));
            darkest = std::min(darkest, luminance);
            lightest = std::max(lightest, luminance);
        }
    }
    return (lightest + 0.05) / (darkest + 0.05);
}

// The tick box of the result list's `row`, in the list's viewport.
QRect TickBox(QListView& list, int row)
{
    // Builds the option an item view would paint a checkable row with, so the style reports where
    // it draws that row's check box.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.index = list.model()->index(row, 0);
    option.rect = list.visualRect(option.index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = option.index.data().toString();
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
}

} // namespace

// Each slot builds its own TFVantrel on a TestHost. init() and cleanup() wrap every test with a
// fresh language scope, the light palette and no settings file.
class LookWindowTest : public QObject
{
    Q_OBJECT
public:
    explicit LookWindowTest(TestEnvironment& environment)
        : environment_(environment)
    {
    }

private slots:
    void initTestCase()
    {
        // The program's own application set-up: the title rules and the DeepBlue look.
        SetUpApplication(*static_cast<VantrelApplication*>(QCoreApplication::instance()), setupHost_);
        // Taken after set-up, so init() can put back the application's own palette after a test
        // changes it.
        lightPalette_ = QApplication::palette();
    }

    void init()
    {
        // Each test starts without the settings file left by the one before.
        QFile::remove(environment_.hive());
        QApplication::setPalette(lightPalette_);
        // A fresh language scope for each test; cleanup() ends it.
        language_.emplace();
    }

    void cleanup() { language_.reset(); }

    void everyControlReadsUnderAnyDesktopPalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        // Fusion's standard palette stands in for the light desktop palette.
        QTest::newRow("light") << QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
        QTest::newRow("dark") << DarkPalette();
    }

    void everyControlReadsUnderAnyDesktopPalette()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both pop-ups are opened so their views are shown and polished before their colours are
        // read.
        window.DriveComboBox1->showPopup();
        QTRY_VERIFY(window.DriveComboBox1->view()->isVisible());
        window.PopupMenu1->popup(window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(window.PopupMenu1->isVisible());

        for (const Control& control : VisibleControls(window))
            VerifyReadable(control, QTest::currentDataTag());

        // Closed again so the pop-ups do not stay open past the end of this data row.
        window.DriveComboBox1->hidePopup();
        window.PopupMenu1->hide();
    }

    void theFrameShowsTheLanguagesTitleAndNothingElse()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Checked before and after a switch to Japanese (N3): neither the frame title nor the
        // application name changes with the language.
        QCOMPARE(window.windowHandle()->title(), QStringLiteral("Vantrel2.4"));
        QCOMPARE(PlatformTitle::of(window), QStringLiteral("Vantrel2.4"));
        window.N3->trigger();
        QCOMPARE(PlatformTitle::of(window), QStringLiteral("Vantrel2.4"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vantrel"));
    }

    void directoriesSortAsPeopleReadThem()
    {
        TempTree tree;
        // "\xc3\xa9" "clair" is one name, é followed by "clair", split so that the escape ends.
        const std::string eclair = std::string("\xc3\xa9") + "clair";
        for (const char* name : {"Zulu", "alpha", "Beta", "file10", "file9", eclair.c_str(), "delta"})
            tree.dir(name);
        // The list is filled under a fixed English (United States) default locale, and the old
        // default is put back once it is filled. The expected order therefore does not depend on
        // the machine's locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestHost host;
        TFVantrel window(host);

        window.DirectoryListBox1->openDirectory(tree.root());
        QLocale::setDefault(before);

        const QStringList rows = RowTexts(*window.DirectoryListBox1);
        // Only the last seven rows, the folders made here, are compared; the rows before them are
        // not part of this check.
        const QStringList children = rows.mid(rows.size() - 7);
        // The expected order ignores case, orders digits by value (file9 before file10) and sorts
        // é with e.
        QCOMPARE(children,
            (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("delta"),
                QStringLiteral("éclair"), QStringLiteral("file9"), QStringLiteral("file10"),
                QStringLiteral("Zulu")}));
    }

    void typingALetterJumpsToTheFolder()
    {
        TempTree tree;
        for (const char* name : {"apple", "banana", "Cherry", "cobalt"})
            tree.dir(name);
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.DirectoryListBox1->openDirectory(tree.root());
        window.DirectoryListBox1->setFocus();

        // B alone picks banana, the only folder starting with b.
        QTest::keyClick(window.DirectoryListBox1, Qt::Key_B);
        QCOMPARE(window.DirectoryListBox1->currentItem()->text(), QStringLiteral("banana"));
        // Waiting past the keyboard input interval starts a new search. "co" is then matched as a
        // whole prefix, passing Cherry and landing on cobalt.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(window.DirectoryListBox1, QStringLiteral("co"));
        QCOMPARE(window.DirectoryListBox1->currentItem()->text(), QStringLiteral("cobalt"));
        // Typing only moves the highlight; the open directory stays.
        QCOMPARE(window.DirectoryListBox1->directory(), tree.root());
    }

    void iconsAreIndentedWithTheirNames()
    {
        TempTree tree;
        tree.dir("a/b/child");
        TestHost host;
        TFVantrel window(host);
        // A fixed size so that every row fits in the grabbed viewport.
        window.resize(1043, 529);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DirectoryList& list = *window.DirectoryListBox1;
        list.openDirectory(tree.path("a/b"));
        // No selected or current row, so no highlight is counted as ink.
        list.clearSelection();
        list.setCurrentIndex(QModelIndex());

        const QImage image = list.viewport()->grab().toImage();
        // A pixel near the bottom-right corner, below the rows, is taken as the list's background.
        const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
        std::vector<int> starts;
        for (int row = 0; row < list.count(); ++row) {
            const QRect rect = list.visualItemRect(list.item(row));
            QVERIFY2(rect.bottom() < image.height(), "every row fits the list");
            starts.push_back(FirstInkColumn(image, rect, background));
            QVERIFY2(starts.back() >= 0, qPrintable(list.item(row)->text()));
        }
        // Each level starts further right than its parent, icon included; the child sits one
        // level deeper than the open directory.
        for (std::size_t row = 1; row < starts.size(); ++row)
            QVERIFY2(starts[row] > starts[row - 1],
                qPrintable(QStringLiteral("row %1 starts at %2, its parent at %3")
                               .arg(row)
                               .arg(starts[row])
                               .arg(starts[row - 1])));
        // The indent must come from layout, not from leading spaces in the text.
        for (int row = 0; row < list.count(); ++row)
            QVERIFY(!list.item(row)->text().startsWith(QLatin1Char(' ')));
    }

    void eachDriveKeepsItsOwnCurrentDirectory()
    {
        TempTree tree;
        tree.dir("c/sub/deeper");
        tree.dir("d/other");
        TestHost host;
        // Two drives, C and D, each rooted at its own folder in the tree.
        host.testDrives = {{tree.path("c"), "C"}, {tree.path("d"), "D"}};
        const QString startDirectory = QDir::currentPath();
        // The window takes its first directory from the process's current directory. That
        // directory is set only while the window is built and restored straight after.
        QVERIFY(QDir::setCurrent(QString::fromStdString(tree.path("c/sub"))));
        TFVantrel window(host);
        QDir::setCurrent(startDirectory);
        DirectoryList& list = *window.DirectoryListBox1;

        // The start directory belongs to the drive that holds it.
        QCOMPARE(window.DriveComboBox1->currentIndex(), 0);
        QCOMPARE(list.directory(), tree.path("c/sub"));
        // A drive not visited yet opens at its root.
        window.DriveComboBox1->setCurrentIndex(1);
        QCOMPARE(list.directory(), tree.path("d"));
        list.openDirectory(tree.path("d/other"));
        // Back on the first drive: its current directory, not its root.
        window.DriveComboBox1->setCurrentIndex(0);
        QCOMPARE(list.directory(), tree.path("c/sub"));
        list.openDirectory(tree.path("c/sub/deeper"));
        window.DriveComboBox1->setCurrentIndex(1);
        QCOMPARE(list.directory(), tree.path("d/other"));
        window.DriveComboBox1->setCurrentIndex(0);
        QCOMPARE(list.directory(), tree.path("c/sub/deeper"));
        // A current directory that has gone gives way to the nearest one still there.
        QVERIFY(QDir(QString::fromStdString(tree.path("d/other"))).removeRecursively());
        window.DriveComboBox1->setCurrentIndex(1);
        QCOMPARE(list.directory(), tree.path("d"));
    }

    // One row per interface language, given by its string base.
    void everyControlHasATranslatedAccessibleName_data()
    {
        QTest::addColumn<int>("base");
        QTest::newRow("cn") << lang::kChineseBase;
        QTest::newRow("en") << lang::kEnglishBase;
        QTest::newRow("tw") << lang::kTraditionalChineseBase;
        QTest::newRow("jp") << lang::kJapaneseBase;
    }

    void everyControlHasATranslatedAccessibleName()
    {
        QFETCH(int, base);
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Switch away and back: names follow every change of language.
        (base == lang::kJapaneseBase ? window.N1 : window.N3)->trigger();
        // Maps each language base to the menu action that selects it.
        const std::map<int, QAction*> menu{{lang::kChineseBase, window.N1},
            {lang::kEnglishBase, window.English1}, {lang::kTraditionalChineseBase, window.N2},
            {lang::kJapaneseBase, window.N3}};
        menu.at(base)->trigger();
        // Looks up the string at the language base plus a text offset through the host.
        auto text = [&](int offset) { return QString::fromStdString(host.loadString(base + offset)); };

        // Entries with NoRole have their role left unchecked.
        const std::vector<std::tuple<QWidget*, int, QAccessible::Role>> named{
            {window.DriveComboBox1, lang::text::DriveListName, QAccessible::ComboBox},
            {window.eFileType, lang::text::MaskFieldName, QAccessible::EditableText},
            {window.DirectoryListBox1, lang::text::DirectoryListName, QAccessible::List},
            {window.cbFileTypeList, lang::text::FileTypeListName, QAccessible::List},
            {window.suiCheckListBox1, lang::text::ResultListName, QAccessible::List},
            {window.suiPageControl1, lang::text::PageTabsName, QAccessible::NoRole},
            {window.StatusBar1, lang::text::StatusLineName, QAccessible::StatusBar},
            {window.WebBrowser2, lang::text::ProductPageName, QAccessible::NoRole}};
        QSet<QString> names;
        for (const auto& [widget, offset, role] : named) {
            QVERIFY2(!text(offset).isEmpty(), qPrintable(widget->objectName()));
            QCOMPARE(widget->accessibleName(), text(offset));
            // On Linux, Qt names a drop-down list after its current row and reads the name set
            // for it as the description.
            QCOMPARE(widget == window.DriveComboBox1 ? AccessibleDescription(widget) : AccessibleName(widget),
                text(offset));
            if (role != QAccessible::NoRole)
                QCOMPARE(AccessibleRole(widget), role);
            names.insert(text(offset));
        }
        // The set is as large as the list only if no two names are the same.
        QCOMPARE(names.size(), static_cast<qsizetype>(named.size()));

        // Each button with the offset of its caption.
        const std::vector<std::pair<QPushButton*, int>> buttons{{window.suiButton2, lang::text::Search},
            {window.suiButton4, lang::text::SearchAll}, {window.suiButton3, lang::text::Stop},
            {window.suiButton5, lang::text::Delete}, {window.suiButton1, lang::text::DeleteAll},
            {window.suiButton6, lang::text::ClearSystem}};
        QSet<QString> descriptions;
        for (const auto& [button, caption] : buttons) {
            QCOMPARE(AccessibleRole(button), QAccessible::Button);
            // Trimmed on both sides so spaces around a caption do not count.
            QCOMPARE(AccessibleName(button).trimmed(), text(caption).trimmed());
            // Descriptions follow the same order as captions, starting at SearchDescription. The
            // caption Stop, for example, maps to SearchDescription + (Stop - Search).
            const int offset = lang::text::SearchDescription + caption - lang::text::Search;
            QVERIFY2(!text(offset).isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(AccessibleDescription(button), text(offset));
            descriptions.insert(text(offset));
        }
        // As with the names, every description must differ from the others.
        QCOMPARE(descriptions.size(), static_cast<qsizetype>(buttons.size()));
    }

    void tabVisitsEveryControlInReadingOrder()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.DriveComboBox1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), window.DriveComboBox1);

        // Works like FocusChain, but reads the starting name straight from objectName, since focus
        // is known to be on the drive list.
        auto visit = [&](Qt::Key key, int steps) {
            QStringList seen{QApplication::focusWidget()->objectName()};
            for (int step = 0; step < steps; ++step) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget* focus = QApplication::focusWidget();
                seen << (!focus ? QString()
                        : !focus->objectName().isEmpty()
                        ? focus->objectName()
                        : QString::fromLatin1(focus->metaObject()->className()));
            }
            return seen;
        };
        // qt_tabwidget_tabbar is the object name Qt gives the page control's tab bar.
        const QStringList order{QStringLiteral("DriveComboBox1"), QStringLiteral("eFileType"),
            QStringLiteral("suiButton2"), QStringLiteral("suiButton4"), QStringLiteral("suiButton3"),
            QStringLiteral("suiButton5"), QStringLiteral("suiButton1"), QStringLiteral("suiButton6"),
            QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("DirectoryListBox1"),
            QStringLiteral("suiCheckListBox1")};
        // One press fewer than there are names, so the chain stops on the last control without
        // wrapping. Backtab then walks back from there to the drive list.
        QCOMPARE(visit(Qt::Key_Tab, static_cast<int>(order.size()) - 1), order);
        QStringList back = order;
        std::reverse(back.begin(), back.end());
        QCOMPARE(visit(Qt::Key_Backtab, static_cast<int>(back.size()) - 1), back);

        // On the second tab the junk-type list takes the directory list's place.
        window.suiPageControl1->setCurrentIndex(1);
        window.suiPageControl1->tabBar()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), window.suiPageControl1->tabBar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.cbFileTypeList);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.suiCheckListBox1);
    }

    // Tab goes from the drive list through every control and back to it; Shift+Tab goes
    // the same way backwards. The product page strip, loaded, is no stop on the way.
    void tabGoesRoundEveryControlAndBack()
    {
        TestHost host;
        TFVantrel window(host);
        QVERIFY(ShowActive(window));
        // Waits up to a minute for the product page to finish loading, so the focus round is
        // checked with the strip loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!window.WebBrowser2->busy(), 60000);
        window.DriveComboBox1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), window.DriveComboBox1);

        const QStringList round{QStringLiteral("DriveComboBox1"), QStringLiteral("eFileType"),
            QStringLiteral("suiButton2"), QStringLiteral("suiButton4"), QStringLiteral("suiButton3"),
            QStringLiteral("suiButton5"), QStringLiteral("suiButton1"), QStringLiteral("suiButton6"),
            QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("DirectoryListBox1"),
            QStringLiteral("suiCheckListBox1"), QStringLiteral("DriveComboBox1")};
        // round ends where it starts, so steps presses make one full loop.
        const int steps = static_cast<int>(round.size()) - 1;
        QCOMPARE(FocusChain(Qt::Key_Tab, steps), round);
        QCOMPARE(FocusChain(Qt::Key_Tab, steps), round); // and again: the round holds
        QStringList back = round;
        std::reverse(back.begin(), back.end());
        // Backtab from the drive list must pass the same controls in reverse and end on the drive
        // list again.
        QCOMPARE(FocusChain(Qt::Key_Backtab, steps), back);

        // A click into the strip may focus it; Tab leads out of it into the round again.
        window.WebBrowser2->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(round.contains(FocusName(QApplication::focusWidget())),
            qPrintable(FocusName(QApplication::focusWidget())));
    }

    // A control with the keyboard shows a ring that differs from its look without it by
    // at least 3:1, on every side, in the DeepBlue style.
    void theFocusedControlShowsAClearRing()
    {
        TestHost host;
        TFVantrel window(host);
        QVERIFY(ShowActive(window));
        // Every control the ring is checked on; the tab bar and the product page strip are not
        // among them.
        const std::vector<QWidget*> controls{window.DriveComboBox1, window.eFileType, window.suiButton2,
            window.suiButton4, window.suiButton3, window.suiButton5, window.suiButton1, window.suiButton6,
            window.DirectoryListBox1, window.suiCheckListBox1};
        for (QWidget* control : controls) {
            // Away from the control: the status bar takes no focus, so use another control.
            (control == window.suiButton2 ? window.suiButton3 : window.suiButton2)
                ->setFocus(Qt::TabFocusReason);
            // QTRY waits until focus has really left the control before the grab.
            QTRY_VERIFY(!control->hasFocus());
            const QImage without = control->grab().toImage();
            control->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(control->hasFocus());
            const QImage with = control->grab().toImage();
            // The two grabs are compared pixel by pixel, so they must have the same size.
            QCOMPARE(with.size(), without.size());
            const int w = with.width();
            const int h = with.height();
            // On each side, in the middle, the ring is there (the edge changed) and stands out:
            // it changes what it covers by 3:1, or stands 3:1 from what it borders inside (a
            // drop-down list's arrow and a list's scroll bar have lines of their own there).
            const std::vector<std::pair<QPoint, QPoint>> sides{{{0, h / 2}, {1, 0}},
                {{w - 1, h / 2}, {-1, 0}}, {{w / 2, 0}, {0, 1}}, {{w / 2, h - 1}, {0, -1}}};
            // Example: for a 100×30 control, the left point is (0,15) and its inner neighbour
            // (1,15). Each of these is compared with its unfocused self and with the next pixel
            // further inside.
            for (const auto& [edge, inwards] : sides) {
                double stands = 0;
                for (const QPoint at : {edge, edge + inwards}) {
                    stands = std::max(stands, Contrast(with.pixelColor(at), without.pixelColor(at)));
                    stands = std::max(stands, Contrast(with.pixelColor(at), with.pixelColor(at + inwards)));
                }
                // Both conditions must hold: the edge pixel changes at all, and some comparison
                // reaches 3:1.
                QVERIFY2(with.pixelColor(edge) != without.pixelColor(edge) && stands >= 3.0,
                    qPrintable(QStringLiteral("%1 at %2,%3: %4 focused, %5 not, %6:1 at best")
                                   .arg(control->objectName())
                                   .arg(edge.x())
                                   .arg(edge.y())
                                   .arg(with.pixelColor(edge).name(), without.pixelColor(edge).name())
                                   .arg(stands, 0, 'f', 2)));
            }
        }
    }

    // In a selected row, the tick stands out from its box by at least 3:1, as it does in
    // a row not selected; an empty box in a selected row stays empty.
    void aTickReadsInASelectedRow()
    {
        TempTree tree;
        TestHost host;
        TFVantrel window(host);
        QVERIFY(ShowActive(window));
        // Three rows; row 1, the only one with false in its third field, is the one expected to be
        // empty.
        window.results()->reset({{tree.file("ticked.tmp"), {}, true, {}, {}},
            {tree.file("selected.tmp"), {}, false, {}, {}}, {tree.file("plain.tmp"), {}, true, {}, {}}});
        QListView& list = *window.suiCheckListBox1;
        list.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list.hasFocus());
        // The range covers rows 0 and 1 only, leaving row 2 unselected.
        list.selectionModel()->select(QItemSelection(window.results()->index(0), window.results()->index(1)),
            QItemSelectionModel::Select);

        const QImage image = list.viewport()->grab().toImage();
        // The grab is in device pixels while the tick box is in logical pixels, hence the scaling.
        const qreal ratio = image.devicePixelRatio();
        auto inside = [&](int row) {
            // The box's inside, clear of its frame.
            const QRect box = TickBox(list, row).adjusted(3, 3, -3, -3);
            // Example: a box at (4,4) sized 16×16 shrinks to (7,7) at 10×10. At ratio 2 that
            // covers (14,14) at 20×20 in the image.
            return QRect((box.topLeft() * ratio), (box.size() * ratio));
        };
        struct Case
        {
            const char* what;
            int row;
            bool ink;
        };
        for (const Case& c : {Case{"ticked, selected", 0, true}, Case{"empty, selected", 1, false},
                 Case{"ticked, not selected", 2, true}}) {
            const double contrast = InkContrast(image, inside(c.row));
            const QByteArray where = QByteArray(c.what) + ": " + QByteArray::number(contrast, 'f', 2) + ":1";
            // A ticked box needs 3:1 between its darkest and lightest pixel. An empty one must
            // stay under 1.5:1, close to flat.
            if (c.ink)
                QVERIFY2(contrast >= 3.0, where.constData());
            else
                QVERIFY2(contrast < 1.5, where.constData());
        }
    }

private:
    // Supplies the path of the settings file that init() removes.
    TestEnvironment& environment_;
    // The host given to the application set-up in initTestCase.
    TestHost setupHost_;
    QPalette lightPalette_;
    std::optional<testsupport::ScopedLanguage> language_; // from init() to cleanup()
};

VANTREL_WINDOW_TEST_MAIN(LookWindowTest)

#include "look_window_test.moc"
