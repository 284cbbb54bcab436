// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls under their designer names, the start-up sequence,
// and the handlers that wire each control to the logic below.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class DirectoryList;
class DriveDirectories;
class WindowPatterns;
class EventPump;
class ProductPage;
class ResultListModel;
class WindowSearch;

namespace host {
class Host;
}

class TFVantrel : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFVantrel(host::Host& host, QWidget* parent = nullptr);
    ~TFVantrel() override;

    // Controls (the designer's names).
    QWidget* suiForm1 = nullptr;
    QFrame* suiImagePanel1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QLineEdit* eFileType = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* suiButton4 = nullptr;
    QPushButton* suiButton5 = nullptr;
    QPushButton* suiButton6 = nullptr;
    QPushButton* suiButton7 = nullptr;
    QLineEdit* asp = nullptr;
    QLineEdit* htm = nullptr;
    QPlainTextEdit* MBat = nullptr;
    QTabWidget* suiPageControl1 = nullptr;
    QWidget* suiTabSheet1 = nullptr;
    QWidget* suiTabSheet2 = nullptr;
    DirectoryList* DirectoryListBox1 = nullptr;
    QListWidget* cbFileTypeList = nullptr;
    QSplitter* Splitter1 = nullptr;
    QListView* suiCheckListBox1 = nullptr;
    QScrollBar* suiScrollBar1 = nullptr;
    QFrame* suiImagePanel2 = nullptr;
    ProductPage* WebBrowser2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The status bar's right-hand part: what the list holds, or how a delete pass goes.
    QLabel* ListSummary = nullptr;
    QListView* suiCheckListBox2 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* English1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    // Shown above the language items when the menu opens on the result list.
    QAction* TickAll1 = nullptr;
    QAction* TickNone1 = nullptr;
    QAction* InvertTicks1 = nullptr;
    QAction* TickSeparator1 = nullptr;

    ResultListModel* results() const { return results_; }
    ResultListModel* keepList() const { return keepList_; }
    // The skinned frame's caption.
    QString frameCaption() const { return frameCaption_; }
    // The drive-list row's volume root.
    std::string driveRoot(int row) const;
    // True while a delete pass runs.
    bool deleting() const { return deleting_; }
    // True while a search runs (nested ones included).
    bool searching() const { return searching_ > 0; }
    host::Host& host() const { return host_; }
    // Whether a search reads each listed file's size (on by default; the benchmark
    // measures the search both ways).
    void setCountSizes(bool count) { countSizes_ = count; }

    // Handlers.
    void FormCreate();
    void DriveComboBox1Change();
    void suiButton2Click();
    void suiButton4Click();
    void suiButton3Click();
    void suiButton5Click();
    void suiButton1Click();
    void suiButton6Click();
    void Timer1Timer();
    void N1Click();
    void English1Click();
    void N2Click();
    void N3Click();
    void ApplyLanguage();
    void ApplicationEvents1Exception(const QString& message);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCommandRow();
    void buildMiddleBand();
    void buildBottom();
    void buildHidden();
    void wireHandlers();
    void chainTabOrder();
    void nameControls();
    void fillDrives();
    void setDefaultTicks();
    void adoptInterfaceFont();
    void runDeletePass(bool tickedOnly);
    void setListCommandsEnabled(bool enabled);
    void runSearch(const std::function<void(WindowSearch&)>& walk);
    template <typename Handler>
    void connectClick(QPushButton* button, Handler handler);

    host::Host& host_;
    ResultListModel* results_ = nullptr;
    ResultListModel* keepList_ = nullptr;
    std::unique_ptr<DriveDirectories> driveDirectories_;
    std::unique_ptr<WindowPatterns> patterns_; // what the mask field and the type list ask for
    QString frameCaption_;
    bool deleting_ = false;
    bool countSizes_ = true;
    int searching_ = 0;
};
