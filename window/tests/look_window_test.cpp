// SPDX-License-Identifier: GPL-3.0-or-later
// How the window reads and is reached: the DeepBlue colours under light and dark desktop
// palettes, the title the platform shows, the directory list's order, indent and type-ahead,
// each drive's own current directory, accessible names and the Tab order.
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
#include "window/tests/test_host.h"
#include "window/tests/window_test_main.h"

using testsupport::TempTree;

namespace {

double Luminance(const QColor& colour)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// A gradient reads as the mean of its stops.
double Luminance(const QBrush& brush)
{
    const QGradient* gradient = brush.gradient();
    if (!gradient)
        return Luminance(brush.color());
    double sum = 0;
    for (const auto& stop : gradient->stops())
        sum += Luminance(stop.second);
    return sum / static_cast<double>(gradient->stops().size());
}

double Contrast(const QBrush& a, const QBrush& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

struct Control
{
    const char* name;
    QWidget* widget;
    bool selects; // shows a selection
};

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
    control.widget->ensurePolished();
    const QPalette palette = control.widget->palette();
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
            QVERIFY2(contrast >= 3.0, where.constData());
        }
    }
}

// The title as the platform shows it in the window frame.
class PlatformTitle : public QPlatformWindow
{
public:
    static QString of(QWidget& window)
    {
        return formatWindowTitle(window.windowHandle()->title(), QStringLiteral(" \u2014 "));
    }
};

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
    for (int x = row.left(); x <= row.right(); ++x) {
        for (int y = row.top() + 1; y < row.bottom(); ++y) {
            if (image.pixel(x, y) != background)
                return x;
        }
    }
    return -1;
}

} // namespace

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
        lightPalette_ = QApplication::palette();
    }

    void init()
    {
        QFile::remove(environment_.hive());
        QApplication::setPalette(lightPalette_);
        language_.emplace();
    }

    void cleanup() { language_.reset(); }

    void everyControlReadsUnderAnyDesktopPalette_data()
    {
        QTest::addColumn<QPalette>("palette");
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
        window.DriveComboBox1->showPopup();
        QTRY_VERIFY(window.DriveComboBox1->view()->isVisible());
        window.PopupMenu1->popup(window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(window.PopupMenu1->isVisible());

        for (const Control& control : VisibleControls(window))
            VerifyReadable(control, QTest::currentDataTag());

        window.DriveComboBox1->hidePopup();
        window.PopupMenu1->hide();
    }

    void theFrameShowsTheLanguagesTitleAndNothingElse()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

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
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestHost host;
        TFVantrel window(host);

        window.DirectoryListBox1->openDirectory(tree.root());
        QLocale::setDefault(before);

        const QStringList rows = RowTexts(*window.DirectoryListBox1);
        const QStringList children = rows.mid(rows.size() - 7);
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

        QTest::keyClick(window.DirectoryListBox1, Qt::Key_B);
        QCOMPARE(window.DirectoryListBox1->currentItem()->text(), QStringLiteral("banana"));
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
        window.resize(1043, 529);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DirectoryList& list = *window.DirectoryListBox1;
        list.openDirectory(tree.path("a/b"));
        list.clearSelection();
        list.setCurrentIndex(QModelIndex());

        const QImage image = list.viewport()->grab().toImage();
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
        for (int row = 0; row < list.count(); ++row)
            QVERIFY(!list.item(row)->text().startsWith(QLatin1Char(' ')));
    }

    void eachDriveKeepsItsOwnCurrentDirectory()
    {
        TempTree tree;
        tree.dir("c/sub/deeper");
        tree.dir("d/other");
        TestHost host;
        host.testDrives = {{tree.path("c"), "C"}, {tree.path("d"), "D"}};
        const QString startDirectory = QDir::currentPath();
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
        const std::map<int, QAction*> menu{{lang::kChineseBase, window.N1},
            {lang::kEnglishBase, window.English1}, {lang::kTraditionalChineseBase, window.N2},
            {lang::kJapaneseBase, window.N3}};
        menu.at(base)->trigger();
        auto text = [&](int offset) { return QString::fromStdString(host.loadString(base + offset)); };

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
        QCOMPARE(names.size(), static_cast<qsizetype>(named.size()));

        const std::vector<std::pair<QPushButton*, int>> buttons{{window.suiButton2, lang::text::Search},
            {window.suiButton4, lang::text::SearchAll}, {window.suiButton3, lang::text::Stop},
            {window.suiButton5, lang::text::Delete}, {window.suiButton1, lang::text::DeleteAll},
            {window.suiButton6, lang::text::ClearSystem}};
        QSet<QString> descriptions;
        for (const auto& [button, caption] : buttons) {
            QCOMPARE(AccessibleRole(button), QAccessible::Button);
            QCOMPARE(AccessibleName(button).trimmed(), text(caption).trimmed());
            const int offset = lang::text::SearchDescription + caption - lang::text::Search;
            QVERIFY2(!text(offset).isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(AccessibleDescription(button), text(offset));
            descriptions.insert(text(offset));
        }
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
        const QStringList order{QStringLiteral("DriveComboBox1"), QStringLiteral("eFileType"),
            QStringLiteral("suiButton2"), QStringLiteral("suiButton4"), QStringLiteral("suiButton3"),
            QStringLiteral("suiButton5"), QStringLiteral("suiButton1"), QStringLiteral("suiButton6"),
            QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("DirectoryListBox1"),
            QStringLiteral("suiCheckListBox1")};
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

private:
    TestEnvironment& environment_;
    TestHost setupHost_;
    QPalette lightPalette_;
    std::optional<testsupport::ScopedLanguage> language_; // from init() to cleanup()
};

VANTREL_WINDOW_TEST_MAIN(LookWindowTest)

#include "look_window_test.moc"
