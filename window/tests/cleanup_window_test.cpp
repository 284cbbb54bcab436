// SPDX-License-Identifier: GPL-3.0-or-later
// Delete, Delete All and Clear System on the real window, deleting real files in
// temporary trees, and where the keyboard is after a pass. Runs as an unprivileged user,
// so that permissions hold.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "app/list_summary.h"
#include "cleanup/system_batch.h"
#include "search/junk_search.h"
#include "testsupport/child_process.h"
#include "testsupport/found_in.h"
#include "testsupport/refusing_remover.h"
#include "testsupport/scoped_environment.h"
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

using Paths = std::vector<std::string>;

// Reads every row the result list holds, from 0 to size(), in list order.
Paths Listed(const TFVantrel& window)
{
    Paths out;
    for (std::size_t row = 0; row < window.results()->size(); ++row)
        out.emplace_back(window.results()->path(row));
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    // lstat does not follow links, so a link counts as existing even when its target is gone, and
    // removing the link shows as gone even when the target remains.
    return ::lstat(path.c_str(), &st) == 0;
}

// The size a search would have read for `path`.
host::FoundSize SizeOnDisk(const std::string& path)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    // The size of the entry itself, marked as known. A path that cannot be read gives the default
    // value, with no known size.
    return {static_cast<std::uint64_t>(st.st_size), true, false};
}

// Fills the result list as a search would, with the given rows ticked.
void List(TFVantrel& window, const Paths& paths, const std::vector<int>& ticked = {})
{
    std::vector<ResultListModel::Entry> entries;
    for (const auto& path : paths)
        entries.push_back({path, testsupport::FoundInParent(path), false, SizeOnDisk(path), {}});
    for (int row : ticked)
        entries[static_cast<std::size_t>(row)].ticked = true;
    // All rows are replaced at once, as a search result would be.
    window.results()->reset(entries);
}

QString Message(const std::string& path, const char* word)
{
    // The expected status text is "Del", then the path, then the word: "OK" after a file went,
    // "Defeated" when it stayed.
    return QStringLiteral("Del") + QString::fromStdString(path) + QLatin1String(word);
}

QListWidgetItem* ItemOf(TFVantrel& window, const std::string& folder)
{
    DirectoryList& list = *window.DirectoryListBox1;
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        // A row is found by what folderAt reports at its centre, not by the item's text, so the
        // match uses the same lookup the menu uses.
        if (list.folderAt(list.visualItemRect(item).center()) == folder)
            return item;
    }
    return nullptr;
}

// Right-clicks the directory list's row of `folder` and picks the protect item.
void ProtectFromMenu(TFVantrel& window, const std::string& folder)
{
    window.show(); // a menu opens on what is laid out
    // A failing QVERIFY returns from this helper only. The callers' later checks then fail on the
    // missing protection.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DirectoryList& list = *window.DirectoryListBox1;
    QListWidgetItem* item = ItemOf(window, folder);
    QVERIFY(item);
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    // The event carries both the viewport-local and the global position. sendEvent delivers it at
    // once, so the menu is filled before the next line looks at it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &event);
    // The menu opened for this row must offer the protect item before it is triggered.
    QVERIFY(window.PopupMenu1->actions().contains(window.ProtectFolder1));
    window.ProtectFolder1->trigger();
    // Triggering the action does not close the menu, so it is hidden here to leave no popup open
    // for later steps.
    window.PopupMenu1->hide();
}

// Opens a window on `root`, protects `folder` from its menu and closes it: the
// protection is marked at once and kept in the settings for the windows after it.
void ProtectInAWindowOfItsOwn(TestHost& host, const std::string& root, const std::string& folder)
{
    // The window is destroyed when this function returns. The protection must then come from the
    // settings that host keeps, not from this window.
    TFVantrel window(host);
    window.DirectoryListBox1->openDirectory(root);
    ProtectFromMenu(window, folder);
    QVERIFY(ItemOf(window, folder)->font().italic());
    // Only the protected folder is marked; its parent, the opened root, is not.
    QVERIFY(!ItemOf(window, root)->font().italic());
}

bool Contains(const Paths& paths, const std::string& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Right-clicks the result list and returns the menu it opened.
QMenu& OpenListMenu(TFVantrel& window)
{
    window.show(); // a menu opens on what is laid out
    // The lambda lets QVERIFY, which returns void on failure, run in a function that returns a
    // reference.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    QWidget* list = window.suiCheckListBox1->viewport();
    // The point (5, 5) lies inside the viewport, over the first row when there is one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list, &event);
    // The same PopupMenu1 serves as the directory list's menu too, and the caller must hide it.
    return *window.PopupMenu1;
}

// A throwaway Wine prefix with junk where the batch looks and a file it keeps; the
// Windows variables come from it alone while the object lives. The batch is written in
// a folder of the test's own, and run by the vantrel-batch beside the test program.
class ThrowawayPrefix
{
public:
    explicit ThrowawayPrefix(TestHost& host)
    {
        // Both spellings of each name are unset (nullopt), so no Windows variable from the test's
        // own environment reaches the batch.
        for (const char* name :
            {"SYSTEMDRIVE", "WINDIR", "USERPROFILE", "systemdrive", "windir", "UserProfile"})
            environment_.set(name, std::nullopt);
        // The prefix folder is only named here. Nothing under it exists until fill(), which the
        // no-prefix test relies on.
        environment_.set("WINEPREFIX", tree.path("prefix"));
        environment_.set("USER", "me");
        tree.dir("bin");
        // The batch goes beside the module, as clearSystemWritesTheBatchStartsItAndCoolsDown shows
        // with tree/vantrel and tree/Del.bat. Here that puts it in the tree's bin folder.
        host.module = tree.path("bin/vantrel");
        // With this flag set, the batch is run by the host instead of only being listed in
        // startedBatches.
        host.runBatches = true;
    }

    // Fills the prefix: the junk the batch removes, with its bytes, and a file it keeps.
    Paths fill()
    {
        kept = tree.file("prefix/drive_c/users/me/Desktop/notes.txt", "mine");
        // The three junk files hold 900, 24 and 1 bytes, 925 in all, which is the total the
        // preview and Clear System report.
        return {tree.file("prefix/drive_c/setup.log", std::string(900, 'l')),
            tree.file("prefix/drive_c/windows/old.bak", std::string(24, 'b')),
            tree.file("prefix/drive_c/users/me/Recent/r.lnk", "r")};
    }

    TempTree tree;
    std::string kept;

private:
    // Declared after `tree`, so it is destroyed first: the variables are restored before the
    // temporary tree goes away.
    testsupport::ScopedEnvironment environment_; // restores what set() changed
};

Paths Sorted(Paths paths)
{
    // Taken by value and sorted, so two lists can be compared whatever order the preview listed
    // them in.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class RefusingHost : public TestHost
{
public:
    std::unique_ptr<host::FileRemover> newFileRemover() override
    {
        // Wraps the host's usual remover, whose refusals send a file to the trash instead, as
        // aRefusedFileGoesToTheTrashWithoutAMessage shows.
        return std::make_unique<testsupport::RefusingRemover>(TestHost::newFileRemover());
    }
};

} // namespace

class CleanupWindowTest : public QObject
{
    Q_OBJECT
public:
    explicit CleanupWindowTest(TestEnvironment& environment)
        : env_(environment)
    {
    }

private slots:
    void init()
    {
        // An interval of 0 lets events run at every point, so the zero-delay timers and probes in
        // these tests fire while a pass is still running.
        EventPump::setIntervalMs(0);
        // Each test starts with a fresh stop request, which cleanup() releases again.
        stop_.emplace();
        // The trash is emptied first, so its checks see only the files of the current test.
        QDir(env_.path(QStringLiteral("data/Trash"))).removeRecursively();
    }

    void cleanup() { stop_.reset(); }

    void deleteWithNothingTickedKeepsEverythingAndSaysNothing()
    {
        TempTree tree;
        const Paths files = {tree.file("a.tmp"), tree.file("b.tmp")};
        TestHost host;
        TFVantrel window(host);
        List(window, files);
        window.StatusBar1->showMessage(QStringLiteral("before"));

        // suiButton5 deletes only the ticked rows. With none ticked it removes nothing and leaves
        // both the status text and the keep list as they were.
        QTest::mouseClick(window.suiButton5, Qt::LeftButton);

        QCOMPARE(Listed(window), files);
        QVERIFY(Exists(files[0]) && Exists(files[1]));
        QCOMPARE(window.StatusBar1->currentMessage(), QStringLiteral("before"));
        QCOMPARE(window.keepList()->size(), 0u);
    }

    void deleteRemovesTheTickedEntriesAndKeepsTheRestUntickedInOrder()
    {
        TempTree tree;
        const Paths files = {tree.file("a.tmp"), tree.file("b.tmp"), tree.file("c.tmp"), tree.file("d.tmp")};
        TestHost host;
        TFVantrel window(host);
        // Rows 1 and 3 are ticked, so b.tmp and d.tmp are to go.
        List(window, files, {1, 3});

        QTest::mouseClick(window.suiButton5, Qt::LeftButton);

        // The rows that remain keep their order and lose their ticks. The status names d.tmp, the
        // last file removed.
        QCOMPARE(Listed(window), (Paths{files[0], files[2]}));
        QVERIFY(!window.results()->isTicked(0) && !window.results()->isTicked(1));
        QVERIFY(Exists(files[0]) && !Exists(files[1]) && Exists(files[2]) && !Exists(files[3]));
        QCOMPARE(window.StatusBar1->currentMessage(), Message(files[3], "OK"));
    }

    void deleteAllRemovesEveryEntryWithItsButtonDisabledMeanwhile()
    {
        TempTree tree;
        // A byte that is not valid UTF-8 and a newline in the names show that paths are handled as
        // bytes.
        const Paths files = {tree.file("a.tmp"), tree.file("odd\xff name.tmp"), tree.file("new\nline.tmp")};
        TestHost host;
        TFVantrel window(host);
        List(window, files, {0});
        bool disabledDuringPass = false;
        // This timer fires inside the pass, because events run at every point. mouseClick returns
        // only when the pass has ended.
        QTimer::singleShot(0, &window, [&] { disabledDuringPass = !window.suiButton1->isEnabled(); });

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        QVERIFY(disabledDuringPass);
        // Once the pass is over, the button is on again.
        QVERIFY(window.suiButton1->isEnabled());
        // suiButton1 removes every row whether it is ticked or not: only row 0 was ticked, yet all
        // three files go.
        QCOMPARE(Listed(window), Paths{});
        for (const auto& file : files)
            QVERIFY(!Exists(file));
        // The status reports the last of the three files.
        QCOMPARE(window.StatusBar1->currentMessage(), Message(files[2], "OK"));
    }

    // Delete and Delete All started from the keyboard leave it on the result list, not on
    // the next button that was on while theirs were off (Clear System, one key from its batch).
    void afterAPassTheKeyboardIsOnTheResultList()
    {
        TempTree tree;
        TestHost host;
        TFVantrel window(host);
        QVERIFY(ShowActive(window));
        // The same steps run for Delete and then Delete All. Each round creates a.tmp and b.tmp
        // again, because the previous round deleted a.tmp.
        for (QPushButton* button : {window.suiButton5, window.suiButton1}) {
            const Paths files = {tree.file("a.tmp"), tree.file("b.tmp")};
            List(window, files, {0});
            // Tab focus puts the keyboard on the button the way a user would before pressing
            // Space.
            button->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasFocus());

            // Space presses the button, so the pass starts from the keyboard.
            QTest::keyClick(button, Qt::Key_Space);

            QVERIFY2(!Exists(files[0]), qPrintable(button->objectName()));
            QVERIFY2(window.suiCheckListBox1->hasFocus(),
                qPrintable(button->objectName() + QStringLiteral(": focus on ")
                    + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
        }
    }

    void aFileThatResistsStaysListedWithTheFailureMessage()
    {
        TempTree tree;
        const std::string stuck = tree.file("locked/stuck.tmp");
        const std::string loose = tree.file("loose.tmp");
        ::chmod(tree.path("locked").c_str(), 0555);
        TestHost host;
        TFVantrel window(host);
        List(window, {stuck, loose});

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        QVERIFY2(::geteuid() != 0, "this case needs an unprivileged user");
        // Delete All removes loose.tmp although nothing was ticked. Only the file that resisted
        // stays listed.
        QCOMPARE(Listed(window), Paths{stuck});
        QVERIFY(Exists(stuck) && !Exists(loose));
        QCOMPARE(window.StatusBar1->currentMessage(), Message(loose, "OK"));

        // A second pass with Delete on the stuck file alone ends "Defeated". Its row stays and is
        // unticked again.
        List(window, {stuck}, {0});
        QTest::mouseClick(window.suiButton5, Qt::LeftButton);
        QCOMPARE(window.StatusBar1->currentMessage(), Message(stuck, "Defeated"));
        QCOMPARE(Listed(window), Paths{stuck});
        QVERIFY(!window.results()->isTicked(0));
        ::chmod(tree.path("locked").c_str(), 0755);
    }

    // The summary beside the status line tells how far the pass has got, then what
    // was removed, what resisted and the space freed; the status line keeps its text.
    void theSummaryCountsTheDeletedTheResistingAndTheSpaceFreed()
    {
        TempTree tree;
        const std::string stuck = tree.file("locked/stuck.tmp", std::string(700, 's'));
        const std::string big = tree.file("big.tmp", std::string(3000, 'b'));
        const std::string small = tree.file("small.tmp", std::string(200, 'a'));
        const std::string unticked = tree.file("kept.tmp", std::string(5000, 'k'));
        ::chmod(tree.path("locked").c_str(), 0555);
        TestHost host;
        TFVantrel window(host);
        // Rows 0, 1 and 3 are ticked: stuck, big and small. kept.tmp, with its 5000 bytes, must
        // stay and not be counted.
        List(window, {stuck, big, unticked, small}, {0, 1, 3});
        QStringList during;
        QTimer probe;
        probe.setInterval(0);
        // A zero-interval timer records the summary at every turn of the event loop while the pass
        // runs, so each step of its progress is seen.
        QObject::connect(&probe, &QTimer::timeout, [&] { during << window.ListSummary->text(); });
        probe.start();

        QTest::mouseClick(window.suiButton5, Qt::LeftButton);
        probe.stop();

        QVERIFY2(::geteuid() != 0, "this case needs an unprivileged user");
        QVERIFY(!Exists(big) && !Exists(small) && Exists(stuck) && Exists(unticked));
        // The progress counts only the ticked rows, three here.
        QVERIFY(during.contains(QStringLiteral("Deleting 1 of 3")));
        QVERIFY(during.contains(QStringLiteral("Deleting 2 of 3")));
        // 3000 + 200 = 3200 bytes freed. The stuck file's 700 bytes are not counted, because it
        // stayed.
        QCOMPARE(window.ListSummary->text(),
            QStringLiteral("2 removed, 1 resisted, %1 freed")
                .arg(QString::fromStdString(app::SizeText(3200))));
        QCOMPARE(window.StatusBar1->currentMessage(), Message(small, "OK"));
        ::chmod(tree.path("locked").c_str(), 0755);
    }

    // A file listed twice (by a mask and by a junk type) is one file: removed once,
    // resisting once, its bytes freed once; a file gone before the pass freed nothing.
    void theSummaryCountsEachFileOnceAndOnlyWhatThisPassRemoved()
    {
        TempTree tree;
        Paths rows;
        for (const char* name : {"1.tmp", "2.tmp", "3.tmp", "4.tmp", "5.tmp"}) {
            rows.push_back(tree.file(name, std::string(1000, 'x')));
            // Each file is listed twice, so ten rows name five files of 1000 bytes each.
            rows.push_back(rows.back());
        }
        const std::string stuck = tree.file("locked/stuck.tmp", std::string(700, 's'));
        const std::string gone = tree.file("gone.tmp", std::string(9000, 'g'));
        // Three more rows follow: the stuck file twice and gone.tmp, which is listed at 9000
        // bytes.
        rows.insert(rows.end(), {stuck, stuck, gone});
        ::chmod(tree.path("locked").c_str(), 0555);
        TestHost host;
        TFVantrel window(host);
        // The sizes are read while gone.tmp still exists, and only then is it unlinked, so its row
        // carries bytes that no longer exist.
        List(window, rows);
        ::unlink(gone.c_str());

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        ::chmod(tree.path("locked").c_str(), 0755);

        QVERIFY2(::geteuid() != 0, "this case needs an unprivileged user");
        // gone.tmp leaves the list, and only the stuck file's two rows remain.
        QCOMPARE(Listed(window), (Paths{stuck, stuck}));
        // 5 × 1000 = 5000 bytes, about 4.88 KiB, which shows as 4.9 KiB. gone.tmp is not among the
        // 5 removed and adds none of its 9000 bytes.
        QCOMPARE(window.ListSummary->text(), QStringLiteral("5 removed, 1 resisted, 4.9 KiB freed"));
    }

    // Units of 1,024 bytes are named as such, and one file is one file.
    void sizesAndCountsReadRight()
    {
        TempTree tree;
        // Exactly 1024 bytes, which should read "1.0 KiB", and a single file, which should read "1
        // file".
        tree.file("only.tmp", std::string(1024, 'x'));
        TestHost host;
        TFVantrel window(host);
        window.eFileType->setText(QStringLiteral("only.tmp"));
        window.DirectoryListBox1->openDirectory(tree.root());

        // suiButton2 runs the search. The click returns once it has finished, so the summary can
        // be read straight away.
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);

        QVERIFY2(window.ListSummary->text().startsWith(QStringLiteral("1 file, 1.0 KiB, in ")),
            qPrintable(window.ListSummary->text()));
    }

    // The status line keeps its words; the row itself says why its file stayed.
    void aFileThatStaysSaysWhyOnItsRow()
    {
        TempTree tree;
        const std::string denied = tree.file("locked/stuck.tmp");
        const std::string held = tree.file("held.tmp", "open elsewhere");
        const std::string shielded = tree.file("shield/inside.tmp");
        ::chmod(tree.path("locked").c_str(), 0555);
        // A sleep process keeps held.tmp in use, and its pid shows in that row's reason.
        testsupport::ChildProcess holder({"/bin/sleep", "30"}, held);
        TestHost host;
        TFVantrel window(host);
        window.DirectoryListBox1->openDirectory(tree.root());
        // shield is protected before the rows are listed, so the pass is refused for inside.tmp.
        ProtectFromMenu(window, tree.path("shield"));
        List(window, {denied, held, shielded});

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        ::chmod(tree.path("locked").c_str(), 0755);

        QVERIFY2(::geteuid() != 0, "this case needs an unprivileged user");
        // All three rows stay, in order, each with its own reason.
        QCOMPARE(Listed(window), (Paths{denied, held, shielded}));
        QVERIFY(Exists(denied) && Exists(held) && Exists(shielded));
        const auto reason = [&](int row) {
            return window.results()
                ->data(window.results()->index(row), ResultListModel::kReasonRole)
                .toString();
        };
        QCOMPARE(reason(0), QStringLiteral("permission denied"));
        QCOMPARE(reason(1), QStringLiteral("in use by sleep (%1)").arg(holder.pid()));
        QCOMPARE(reason(2), QStringLiteral("inside a protected folder"));
        // The tooltip gives the path and the reason on its second line.
        QCOMPARE(window.results()->data(window.results()->index(2), Qt::ToolTipRole).toString(),
            QString::fromStdString(shielded) + QStringLiteral("\ninside a protected folder"));
        // The status reports only the last row, and the reasons live on the rows.
        QCOMPARE(window.StatusBar1->currentMessage(), Message(shielded, "Defeated"));
    }

    // A folder protected from the directory list's menu is marked, kept in the
    // settings, never searched and never deleted from, until the user clears it.
    void aProtectedFolderIsNeitherSearchedNorDeletedFrom()
    {
        TempTree tree;
        const std::string outside = tree.file("a.tmp");
        const std::string inside = tree.file("keep/b.tmp");
        const std::string deeper = tree.file("keep/deep/c.tmp");
        TestHost host;
        // The same host is used, so the protection set in the earlier window is read from its
        // settings.
        ProtectInAWindowOfItsOwn(host, tree.root(), tree.path("keep"));
        TFVantrel window(host); // the protection outlives the window
        window.eFileType->setText(QStringLiteral("*.tmp"));
        window.DirectoryListBox1->openDirectory(tree.root());
        // The new window marks the folder as soon as it is listed.
        QVERIFY(ItemOf(window, tree.path("keep"))->font().italic());

        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        const Paths found = Listed(window);
        QVERIFY(Contains(found, outside));
        // The search skips the protected folder and every folder below it.
        QVERIFY(!Contains(found, inside));
        QVERIFY(!Contains(found, deeper));

        // A search started inside the protected tree finds nothing there either.
        window.DirectoryListBox1->openDirectory(tree.path("keep/deep"));
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        QCOMPARE(Listed(window), Paths{});

        List(window, {inside, deeper});
        // Even when its files are listed directly, Delete All leaves them in place.
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        QVERIFY(Exists(inside) && Exists(deeper));

        window.DirectoryListBox1->openDirectory(tree.path(""));
        // Picking the item again on a protected folder clears the protection.
        ProtectFromMenu(window, tree.path("keep")); // clears it
        QVERIFY(!ItemOf(window, tree.path("keep"))->font().italic());
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        // Once the protection is cleared, a search reaches even the deepest file.
        QVERIFY(Contains(Listed(window), deeper));
    }

    // While another program holds the settings, which folders are protected is not known:
    // a delete pass does not start and says why, and runs once the settings can be read.
    void aDeletePassWaitsUntilTheProtectedFoldersAreKnown()
    {
        TempTree tree;
        const std::string inside = tree.file("keep/a.tmp");
        const std::string outside = tree.file("b.tmp");
        TestHost host;
        ProtectInAWindowOfItsOwn(host, tree.root(), tree.path("keep"));
        // The shell takes an flock on the settings lock file, prints "held" and then keeps the
        // lock for 30 seconds.
        testsupport::ChildProcess holder(
            {"/bin/sh", "-c", "exec 9>>\"$0\" && flock 9 && echo held && exec sleep 30",
                env_.path(QStringLiteral("config/vantrel/.machine.reg.lock")).toStdString()});
        // The test waits for "held", so the lock is certain to be taken before the window reads
        // the settings.
        QVERIFY(holder.awaitOutput());
        TFVantrel window(host);
        List(window, {inside, outside});
        // The status is cleared, so the message checked below can only come from this pass.
        window.StatusBar1->clearMessage();

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        QVERIFY(Exists(inside) && Exists(outside));
        QCOMPARE(Listed(window), (Paths{inside, outside}));
        QCOMPARE(window.StatusBar1->currentMessage(),
            QStringLiteral("The settings are in use by another program; they were not read or saved"));

        // Killing the holder frees the lock, and waiting for it makes sure it is gone before the
        // second click.
        holder.kill(SIGKILL);
        holder.wait();
        // Now that the settings can be read, the pass runs. The protected file stays and the other
        // goes.
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        QVERIFY(Exists(inside) && !Exists(outside));
        QCOMPARE(Listed(window), Paths{inside});
    }

    void aRefusedFileGoesToTheTrashWithoutAMessage()
    {
        TempTree tree;
        const std::string file = tree.file("refused.tmp", "content");
        RefusingHost host;
        TFVantrel window(host);
        List(window, {file});
        window.StatusBar1->showMessage(QStringLiteral("before"));

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        QCOMPARE(Listed(window), Paths{});
        QVERIFY(!Exists(file));
        // Sending the file to the trash leaves the earlier status text untouched.
        QCOMPARE(window.StatusBar1->currentMessage(), QStringLiteral("before"));
        // The trash under the test's data folder holds both the file and its .trashinfo record.
        QVERIFY(QFile::exists(env_.path(QStringLiteral("data/Trash/files/refused.tmp"))));
        QVERIFY(QFile::exists(env_.path(QStringLiteral("data/Trash/info/refused.tmp.trashinfo"))));
    }

    void aListedSymbolicLinkIsRemovedAndItsTargetKept()
    {
        TempTree tree;
        const std::string precious = tree.file("precious/keep.doc", "valuable");
        // One link points to a file and one to a folder. The folder's file must survive both.
        const std::string link = tree.symlink(precious, "link.tmp");
        const std::string dirLink = tree.symlink(tree.path("precious"), "dir.tmp");
        TestHost host;
        TFVantrel window(host);
        List(window, {link, dirLink});

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        // Both links go and the target file stays, because the pass removes the link itself, not
        // what it points to.
        QVERIFY(!Exists(link) && !Exists(dirLink));
        QVERIFY(Exists(precious));
        QCOMPARE(Listed(window), Paths{});
    }

    void aVanishedFileCountsAsRemovedAndADirectoryIsNeverRemovedInstead()
    {
        TempTree tree;
        const std::string gone = tree.file("gone.tmp");
        const std::string nowADirectory = tree.file("became-a-dir.tmp");
        TestHost host;
        TFVantrel window(host);
        List(window, {gone, nowADirectory});
        ::unlink(gone.c_str());
        ::unlink(nowADirectory.c_str());
        // The second path is now a folder with a file inside it.
        tree.file("became-a-dir.tmp/inside.doc");

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        // The vanished file leaves the list without complaint. The folder stays listed and is
        // reported "Defeated", with its content kept.
        QCOMPARE(Listed(window), Paths{nowADirectory});
        QVERIFY(Exists(tree.path("became-a-dir.tmp/inside.doc")));
        QCOMPARE(window.StatusBar1->currentMessage(), Message(nowADirectory, "Defeated"));
    }

    void aFolderSwappedForALinkAfterTheSearchIsNotDeletedThrough()
    {
        TempTree tree;
        const Paths found = {tree.file("r/a/b/x.tmp"), tree.file("r/a/b/y.bak")};
        const Paths outside = {tree.file("o/x.tmp", "precious"), tree.file("o/y.bak", "precious")};
        TestHost host;
        TFVantrel window(host);
        window.eFileType->setText(QStringLiteral("*.tmp,*.bak"));
        // Every junk type is unticked, so only the two masks decide what is found, and the list is
        // exactly the two files in r/a/b.
        for (int row = 0; row < window.cbFileTypeList->count(); ++row)
            window.cbFileTypeList->item(row)->setCheckState(Qt::Unchecked);
        window.DirectoryListBox1->openDirectory(tree.path("r"));
        QTest::mouseClick(window.suiButton2, Qt::LeftButton);
        QCOMPARE(Listed(window), found);

        // r/a/b is moved away and replaced by a link to o, so the listed paths now lead to o/x.tmp
        // and o/y.bak.
        QCOMPARE(::rename(tree.path("r/a/b").c_str(), tree.path("r/moved").c_str()), 0);
        tree.symlink(tree.path("o"), "r/a/b");
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        // The files in o, reached through the new link, are left untouched.
        QVERIFY(Exists(outside[0]) && Exists(outside[1]));
        QCOMPARE(Listed(window), found);
        // Both rows stay, and the status ends on the last of them.
        QCOMPARE(window.StatusBar1->currentMessage(), Message(found[1], "Defeated"));
    }

    void aPassDeletesOnlyWhatTheUserSawWhenItStarted()
    {
        TempTree tree;
        const Paths listed = {tree.file("one.tmp"), tree.file("two.tmp"), tree.file("three.tmp")};
        const std::string other = tree.file("other/unseen.tmp");
        TestHost host;
        TFVantrel window(host);
        // The opened folder is `other`, so a search started during the pass would list unseen.tmp.
        window.DirectoryListBox1->openDirectory(tree.path("other"));
        List(window, listed, {0});
        bool searchEnabled = true;
        // This runs inside the pass: it records whether Search or Delete is on, then tries every
        // action and ticks another row.
        QTimer::singleShot(0, &window, [&] {
            searchEnabled = window.suiButton2->isEnabled() || window.suiButton5->isEnabled();
            // Neither a search nor a tick made during the pass changes what it deletes.
            window.suiButton2Click();
            window.suiButton4Click();
            window.suiButton1Click();
            window.results()->setTicked(2, true);
        });

        QTest::mouseClick(window.suiButton5, Qt::LeftButton);

        QVERIFY(!searchEnabled);
        // Only row 0, ticked when the pass started, is gone. unseen.tmp was never listed, so it
        // still exists.
        QVERIFY(!Exists(listed[0]) && Exists(listed[1]) && Exists(listed[2]) && Exists(other));
        QCOMPARE(Listed(window), (Paths{listed[1], listed[2]}));
        // Once the pass is over, all three buttons are on again.
        QVERIFY(window.suiButton2->isEnabled() && window.suiButton5->isEnabled()
            && window.suiButton1->isEnabled());
        QVERIFY(!window.deleting());
    }

    void clearSystemWritesTheBatchStartsItAndCoolsDown()
    {
        TempTree tree;
        TestHost host;
        host.module = tree.path("vantrel");
        TFVantrel window(host);
        // A stop request is raised beforehand, and Clear System must lower it.
        search::StopRequested = true;

        QTest::mouseClick(window.suiButton6, Qt::LeftButton);

        QVERIFY(!search::StopRequested);
        // suiButton6 starts Clear System. The button then stays off while Timer1 runs a cool-down
        // of 120000 ms, two minutes.
        QVERIFY(!window.suiButton6->isEnabled());
        QVERIFY(window.Timer1->isActive());
        QCOMPARE(window.Timer1->interval(), 120000);
        // The batch is written beside the module, so tree/vantrel gives tree/Del.bat.
        QCOMPARE(host.startedBatches, Paths{tree.path("Del.bat")});
        QFile batch(QString::fromStdString(tree.path("Del.bat")));
        QVERIFY(batch.open(QIODevice::ReadOnly));
        // The same bytes the batch writer is held to, line for line.
        QByteArray expected;
        for (const auto line : cleanup::kBatchLines)
            expected += QByteArray(line.data(), static_cast<qsizetype>(line.size())) + "\r\n";
        QCOMPARE(expected.count("\r\n"), 15);
        QCOMPARE(batch.readAll(), expected);

        // The first tick of the timer ends the cool-down (brought forward here).
        window.Timer1->start(10);
        QTRY_VERIFY(window.suiButton6->isEnabled());
        // The first tick also stops the timer, so the cool-down ends only once.
        QVERIFY(!window.Timer1->isActive());
    }

    void aProgramFolderThatCannotBeWrittenSendsTheBatchToTheStateFolder()
    {
        TempTree tree;
        tree.dir("readonly");
        ::chmod(tree.path("readonly").c_str(), 0555);
        TestHost host;
        // The module's folder cannot be written, so the batch must go to the state folder instead.
        host.module = tree.path("readonly/vantrel");
        TFVantrel window(host);

        QTest::mouseClick(window.suiButton6, Qt::LeftButton);

        const std::string fallback = env_.path(QStringLiteral("state/vantrel/Del.bat")).toStdString();
        QCOMPARE(host.startedBatches, Paths{fallback});
        // The batch exists in the state folder, and no copy was left in the read-only folder.
        QVERIFY(Exists(fallback) && !Exists(tree.path("readonly/Del.bat")));
        QVERIFY(!window.suiButton6->isEnabled());
        QVERIFY(window.Timer1->isActive());
        ::chmod(tree.path("readonly").c_str(), 0755);
    }

    void noWritableFolderEndsClearSystemWithTheMessage()
    {
        TempTree tree;
        tree.dir("readonly");
        ::chmod(tree.path("readonly").c_str(), 0555);
        TestHost host;
        host.module = tree.path("readonly/vantrel");
        // The old value is saved so it can be put back after the click.
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        // The state home also points into the read-only folder, so the fallback cannot be written
        // either.
        TestEnvironment::set("XDG_STATE_HOME", QString::fromStdString(tree.path("readonly")));
        TFVantrel window(host);

        QTest::mouseClick(window.suiButton6, Qt::LeftButton);

        // The variable is put back before the checks, so a failing check cannot leave it changed
        // for later tests.
        TestEnvironment::set("XDG_STATE_HOME", QString::fromUtf8(state));
        QCOMPARE(window.StatusBar1->currentMessage(),
            QStringLiteral("Cannot create file \"%1\". Permission denied")
                .arg(QString::fromStdString(tree.path("readonly/vantrel/Del.bat"))));
        QVERIFY(host.startedBatches.empty());
        QVERIFY(!window.suiButton6->isEnabled());
        // The button still goes off and the cool-down still starts, although no batch was written
        // or run.
        QVERIFY(window.Timer1->isActive());
        ::chmod(tree.path("readonly").c_str(), 0755);
    }

    void theTrashItemIsStoredAndDeleteThenMovesFilesIntoTheTrash()
    {
        TempTree tree;
        const std::string file = tree.file("a.tmp", "content");
        TestHost host;
        {
            TFVantrel window(host);
            QMenu& menu = OpenListMenu(window);
            QVERIFY(menu.actions().contains(window.MoveToTrash1));
            QVERIFY(window.MoveToTrash1->isCheckable() && !window.MoveToTrash1->isChecked());
            QCOMPARE(window.MoveToTrash1->text(), QStringLiteral("Move to the trash instead of deleting"));
            window.MoveToTrash1->trigger();
            menu.hide();
        }
        QFile hive(env_.hive());
        QVERIFY(hive.open(QIODevice::ReadOnly));
        // The choice is stored in the settings hive as "MoveToTrash"="1".
        QVERIFY(hive.readAll().contains("\"MoveToTrash\"=\"1\""));

        TFVantrel window(host); // the next start reads it back
        QMenu& menu = OpenListMenu(window);
        QVERIFY(window.MoveToTrash1->isChecked());
        menu.hide();
        List(window, {file}, {0});
        QTest::mouseClick(window.suiButton5, Qt::LeftButton);

        QCOMPARE(Listed(window), Paths{});
        QVERIFY(!Exists(file));
        QVERIFY(QFile::exists(env_.path(QStringLiteral("data/Trash/files/a.tmp"))));
        QVERIFY(QFile::exists(env_.path(QStringLiteral("data/Trash/info/a.tmp.trashinfo"))));
        QCOMPARE(window.StatusBar1->currentMessage(), Message(file, "OK"));
        // A trash pass reports what it moved and what resisted, with no space freed.
        QCOMPARE(window.ListSummary->text(), QStringLiteral("1 moved to the trash, 0 resisted"));

        // A second trigger unticks the option again.
        window.MoveToTrash1->trigger(); // off again: deleting as before
        const std::string next = tree.file("b.tmp");
        List(window, {next});
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
        QVERIFY(!Exists(next));
        QVERIFY(!QFile::exists(env_.path(QStringLiteral("data/Trash/files/b.tmp"))));
        // A file made with no content given holds one byte here, and deleting it again reports the
        // bytes freed.
        QCOMPARE(window.ListSummary->text(), QStringLiteral("1 removed, 0 resisted, 1 bytes freed"));
    }

    void clearSystemWithoutAPrefixSaysThereIsNothingToClear()
    {
        TestHost host;
        // The prefix is never filled, so there is no drive_c.
        ThrowawayPrefix prefix(host); // never filled: no drive_c, and HOME has no .wine
        TFVantrel window(host);
        QTest::mouseClick(window.suiButton6, Qt::LeftButton);

        // The batch runs on its own, so the summary is polled for up to 60 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(
            window.ListSummary->text(), QStringLiteral("nothing to clear: no Windows folders found"), 60000);
    }

    // The preview removes nothing; Clear System then removes exactly the files it listed
    // and, when its batch ends, says how many and their size while the rest goes on.
    void thePreviewListsWhatClearSystemThenRemovesAndReports()
    {
        TestHost host;
        ThrowawayPrefix prefix(host);
        const Paths junk = prefix.fill();
        TFVantrel window(host);
        QCOMPARE(window.PreviewClearSystem1->text(), QStringLiteral("Preview Clear System"));

        window.PreviewClearSystem1->trigger();

        // The preview lists exactly the three junk files, in any order, and removes none of them.
        QCOMPARE(Sorted(Listed(window)), Sorted(junk));
        for (const auto& path : junk)
            QVERIFY(Exists(path));
        // The preview total is 900 + 24 + 1 = 925 bytes.
        QCOMPARE(window.ListSummary->text(), QStringLiteral("Clear System would remove 3 files, 925 bytes"));
        QVERIFY(host.startedBatches.empty());

        QTest::mouseClick(window.suiButton6, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            window.ListSummary->text(), QStringLiteral("Cleared 3 files, 925 bytes"), 60000);
        // The batch removes the three listed files, while the Desktop file survives.
        for (const auto& path : junk)
            QVERIFY(!Exists(path));
        QVERIFY(Exists(prefix.kept));
        // Once the batch has ended, its watch timer stops, but the button stays off for the
        // cool-down.
        QVERIFY(!window.ClearSystemWatch1->isActive());
        QVERIFY(!window.suiButton6->isEnabled());
    }

    void deleteAllTakesThePreviewsFilesThroughTheDeletePass()
    {
        TestHost host;
        ThrowawayPrefix prefix(host);
        const Paths junk = prefix.fill();
        TFVantrel window(host);
        window.PreviewClearSystem1->trigger();
        QCOMPARE(Listed(window).size(), junk.size());
        ::chmod(prefix.tree.path("prefix/drive_c/windows").c_str(), 0555);

        QTest::mouseClick(window.suiButton1, Qt::LeftButton);

        ::chmod(prefix.tree.path("prefix/drive_c/windows").c_str(), 0755);
        QVERIFY2(::geteuid() != 0, "this case needs an unprivileged user");
        // Only old.bak stays listed.
        QCOMPARE(Listed(window), Paths{junk[1]}); // its folder refused both ways
        QVERIFY(!Exists(junk[0]) && Exists(junk[1]) && !Exists(junk[2]));
        // 900 + 1 = 901 bytes freed. old.bak's 24 bytes are not counted, because it resisted.
        QCOMPARE(window.ListSummary->text(), QStringLiteral("2 removed, 1 resisted, 901 bytes freed"));
        // Delete All handles the preview's rows itself and starts no batch.
        QVERIFY(host.startedBatches.empty());
    }

private:
    TestEnvironment& env_;
    // Wrapped in an optional, so it can be made in init() and released in cleanup() for each test.
    std::optional<testsupport::ScopedStopRequest> stop_; // from init() to cleanup()
};

VANTREL_WINDOW_TEST_MAIN(CleanupWindowTest)

#include "cleanup_window_test.moc"
