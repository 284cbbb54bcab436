// SPDX-License-Identifier: GPL-3.0-or-later
// The product page strip as an ordinary user runs it: the product site over http in a
// sandboxed engine, the shipped page when the site cannot be reached, and what an engine
// without a sandbox is given instead.
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <sched.h>

#include <cerrno>
#include <cstring>

#include "integration/product_page.h"
#include "testsupport/child_process.h"
#include "window/UVantrel.h"
#include "window/tests/local_http_server.h"
#include "window/tests/test_host.h"
#include "window/tests/window_test_main.h"

namespace {

const QString kAddress = QStringLiteral("http://vantrel.example/pro/htm.htm?id=44&name=Vantrel&L=");

// The text the strip shows, as its renderer lays it out (no script involved).
QString ShownText(ProductPage& page)
{
    QString text;
    bool done = false;
    page.page()->toPlainText([&](const QString& shown) {
        text = shown;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(no answer)");
    return text;
}

// Why the strip cannot show the product site here; empty when it can. The program keeps an
// engine it runs without a sandbox (as root) to the shipped page; Chromium's sandbox needs a
// user namespace, which the kernel refuses inside a chroot and in many containers.
QString WhyNoSandbox()
{
    if (!ProductPage::sandboxAvailable())
        return QStringLiteral("the engine runs without a sandbox here (as root): the strip shows only the "
                              "shipped page");
    // An engine told to run without one needs none.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return {};
    // In a child: a process with several threads cannot make one.
    const int refused = testsupport::RunInChild([] { return ::unshare(CLONE_NEWUSER) == 0 ? 0 : errno; }, 10);
    if (refused == 0)
        return {};
    return QStringLiteral("the kernel gives no user namespace here (%1), so Chromium has no sandbox")
        .arg(refused > 0 ? QString::fromLocal8Bit(std::strerror(refused))
                         : QStringLiteral("the probe failed"));
}

// The strip alone, 800 by 70 and shown, beside a server of the site's pages on 127.0.0.1.
struct ServedStrip
{
    ServedStrip()
    {
        page.resize(800, 70);
        page.show();
    }
    LocalHttpServer server{QStringLiteral(VANTREL_SITE_DIR)};
    ProductPage page;
};

} // namespace

class ProductPageWindowTest : public QObject
{
    Q_OBJECT
public:
    explicit ProductPageWindowTest(TestEnvironment& environment)
        : env_(environment)
    {
    }

private slots:
    void init() { QFile::remove(env_.hive()); }

    void onlyAnEngineWithoutSandboxIsKeptToTheShippedPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("cn") << QStringLiteral("cn") << QStringLiteral("cn");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("en");
        QTest::newRow("tw") << QStringLiteral("tw") << QStringLiteral("tw");
        QTest::newRow("jp") << QStringLiteral("jp") << QStringLiteral("jp");
        QTest::newRow("upper case") << QStringLiteral("JP") << QStringLiteral("jp");
        QTest::newRow("unknown") << QStringLiteral("xx") << QString();
        QTest::newRow("none") << QString() << QString();
    }

    void onlyAnEngineWithoutSandboxIsKeptToTheShippedPage()
    {
        QFETCH(QString, language);
        QFETCH(QString, fragment);
        const QString address = kAddress + language;

        const PagePlan sandboxed = ProductPage::planFor(address, true);
        QCOMPARE(sandboxed.url, QUrl(address));
        QVERIFY(sandboxed.javascript);
        QVERIFY(!sandboxed.shippedOnly);

        const PagePlan unsandboxed = ProductPage::planFor(address, false);
        QCOMPARE(unsandboxed.url.scheme(), QStringLiteral("qrc"));
        QCOMPARE(unsandboxed.url.path(), QStringLiteral("/vantrel/site/pro/htm.htm"));
        QCOMPARE(unsandboxed.url.fragment(), fragment);
        QVERIFY(!unsandboxed.javascript);
        QVERIFY(unsandboxed.shippedOnly);
    }

    void anOrdinaryUserHasTheSandbox() { QVERIFY(ProductPage::sandboxAvailable()); }

    void theShippedPageOnlyPlanLoadsNothingElseAndRunsNoScript()
    {
        ServedStrip served;
        QVERIFY(served.server.isListening());
        LocalHttpServer& server = served.server;
        ProductPage& page = served.page;
        QSignalSpy complete(&page, &ProductPage::documentComplete);
        const QString address = server.address(QStringLiteral("/pro/htm.htm?id=44&name=Vantrel&L=tw"));

        page.navigate(ProductPage::planFor(address, false));
        QVERIFY(complete.wait(30000));
        page.WebBrowser2DocumentComplete();

        QCOMPARE(page.url(), QUrl(QStringLiteral("qrc:/vantrel/site/pro/htm.htm#tw")));
        QVERIFY(!page.settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
        QVERIFY(!page.settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
        // The language comes from the fragment alone.
        const QString text = ShownText(page);
        QVERIFY2(text.contains(QStringLiteral("釋放磁碟空間")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("junk files")), qPrintable(text));
        // A link to anywhere else goes nowhere.
        page.load(QUrl(address));
        QVERIFY(complete.wait(30000));
        QCOMPARE(server.requests, 0);
        QVERIFY2(!ShownText(page).contains(QStringLiteral("junk files")), "the remote page stayed away");
    }

    void theStripShowsTheLocalPageWithoutScrollBars()
    {
        if (const QString why = WhyNoSandbox(); !why.isEmpty())
            QSKIP(qPrintable(why));
        LocalHttpServer server(QStringLiteral(VANTREL_SITE_DIR));
        QVERIFY(server.isListening());
        TestHost host;
        host.strings[20013]
            = server.address(QStringLiteral("/pro/htm.htm?id=44&name=Vantrel&L=en")).toStdString();
        TFVantrel window(host);
        window.show();
        QSignalSpy complete(window.WebBrowser2, &ProductPage::documentComplete);
        QVERIFY(complete.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!window.WebBrowser2->busy(), 10000);

        auto evaluate = [&](const QString& script) {
            QVariant result;
            bool done = false;
            window.WebBrowser2->page()->runJavaScript(script, [&](const QVariant& value) {
                result = value;
                done = true;
            });
            if (!QTest::qWaitFor([&] { return done; }, 10000))
                return QVariant(QStringLiteral("(no answer)"));
            return result;
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(QStringLiteral("getComputedStyle(document.documentElement).overflow")),
            QVariant(QStringLiteral("hidden")), 10000);
        QCOMPARE(evaluate(QStringLiteral("getComputedStyle(document.body).overflow")),
            QVariant(QStringLiteral("hidden")));
        QVERIFY(
            evaluate(QStringLiteral("document.documentElement.scrollHeight > window.innerHeight")).toBool());
        QCOMPARE(evaluate(QStringLiteral("new URLSearchParams(location.search).get('L')")),
            QVariant(QStringLiteral("en")));
        QCOMPARE(window.WebBrowser2->height(), 70);
        QCOMPARE(window.StatusBar1->currentMessage(), QString());
        QVERIFY(server.requests >= 1);
    }

    // The product page is loaded once: a language chosen later does not load it again,
    // while the shipped page, once it stands in, takes each new language.
    void theProductPageStaysAndTheShippedPageFollowsTheLanguage()
    {
        ServedStrip served;
        QVERIFY(served.server.isListening());
        LocalHttpServer& server = served.server;
        ProductPage& page = served.page;
        QSignalSpy complete(&page, &ProductPage::documentComplete);
        const QString address = server.address(QStringLiteral("/pro/htm.htm?id=44&name=Vantrel&L=en"));
        page.navigate(PagePlan{QUrl(address), false, false}); // as a sandboxed engine would, without scripts
        QVERIFY(complete.wait(30000));
        QSignalSpy loads(&page, &QWebEngineView::loadStarted);
        auto pageRequests = [&] { return server.paths.count(QStringLiteral("/pro/htm.htm")); };
        QCOMPARE(pageRequests(), 1);

        page.followLanguage(kAddress + QStringLiteral("jp"));
        QTest::qWait(200);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(page.url(), QUrl(address));
        QCOMPARE(pageRequests(), 1);

        page.navigate(ProductPage::planFor(address, false));
        QVERIFY(complete.wait(30000));
        for (const char* language : {"jp", "cn", "tw", "en"}) {
            page.followLanguage(kAddress + QLatin1String(language));
            QTRY_COMPARE_WITH_TIMEOUT(page.url(),
                QUrl(QStringLiteral("qrc:/vantrel/site/pro/htm.htm#") + QLatin1String(language)), 10000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(
            ShownText(page).contains(QStringLiteral("junk files")), "English again", 10000);
        QCOMPARE(pageRequests(), 1);
    }

    void anUnloadablePageGivesWayToTheShippedOne_data()
    {
        QTest::addColumn<QString>("address");
        // Nothing listens on port 9; the .invalid domain never resolves.
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:9/pro/htm.htm?id=44&name=Vantrel&L=jp");
        QTest::newRow("unknown host")
            << QStringLiteral("http://vantrel.invalid/pro/htm.htm?id=44&name=Vantrel&L=jp");
    }

    void anUnloadablePageGivesWayToTheShippedOne()
    {
        QFETCH(QString, address);
        TestHost host;
        host.strings[20013] = address.toStdString();
        TFVantrel window(host);
        window.show();
        QSignalSpy complete(window.WebBrowser2, &ProductPage::documentComplete);
        QVERIFY(complete.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!window.WebBrowser2->busy(), 10000);

        QCOMPARE(window.WebBrowser2->url(), QUrl(QStringLiteral("qrc:/vantrel/site/pro/htm.htm#jp")));
        const QString text = ShownText(*window.WebBrowser2);
        QVERIFY2(text.contains(QStringLiteral("ディスクの空き容量")), qPrintable(text));
        QVERIFY(!window.WebBrowser2->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
        QCOMPARE(complete.count(), 1);
        QCOMPARE(window.StatusBar1->currentMessage(), QString());

        // The shipped page standing in takes the language chosen now.
        window.N2->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(
            window.WebBrowser2->url(), QUrl(QStringLiteral("qrc:/vantrel/site/pro/htm.htm#tw")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            ShownText(*window.WebBrowser2).contains(QStringLiteral("釋放磁碟空間")), 10000);
    }

private:
    TestEnvironment& env_;
};

VANTREL_WINDOW_TEST_MAIN(ProductPageWindowTest)

#include "product_page_window_test.moc"
