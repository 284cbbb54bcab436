// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: every control under its designer name, and the code that builds them.
#pragma once

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QWidget;
class DirectoryList;
class ProductPage;
class ResultListModel;

namespace host {
class Host;
}

namespace Ui {

class TFVantrel
{
public:
    QWidget* suiForm1 = nullptr; // the skinned frame's client area: command row, middle band, product page
    QFrame* suiImagePanel1 = nullptr; // the command row along the top
    QComboBox* DriveComboBox1 = nullptr; // Drives: choosing one opens its last directory
    QLineEdit* eFileType = nullptr; // Mask field: the masks a search looks for; Enter searches
    QPushButton* suiButton1 = nullptr; // Delete All: deletes every listed entry
    QPushButton* suiButton2 = nullptr; // Search: searches the open directory
    QPushButton* suiButton3 = nullptr; // Stop: ends the running search
    QPushButton* suiButton4 = nullptr; // Search All: searches every drive
    QPushButton* suiButton5 = nullptr; // Delete: deletes the ticked entries
    QPushButton* suiButton6 = nullptr; // Clear System: starts the system clean-up batch
    QPushButton* suiButton7 = nullptr; // Batch rename: kept from the design, hidden
    QLineEdit* asp = nullptr; // kept from the design, hidden
    QLineEdit* htm = nullptr; // kept from the design, hidden
    QPlainTextEdit* MBat = nullptr; // hidden: the lines of the system clean-up batch
    QTabWidget* suiPageControl1 = nullptr; // the left column's tabs: directories and junk file types
    QWidget* suiTabSheet1 = nullptr; // Directory tab
    QWidget* suiTabSheet2 = nullptr; // File type tab
    DirectoryList* DirectoryListBox1 = nullptr; // Directory tree: the directory Search searches
    QListWidget* cbFileTypeList = nullptr; // Junk file types: the ticked ones join the masks
    QSplitter* Splitter1 = nullptr; // divides the left column from the result list
    QListView* suiCheckListBox1 = nullptr; // Result list: the found files, each with a tick box
    QScrollBar* suiScrollBar1 = nullptr; // the skin's scroll bar, hidden (the list scrolls itself)
    QFrame* suiImagePanel2 = nullptr; // the strip along the bottom that holds the product page
    ProductPage* WebBrowser2 = nullptr; // Product page: the web page shown in the bottom strip
    QStatusBar* StatusBar1 = nullptr; // Status line: the file being looked at, or a message
    // The status bar's right-hand part: what the list holds, or how a delete pass goes.
    QLabel* ListSummary = nullptr;
    QListView* suiCheckListBox2 = nullptr; // hidden: the entries a delete pass keeps
    QTimer* Timer1 = nullptr; // enables Clear System again two minutes after it was pressed
    QMenu* PopupMenu1 = nullptr; // context menu: the languages, and the tick commands on the list
    QAction* N1 = nullptr; // Chinese
    QAction* English1 = nullptr; // English
    QAction* N2 = nullptr; // Traditional Chinese
    QAction* N3 = nullptr; // Japanese
    QActionGroup* Languages1 = nullptr; // the four above: the current language's item checked
    // Shown above the language items when the menu opens on the result list.
    QAction* TickAll1 = nullptr; // ticks every entry
    QAction* TickNone1 = nullptr; // clears every tick
    QAction* InvertTicks1 = nullptr; // turns every tick over
    QAction* TickSeparator1 = nullptr; // separates the tick commands from the languages
    // Shown first when the menu opens on the result list: they act on the row under the pointer.
    QAction* OpenFolder1 = nullptr; // opens the folder that holds the row's file
    QAction* CopyPath1 = nullptr; // copies the row's path
    QAction* RowSeparator1 = nullptr; // separates them from the tick commands
    // Shown above the language items when the menu opens on a row of the directory list.
    QAction* ProtectFolder1 = nullptr; // checked: the row's folder is protected
    // Shown with the tick commands: checked, Delete and Delete All move files into the trash.
    QAction* MoveToTrash1 = nullptr;
    // Always shown above the language items: lists what Clear System would remove.
    QAction* PreviewClearSystem1 = nullptr;
    QAction* PreviewSeparator1 = nullptr; // separates it from the languages
    // Looks now and then whether the Clear System batch has ended and left its report.
    QTimer* ClearSystemWatch1 = nullptr;

    // Builds the controls on FVantrel; the result list shows results, the hidden list keepList.
    void setupUi(
        QMainWindow* FVantrel, host::Host& host, ResultListModel* results, ResultListModel* keepList);

private:
    void buildCommandRow();
    void buildMiddleBand(host::Host& host, ResultListModel* results);
    void buildBottom(QMainWindow* FVantrel);
    void buildHidden(QMainWindow* FVantrel, ResultListModel* keepList);
    void chainTabOrder();
};

} // namespace Ui
