// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a small, scaled screen (1280x800 at a scale of 2: 640x400 to the window)
// and narrowed by the user: it fits the screen at start, and every command stays inside
// the window, whole and apart from the others; wide again, the row is as designed.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include "window/UVantrel.h"
#include "window/tests/test_host.h"
#include "window/tests/window_test_main.h"

namespace {

constexpr int kScale = 2;
constexpr QSize kScreenPixels(1280, 800);

std::vector<QWidget*> CommandRow(TFVantrel& window)
{
    return {window.DriveComboBox1, window.eFileType, window.suiButton2, window.suiButton4, window.suiButton3,
        window.suiButton5, window.suiButton1, window.suiButton6};
}

QRect InWindow(TFVantrel& window, QWidget* control)
{
    return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
}

// Every control of the command row is shown whole inside the window, above the middle
// band, and overlaps no other.
void VerifyReachable(TFVantrel& window)
{
    const auto row = CommandRow(window);
    const QRect band(window.Splitter1->mapTo(&window, QPoint(0, 0)), window.Splitter1->size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        QWidget* control = row[i];
        const QRect place = InWindow(window, control);
        const QByteArray where = control->objectName().toLatin1() + " at " + QByteArray::number(place.x())
            + "," + QByteArray::number(place.y()) + " in a window " + QByteArray::number(window.width()) + "x"
            + QByteArray::number(window.height());
        QVERIFY2(control->isVisible(), where.constData());
        QVERIFY2(window.rect().contains(place), where.constData());
        QVERIFY2(control->visibleRegion() == QRegion(control->rect()), where.constData());
        QVERIFY2(place.bottom() < band.top(), where.constData());
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(!place.intersects(InWindow(window, row[j])), where.constData());
    }
}

} // namespace

class NarrowWindowTest : public QObject
{
    Q_OBJECT
public:
    explicit NarrowWindowTest(TestEnvironment&) { }

private slots:
    void theScreenIsTheSmallOne()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().size(), kScreenPixels / kScale);
        QCOMPARE(screen->devicePixelRatio(), qreal(kScale));
    }

    void theWindowFitsTheScreenAtStartWithEveryCommandReachable()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QRect room = window.screen()->availableGeometry();
        QVERIFY2(room.contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1x%2 at %3,%4")
                           .arg(window.width())
                           .arg(window.height())
                           .arg(window.x())
                           .arg(window.y())));
        QCOMPARE(window.frameGeometry().size(), room.size()); // as large as fits
        VerifyReachable(window);
    }

    void everyCommandStaysReachableAsTheWindowNarrows()
    {
        TestHost host;
        TFVantrel window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int width : {744, 600, 480, 320, 240}) {
            window.resize(width, 400);
            QTRY_COMPARE(window.width(), width);
            QTRY_COMPARE(window.suiImagePanel1->width(), width);
            VerifyReachable(window);
        }
        // Wide enough again, every control is back in its designed place.
        window.resize(1043, 400);
        QTRY_COMPARE(window.suiImagePanel1->width(), 1043);
        QCOMPARE(window.suiImagePanel1->height(), 52);
        const std::vector<QRect> design{{8, 17, 145, 19}, {160, 16, 113, 21}, {279, 13, 68, 27},
            {351, 13, 68, 27}, {423, 13, 68, 27}, {495, 13, 65, 27}, {567, 13, 70, 27}, {640, 13, 97, 27}};
        const auto row = CommandRow(window);
        for (std::size_t i = 0; i < row.size(); ++i)
            QCOMPARE(row[i]->geometry(), design[i]);
    }
};

// A screen of 1280x800 pixels, through the offscreen platform's configuration, at a scale of 2.
int main(int argc, char** argv)
{
    TestEnvironment environment;
    const QString config = environment.path(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(
               QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kScreenPixels.width())
                   .arg(kScreenPixels.height())
                   .toUtf8())
            < 0) {
        std::fprintf(stderr, "test environment: cannot write %s\n", qPrintable(config));
        return 1;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    ProductPage::prepareEngine();
    VantrelApplication application(argc, argv);
    NarrowWindowTest test(environment);
    return QTest::qExec(&test, argc, argv);
}

#include "narrow_window_test.moc"
