// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up in each language, the language menu (and what follows a switch: the summary,
// the product page, the menu's mark), the interface font, the desktop shortcut and the
// product page strip, on the real window offscreen.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <csignal>
#include <optional>
#include <tuple>
#include <vector>

#include "app/list_summary.h"
#include "integration/product_page.h"
#include "locale/language.h"
#include "testsupport/child_process.h"
#include "testsupport/scoped_language.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/temp_tree.h"
#include "window/UVantrel.h"
#include "window/directory_list.h"
#include "window/result_list_model.h"
#include "window/tests/local_http_server.h"
#include "window/tests/test_host.h"
#include "window/tests/window_test_main.h"

namespace {

// The nine texts each language test compares: the window title, the captions of six buttons and
// the texts of the two tabs. Shown fills the fields by position, so their order here and the brace
// order there must agree.
struct Captions
{
    QString title, search, searchAll, stop, del, delAll, clear, tab1, tab2;
};

// Maps the buttons by position: suiButton2 is search, suiButton4 search all, suiButton3 stop,
// suiButton5 del, suiButton1 del all, suiButton6 clear, followed by the texts of tabs 0 and 1.
Captions Shown(const TFVantrel& w)
{
    return {w.windowTitle(), w.suiButton2->text(), w.suiButton4->text(), w.suiButton3->text(),
        w.suiButton5->text(), w.suiButton1->text(), w.suiButton6->text(), w.suiPageControl1->tabText(0),
        w.suiPageControl1->tabText(1)};
}

// QCOMPARE on Captions needs this equality, which compares field by field. A default Captions
// holds nine null strings, and these compare equal to the empty captions the window shows when no
// table applies.
bool operator==(const Captions& a, const Captions& b)
{
    return a.title == b.title && a.search == b.search && a.searchAll == b.searchAll && a.stop == b.stop
        && a.del == b.del && a.delAll == b.delAll && a.clear == b.clear && a.tab1 == b.tab1
        && a.tab2 == b.tab2;
}

// QCOMPARE uses this on a mismatch to print both sides as the nine texts joined by '|', so a
// failure shows which caption differs.
char* toString(const Captions& c)
{
    return QTest::toString(
        QStringList{c.title, c.search, c.searchAll, c.stop, c.del, c.delAll, c.clear, c.tab1, c.tab2}.join(
            QLatin1Char('|')));
}

// Expected texts for each language. The trailing space in kEnglish's del-all caption is part of
// the expected text.
const Captions kChinese{QStringLiteral("Vantrel2.4"), QStringLiteral("搜索"), QStringLiteral("全盘搜索"),
    QStringLiteral("停止"), QStringLiteral("删除"), QStringLiteral("全部删除"),
    QStringLiteral("清除系统垃圾"), QStringLiteral("目录"), QStringLiteral("垃圾文件类型")};
const Captions kEnglish{QStringLiteral("Vantrel2.4"), QStringLiteral("Search"), QStringLiteral("Search All"),
    QStringLiteral("Stop"), QStringLiteral("Del"), QStringLiteral("Del All "), QStringLiteral("Clear System"),
    QStringLiteral("Directory"), QStringLiteral("FileType")};
const Captions kTraditional{QStringLiteral("Vantrel2.4"), QStringLiteral("搜索"), QStringLiteral("全盤搜索"),
    QStringLiteral("停止"), QStringLiteral("刪除"), QStringLiteral("全部刪除"),
    QStringLiteral("清除系統垃圾"), QStringLiteral("目錄"), QStringLiteral("垃圾文件類型")};
const Captions kJapanese{QStringLiteral("Vantrel2.4"), QStringLiteral("検索"), QStringLiteral("総合検索"),
    QStringLiteral("停止"), QStringLiteral("削除"), QStringLiteral("すべて削除"), QStringLiteral("系統削除"),
    QStringLiteral("ディレクトリ"), QStringLiteral("ファイルの種類")};
// Captions the window shows when start-up ends before a language is applied: a different title and
// a different del-all caption from kChinese.
const Captions kDesign{QStringLiteral("Vantrel 2.5"), QStringLiteral("搜索"), QStringLiteral("全盘搜索"),
    QStringLiteral("停止"), QStringLiteral("删除"), QStringLiteral("全部清除"),
    QStringLiteral("清除系统垃圾"), QStringLiteral("目录"), QStringLiteral("垃圾文件类型")};

// Returns an empty string when the file cannot be opened, so a hive the window never wrote makes
// the contains() checks fail instead of erroring.
QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Parent directories are made first, so a hive path under a fresh config directory works. A
// failing QVERIFY here returns from this helper only, and the calling test's own checks then fail.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Prepends the registry export header and a blank line, with CRLF line ends, to key and value
// lines written in the same form.
QByteArray Hive(const QByteArray& body)
{
    return "Windows Registry Editor Version 5.00\r\n\r\n" + body;
}

} // namespace

class LanguageWindowTest : public QObject
{
    Q_OBJECT
public:
    explicit LanguageWindowTest(TestEnvironment& environment)
        : env_(environment)
    {
    }

private slots:
    // Runs before every test function and every data row: the stored hive and the desktop are
    // wiped, LANG is reset to C, and only then is the scoped language taken, to be held until
    // cleanup.
    void init()
    {
        QFile::remove(env_.hive());
        QDir(env_.desktop()).removeRecursively();
        QDir().mkpath(env_.desktop());
        TestEnvironment::set("LANG", QStringLiteral("C"));
        language_.emplace();
    }

    void cleanup() { language_.reset(); }

    // Each row gives the LANG value, the captions expected and the base stored as BeginStr. zh_HK
    // has no table of its own and falls back to English with 20000, the same as C.
    void startsInTheSystemLanguageAndStoresIt_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<Captions>("captions");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ja_JP") << QStringLiteral("ja_JP.UTF-8") << kJapanese << QStringLiteral("40000");
        QTest::newRow("zh_TW") << QStringLiteral("zh_TW.UTF-8") << kTraditional << QStringLiteral("30000");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN.UTF-8") << kChinese << QStringLiteral("10000");
        QTest::newRow("zh_HK") << QStringLiteral("zh_HK.UTF-8") << kEnglish << QStringLiteral("20000");
        QTest::newRow("C") << QStringLiteral("C") << kEnglish << QStringLiteral("20000");
    }

    // For example, the ja_JP row expects kJapanese, an empty status line, and "BeginStr"="40000"
    // written to the hive during construction alone.
    void startsInTheSystemLanguageAndStoresIt()
    {
        QFETCH(QString, lang);
        QFETCH(Captions, captions);
        QFETCH(QString, stored);
        TestEnvironment::set("LANG", lang);
        TestHost host;

        TFVantrel window(host);

        QCOMPARE(Shown(window), captions);
        QCOMPARE(window.frameCaption(), captions.title);
        QCOMPARE(window.StatusBar1->currentMessage(), QString());
        QVERIFY(ReadFile(env_.hive()).contains(QStringLiteral("\"BeginStr\"=\"%1\"").arg(stored)));
    }

    // The hive holds 40000 (Japanese) while LANG says en_US, and the Japanese captions are
    // expected.
    void aStoredChoiceWinsOverTheSystemLanguage()
    {
        WriteFile(env_.hive(),
            Hive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\r\n\"BeginStr\"=\"40000\"\r\n"));
        TestEnvironment::set("LANG", QStringLiteral("en_US.UTF-8"));
        TestHost host;

        TFVantrel window(host);

        QCOMPARE(Shown(window), kJapanese);
    }

    // A switch re-texts the captions at once and stores the choice; the summary says
    // what it said (the counts of the last search, the ticked rows) in the new language,
    // the product page strip opens the new language's page, and the menu marks the
    // current language. The status line is left as it was.
    void theMenuSwitchesAtOnceStoresTheChoiceAndKeepsThePage()
    {
        TestHost host;
        TFVantrel window(host);
        // The URL and the spy are taken right after construction, so only loads caused by the
        // switches below are counted.
        const QUrl page = window.WebBrowser2->url();
        QSignalSpy loads(window.WebBrowser2, &QWebEngineView::loadStarted);
        const QString status = window.StatusBar1->currentMessage();

        // Actions and bases are parallel lists, matched by index: N3 goes with 40000, N1 with
        // 10000, N2 with 30000 and English1 with 20000.
        const std::vector<std::pair<QAction*, Captions>> choices = {{window.N3, kJapanese},
            {window.N1, kChinese}, {window.N2, kTraditional}, {window.English1, kEnglish}};
        const QStringList bases = {QStringLiteral("40000"), QStringLiteral("10000"), QStringLiteral("30000"),
            QStringLiteral("20000")};
        for (std::size_t i = 0; i < choices.size(); ++i) {
            choices[i].first->trigger();
            QCOMPARE(Shown(window), choices[i].second);
            QVERIFY(ReadFile(env_.hive()).contains(QStringLiteral("\"BeginStr\"=\"%1\"").arg(bases[int(i)])));
        }
        // The product page loads once; only the shipped page standing in for it (where the
        // engine has no sandbox) follows the language.
        if (ProductPage::sandboxAvailable()) {
            QCOMPARE(loads.count(), 0);
            QCOMPARE(window.WebBrowser2->url(), page);
        }
        QCOMPARE(window.StatusBar1->currentMessage(), status);
        // N1 keeps its caption 中文 whatever the current language.
        QCOMPARE(window.N1->text(), QStringLiteral("中文"));
    }

    void theMenuSwitchesEverythingAtOnceAndStoresTheChoice()
    {
        const testsupport::ScopedStopRequest stop;
        testsupport::TempTree tree;
        // Two files of 2048 and 100 bytes: 2148 bytes, which is 2148/1024 ≈ 2.1 KiB, the size each
        // translated summary below expects.
        tree.file("a.tmp", std::string(2048, 'a'));
        tree.file("b.tmp", std::string(100, 'b'));
        TestHost host;
        TFVantrel window(host);
        const QList<QAction*> items = {window.N1, window.English1, window.N2, window.N3};
        QCOMPARE(window.English1->isChecked(), true);
        window.eFileType->clear();
        window.DirectoryListBox1->openDirectory(tree.root());
        // suiButton2 is the search button in kEnglish, so this runs the search over the tree
        // opened above.
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        // Ticks row 0, which the summary reports as one ticked item.
        window.results()->setTicked(0, true);
        const QString english = window.ListSummary->text();
        // The time taken cannot be known in advance, so it is read from the English summary (for
        // example ", in 0.01 s | ") and put into each expected translation.
        const QRegularExpressionMatch seconds
            = QRegularExpression(QStringLiteral(", in ([0-9.]+) s \\| ")).match(english);
        QVERIFY2(seconds.hasMatch(), qPrintable(english));
        // Row 0 may be either file, so the ticked size is taken from the model and not written
        // out.
        const QString tickedSize = QString::fromStdString(app::SizeText(window.results()->size(0).bytes));
        const QString status = window.StatusBar1->currentMessage();

        struct Choice
        {
            QAction* item;
            Captions captions;
            QString base, page, summary;
        };
        const QString s = seconds.captured(1);
        // English comes last and must give back the exact text read before any switch, so the
        // summary survives a round trip through every language.
        const std::vector<Choice> choices = {
            {window.N3, kJapanese, QStringLiteral("40000"), QStringLiteral("jp"),
                QStringLiteral("2 ファイル、2.1 KiB、%1 秒 | チェック済み 1 件、%2").arg(s, tickedSize)},
            {window.N1, kChinese, QStringLiteral("10000"), QStringLiteral("cn"),
                QStringLiteral("2 个文件，2.1 KiB，用时 %1 秒 | 已勾选 1 项，%2").arg(s, tickedSize)},
            {window.N2, kTraditional, QStringLiteral("30000"), QStringLiteral("tw"),
                QStringLiteral("2 個檔案，2.1 KiB，用時 %1 秒 | 已勾選 1 項，%2").arg(s, tickedSize)},
            {window.English1, kEnglish, QStringLiteral("20000"), QStringLiteral("en"), english},
        };
        for (const auto& choice : choices) {
            choice.item->trigger();
            QCOMPARE(Shown(window), choice.captions);
            QVERIFY(ReadFile(env_.hive()).contains(QStringLiteral("\"BeginStr\"=\"%1\"").arg(choice.base)));
            QCOMPARE(window.ListSummary->text(), choice.summary);
            // The shipped page in its language: standing in where the engine has no sandbox, or
            // once the product site (which the tests cannot reach) has failed.
            QTRY_VERIFY2_WITH_TIMEOUT(window.WebBrowser2->url().toString().endsWith(choice.page),
                qPrintable(window.WebBrowser2->url().toString()), 10000);
            // Only the action just triggered is checked, so the menu marks exactly one language.
            for (QAction* item : items)
                QCOMPARE(item->isChecked(), item == choice.item);
        }
        QCOMPARE(window.StatusBar1->currentMessage(), status);
        QCOMPARE(window.N1->text(), QStringLiteral("中文"));
    }

    // A stored value that does not parse stops start-up: the error appears on the status line, the
    // kDesign captions stay, no shortcut is written, no page is loaded and every file type row is
    // left unchecked.
    void aStoredValueThatIsNoIntegerEndsStartUpBeforeAnythingIsApplied()
    {
        WriteFile(
            env_.hive(), Hive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\r\n\"BeginStr\"=\"2x\"\r\n"));
        TestHost host;

        TFVantrel window(host);

        QCOMPARE(window.StatusBar1->currentMessage(), QStringLiteral("'2x' is not a valid integer value"));
        QCOMPARE(Shown(window), kDesign);
        QVERIFY(QDir(env_.desktop()).entryList(QDir::Files).isEmpty());
        QVERIFY(window.WebBrowser2->url().isEmpty());
        for (int row = 0; row < window.cbFileTypeList->count(); ++row)
            QCOMPARE(window.cbFileTypeList->item(row)->checkState(), Qt::Unchecked);
        // The window still works.
        window.English1->trigger();
        // The menu still applies a language after the failed start-up.
        QCOMPARE(Shown(window), kEnglish);
    }

    void aSettingsLockHeldElsewhereGivesTheWindowWithoutTheSettingsAndSaysSo()
    {
        const QByteArray stored
            = Hive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\r\n\"BeginStr\"=\"40000\"\r\n");
        WriteFile(env_.hive(), stored);
        // A program that took the lock and keeps it, as a second Vantrel stopped with Ctrl+Z would.
        testsupport::ChildProcess holder(
            {"/bin/sh", "-c", "exec 9>>\"$0\" && flock 9 && echo held && exec sleep 30",
                env_.path(QStringLiteral("config/vantrel/.machine.reg.lock")).toStdString()});
        // Waiting for "held" ensures the lock is taken before the window is built.
        QVERIFY(holder.awaitOutput());
        TestHost host;

        TFVantrel window(host);

        // The system's language, not the stored one; the status line says why.
        QCOMPARE(Shown(window), kEnglish);
        QCOMPARE(window.StatusBar1->currentMessage(),
            QStringLiteral("The settings are in use by another program; they were not read or saved"));
        // A language chosen meanwhile is applied but not stored, and the window says so in it.
        const std::vector<std::tuple<QAction*, Captions, QString>> choices
            = {{window.N1, kChinese, QStringLiteral("设置正被另一个程序使用，未能读取或保存")},
                {window.N2, kTraditional, QStringLiteral("設定正被另一個程式使用，未能讀取或儲存")},
                {window.N3, kJapanese,
                    QStringLiteral("設定は別のプログラムが使用中のため、読み込みも保存もできませんでした")}};
        for (const auto& [action, captions, message] : choices) {
            // The status line is cleared before each switch, so the message compared afterwards
            // comes from that switch.
            window.StatusBar1->clearMessage();
            action->trigger();
            QCOMPARE(Shown(window), captions);
            QCOMPARE(window.StatusBar1->currentMessage(), message);
        }
        // The hive is unchanged byte for byte, proving that none of the three choices was saved.
        QCOMPARE(ReadFile(env_.hive()), QString::fromUtf8(stored));

        // Once the lock is let go, the next choice is stored again.
        holder.kill(SIGKILL);
        holder.wait();
        window.StatusBar1->clearMessage();
        window.English1->trigger();
        // An empty status line after this switch shows the save went through without the lock
        // message.
        QCOMPARE(window.StatusBar1->currentMessage(), QString());
        QVERIFY(ReadFile(env_.hive()).contains(QStringLiteral("\"BeginStr\"=\"20000\"")));
    }

    // " $10" is read as 16, which names no caption table, so every caption is empty and no
    // language item is checked.
    void aStoredBaseThatNamesNoTableGivesEmptyCaptions()
    {
        WriteFile(
            env_.hive(), Hive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\r\n\"BeginStr\"=\" $10\"\r\n"));
        TestHost host;

        TFVantrel window(host);

        QCOMPARE(lang::LanguageBase, 16);
        QCOMPARE(Shown(window), Captions{});
        for (QAction* item : {window.N1, window.English1, window.N2, window.N3})
            QVERIFY(!item->isChecked());
        // The shortcut's file name is built from the empty title, leaving ".desktop".
        QVERIFY(QFile::exists(env_.desktop() + QStringLiteral("/.desktop")));
    }

    // The first window is destroyed before the second is built. Hidden files are listed too, so a
    // stray ".desktop" would also show up.
    void everyStartLeavesOneShortcutToTheProgram()
    {
        TestHost host;
        {
            TFVantrel first(host);
        }
        TFVantrel second(host);

        const QStringList entries = QDir(env_.desktop()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(entries, QStringList{QStringLiteral("Vantrel.desktop")});
        const QString entry = ReadFile(env_.desktop() + QStringLiteral("/Vantrel.desktop"));
        const QString program = QString::fromStdString(host.modulePath());
        // The Exec line must hold the host's module path in quotes.
        QVERIFY2(entry.contains(QStringLiteral("Exec=\"%1\"").arg(program)), qPrintable(entry));
        QVERIFY(entry.contains(QStringLiteral("Name=Vantrel")));
        QVERIFY(QFileInfo(env_.desktop() + QStringLiteral("/Vantrel.desktop")).isExecutable());
    }

    // The family comes from the FontPackage value, cut to its first 31 characters ("A Very Long
    // Font Family Name Th"), at 9 points.
    void theInterfaceFontComesFromTheAssociation()
    {
        WriteFile(env_.hive(),
            Hive("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\FontAssoc\\"
                 "Associated DefaultFonts]\r\n\"FontPackage\"=\"A Very Long Font Family Name "
                 "That Goes On\"\r\n"));
        TestHost host;

        TFVantrel window(host);

        const QString cut = QStringLiteral("A Very Long Font Family Name Th");
        QCOMPARE(window.font().family(), cut);
        QCOMPARE(window.font().pointSize(), 9);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 window.suiButton2, window.cbFileTypeList, window.suiCheckListBox1, window.suiTabSheet1})
            QCOMPARE(w->font().family(), cut);
        // These three widgets keep MS Sans Serif and do not take the associated family.
        for (QWidget* w :
            std::initializer_list<QWidget*>{window.DriveComboBox1, window.eFileType, window.StatusBar1})
            QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
    }

    // A dword where a string is expected stops start-up at the font only: the message appears, and
    // the captions, the checked file type row and the default font still follow.
    void aFontAssociationOfTheWrongTypeEndsStartUpAtTheFontOnly()
    {
        WriteFile(env_.hive(),
            Hive("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\FontAssoc\\"
                 "Associated DefaultFonts]\r\n\"FontPackage\"=dword:00000001\r\n"));
        TestHost host;

        TFVantrel window(host);

        QCOMPARE(window.StatusBar1->currentMessage(), QStringLiteral("Invalid data type for 'FontPackage'"));
        QCOMPARE(Shown(window), kEnglish);
        QCOMPARE(window.cbFileTypeList->item(1)->checkState(), Qt::Checked);
        QCOMPARE(window.font().family(), QStringLiteral("MS Sans Serif"));
    }

    // Runs only where the web engine has no sandbox. String 40013, the Japanese product address,
    // is pointed at a local server, so a request from the strip would be counted.
    void asRootTheStripShowsOnlyTheShippedPage()
    {
        if (ProductPage::sandboxAvailable())
            QSKIP("Chromium keeps its sandbox for an ordinary user; the shipped-page-only strip is for root");
        LocalHttpServer server(QStringLiteral(VANTREL_SITE_DIR));
        QVERIFY(server.isListening());
        TestHost host;
        host.strings[40013]
            = server.address(QStringLiteral("/pro/htm.htm?id=44&name=Vantrel&L=jp")).toStdString();
        TestEnvironment::set("LANG", QStringLiteral("ja_JP.UTF-8"));
        TFVantrel window(host);
        window.show();
        QSignalSpy complete(window.WebBrowser2, &ProductPage::documentComplete);
        // Showing the window lets the page load; the test then waits up to 30 s for
        // documentComplete.
        QVERIFY(complete.wait(30000));

        // The strip shows the shipped qrc page with the language as its fragment, and not the
        // server's URL.
        QCOMPARE(window.WebBrowser2->url(), QUrl(QStringLiteral("qrc:/vantrel/site/pro/htm.htm#jp")));
        const QWebEngineSettings* settings = window.WebBrowser2->settings();
        QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
        QVERIFY(!settings->testAttribute(QWebEngineSettings::ShowScrollBars));
        QString text;
        // toPlainText answers through a callback, so the text is collected here and QTRY waits up
        // to 10 s for it to arrive.
        window.WebBrowser2->page()->toPlainText([&](const QString& shown) { text = shown; });
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 10000);
        QVERIFY2(text.contains(QStringLiteral("ディスクの空き容量")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("junk files")), qPrintable(text));
        // Zero requests prove the strip never contacted the configured host.
        QCOMPARE(server.requests, 0);
        QCOMPARE(window.StatusBar1->currentMessage(), QString());
    }

    // String 20013, the English product address, points at port 9 on the loopback address; after
    // the failed load the captions and the checked file type row must be as usual.
    void anUnreachableProductHostChangesNothingElse()
    {
        TestHost host;
        // Nothing listens on this port.
        host.strings[20013] = "http://127.0.0.1:9/pro/htm.htm?id=44&name=Vantrel&L=en";
        TFVantrel window(host);
        QSignalSpy complete(window.WebBrowser2, &ProductPage::documentComplete);
        QVERIFY(complete.wait(30000));

        QCOMPARE(Shown(window), kEnglish);
        QCOMPARE(window.cbFileTypeList->item(1)->checkState(), Qt::Checked);
    }

private:
    TestEnvironment& env_;
    // Emplaced in init after LANG is reset, and reset in cleanup, so each test function and data
    // row gets its own.
    std::optional<testsupport::ScopedLanguage> language_; // from init() to cleanup()
};

VANTREL_WINDOW_TEST_MAIN(LanguageWindowTest)

#include "language_window_test.moc"
