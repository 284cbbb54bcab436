// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/UVantrel.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "app/window_texts.h"
#include "cleanup/system_batch.h"
#include "host/error.h"
#include "locale/language.h"
#include "search/junk_types.h"
#include "win32/application_events.h"
#include "win32/control_ids.h"
#include "win32/deepblue.h"
#include "win32/message_pump.h"
#include "win32/wide_text.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TFVantrel";
// A private message that the constructor sends so that FormCreate runs inside dispatch, where the
// handler count and the exception guard apply like they do for any other message. WM_APP and above
// do not clash with the system's own messages.
constexpr UINT kFormCreate = WM_APP + 1; // runs FormCreate through the one dispatch
constexpr UINT kWatchIntervalMs = 250; // a report is a few lines: reading it costs next to nothing
// 120000 ms is two minutes. setClearSystemWaiting arms the ClearSystemWait timer with it, and when
// that timer fires, handle calls Timer1Timer.
constexpr UINT kClearSystemWaitMs = 120000;
// useInterfaceFont turns points into pixels with it. At 96 dots per inch, -MulDiv(9, 96, 72) gives
// a height of -12.
constexpr int kInterfacePointSize = 9;
constexpr WORD kArrowCursor = 32512; // IDC_ARROW
constexpr WORD kSplitterCursor = 32644; // IDC_SIZEWE
constexpr int kTabRowMargin = 2; // pixels below the tabs
constexpr int kTabsLeftMargin = 10; // pixels left of the first tab
// fitSummary subtracts this from the status width when it sets the first part's end.
constexpr int kSummaryPadding = 16; // pixels around the summary's text

// The command buttons, in the row's order after the drive list and the mask field.
struct ButtonDesign
{
    // The child's identifier, passed as its menu handle, so WM_COMMAND and WM_DRAWITEM can tell
    // the buttons apart.
    int id;
    const wchar_t* caption;
};
// The array order is the order createButtons adds the buttons to commandRow_, and so the order
// they are created in.
constexpr ButtonDesign kButtons[]
    = {{ids::Search, L"搜索"}, {ids::SearchAll, L"全盘搜索"}, {ids::Stop, L"停止"},
        {ids::DeleteTicked, L"删除"}, {ids::DeleteAll, L"全部清除"}, {ids::ClearSystem, L"清除系统垃圾"}};

// One of the system's cursors (IDC_ARROW, IDC_SIZEWE), named by its number.
HCURSOR SystemCursor(WORD id)
{
    // With a null instance, LoadCursorW takes the cursor number in place of a name. The cast
    // through ULONG_PTR widens the number to pointer size first.
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id)));
}

void RegisterWindowClass()
{
    // The static lambda runs once per process, however many windows are built. If registration
    // fails, the constructor's CreateWindowExW then fails and throws host::Error.
    static const bool registered = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = DefWindowProcW; // replaced per window, once it knows its object
        type.hInstance = GetModuleHandleW(nullptr);
        type.hIcon = LoadIconW(type.hInstance, L"MAINICON");
        type.hCursor = SystemCursor(kArrowCursor);
        // The class brush erases every part of the client area that paint does not draw itself.
        type.hbrBackground = CreateSolidBrush(deepblue::kBody);
        type.lpszClassName = kWindowClass;
        return RegisterClassExW(&type) != 0;
    }();
    (void)registered;
}

// The window's box for the designed client area: as designed where the work area has room
// for it, frame included, else as large as fits.
RECT DesignedWindowBox(DWORD style, DWORD exStyle)
{
    // Adjusting an empty rectangle leaves only the frame: negative left and top, positive right
    // and bottom. These are then passed to FitWindow as positive margins.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const app::Box fitted = app::FitWindow(layout::kDesignClient,
        {work.left, work.top, work.right - work.left, work.bottom - work.top},
        {-frame.left, -frame.top, frame.right, frame.bottom});
    // The fitted client box is turned back into a window box by adding the frame. For example, a
    // client left of 100 with a frame.left of -8 gives a window left of 92.
    return {fitted.left + frame.left, fitted.top + frame.top, fitted.right() + frame.right,
        fitted.bottom() + frame.bottom};
}

void Move(HWND control, const app::Box& box)
{
    MoveWindow(control, box.left, box.top, box.width, box.height, TRUE);
}

// The design's batch text, one line per line of the hidden memo.
std::wstring BatchText()
{
    // Lines are joined with CRLF and no trailing separator. batchLines splits on the same
    // separator, so the lines come back unchanged from the hidden edit control.
    std::string text;
    for (const auto& line : cleanup::kBatchLines) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return Wide(text);
}

// The process's current directory, in the ANSI code page as the host's paths are.
std::string CurrentDirectory()
{
    // Called with size 0, GetCurrentDirectoryA returns the size the text needs, terminator
    // included. The second call returns the length without the terminator, so the resize drops it.
    // If the first call fails, the string stays empty.
    std::string directory(GetCurrentDirectoryA(0, nullptr), '\0');
    directory.resize(GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

std::wstring StatusPart(HWND status, int part)
{
    // The low word of the reply is the text length; the high word holds the part's drawing type.
    const auto length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, part, 0));
    // One extra unit for the terminator that SB_GETTEXTW writes. The resize below then cuts it off
    // again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

} // namespace

TFVantrel::TFVantrel(host::Host& host)
    : host_(host)
    , directoryList_(host)
{
    // The list view, tab, bar and standard control classes must be registered before
    // createControls makes controls of those kinds.
    INITCOMMONCONTROLSEX classes{
        sizeof classes, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    RegisterWindowClass();
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_CONTROLPARENT;
    const RECT box = DesignedWindowBox(style, exStyle);
    // Until GWLP_USERDATA is set below, WindowProcedure finds no object and passes the creation
    // messages to DefWindowProcW.
    window_ = CreateWindowExW(exStyle, kWindowClass, L"Vantrel 2.5", style, box.left, box.top,
        box.right - box.left, box.bottom - box.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        throw host::Error("Cannot create the main window.");
    // The object pointer is stored before the window procedure is swapped. That way, the first
    // message WindowProcedure sees already finds this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFVantrel::WindowProcedure));
    // Controls are made before logic_ exists. For that reason, command and notify test logic_
    // before passing on the mask field's and the type list's changes.
    createControls();

    app::WindowView& view = *this; // the base is private: only the logic sees the window so
    logic_ = std::make_unique<app::MainWindowLogic>(host, view, results_, keepList_);
    // directoryList_ is handed a pointer to the protected folders that logic_ keeps.
    directoryList_.setProtectedFolders(&logic_->protectedFolders());
    directoryList_.onOpened([this] { logic_->directoryOpened(directoryList_.directory()); });
    std::string start = CurrentDirectory();
    // SendMessageW returns only after the handler ran, so `start` is still alive when handle reads
    // it through lParam.
    SendMessageW(window_, kFormCreate, 0, reinterpret_cast<LPARAM>(&start));
}

TFVantrel::~TFVantrel()
{
    // The window may already be gone, because closeWhenIdle calls DestroyWindow.
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0); // nothing reaches this object any more
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK TFVantrel::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is null before the constructor stores it and after the destructor clears it.
    // Such messages get the default treatment.
    auto* self = reinterpret_cast<TFVantrel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->dispatch(message, wParam, lParam);
}

// The one place where a handler's exception ends: its message goes to the status line.
LRESULT TFVantrel::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // handlers_ counts dispatches in progress, including ones nested inside another handler. Only
    // when the outermost one returns may a pending close go ahead.
    ++handlers_;
    Guarded([&] { result = handle(message, wParam, lParam); },
        [this](const std::string& text) { ApplicationEvents1Exception(text); });
    --handlers_;
    // For example, WM_CLOSE sets closePending_ and returns, then handlers_ drops to 0 and
    // closeWhenIdle runs. If a search is still running, the flag stays set, and the next outermost
    // dispatch tries again.
    if (handlers_ == 0 && closePending_)
        closeWhenIdle();
    return result;
}

LRESULT TFVantrel::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kFormCreate:
        // lParam points at the constructor's `start` directory.
        logic_->showDrives(*reinterpret_cast<const std::string*>(lParam));
        FormCreate();
        return 0;
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        // Only a notification that notify reports as consumed returns its result. Anything else
        // falls through to DefWindowProcW.
        if (notify(*reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        break;
    }
    case WM_TIMER:
        // Both timers arrive as WM_TIMER; wParam carries the timer's identifier.
        if (wParam == ids::ClearSystemWait)
            Timer1Timer();
        else if (wParam == ids::ClearSystemWatch)
            logic_->clearSystemWatched();
        return 0;
    case WM_SIZE:
        layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        // The minimum window size is the minimum client size plus the frame, computed from the
        // window's current styles.
        RECT frame{0, 0, layout::kMinClientWidth, layout::kMinClientHeight};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
            static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
    }
    case WM_PAINT:
        paint();
        return 0;
    case WM_MEASUREITEM:
        // Only the directory list is measured here, yet TRUE is returned for every control.
        if (wParam == ids::DirectoryList)
            directoryList_.measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_VKEYTOITEM:
        // Returning -2 tells the list box the key was dealt with. Returning -1 lets the list box
        // take its default action.
        if (reinterpret_cast<HWND>(lParam) == directoryList_.handle() && LOWORD(wParam) == VK_RETURN) {
            directoryList_.openCurrentRow();
            return -2; // handled
        }
        return -1;
    case WM_CONTEXTMENU:
        // wParam is the window the click was in. A keyboard-opened menu sends -1,-1 as its point,
        // which contextMenu replaces.
        contextMenu(reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETCURSOR:
        // The splitter cursor is only set when the pointer is over the main window's own client
        // area, not over a child control.
        if (reinterpret_cast<HWND>(wParam) == window_ && LOWORD(lParam) == HTCLIENT) {
            POINT point{};
            GetCursorPos(&point);
            ScreenToClient(window_, &point);
            if (overSplitter(point)) {
                SetCursor(SystemCursor(kSplitterCursor));
                return TRUE;
            }
        }
        // Falling through to DefWindowProcW sets the class cursor, the arrow.
        break;
    case WM_LBUTTONDOWN:
        if (overSplitter(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            draggingSplitter_ = true;
            // With the mouse captured, moves and the button release still arrive when the pointer
            // leaves the window during a drag.
            SetCapture(window_);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (draggingSplitter_) {
            RECT client{};
            GetClientRect(window_, &client);
            // The pointer's x position becomes the left column's width, limited against the client
            // width by ColumnWidthAt. layOut then moves every control.
            leftColumn_ = layout::ColumnWidthAt(GET_X_LPARAM(lParam), client.right);
            layOut();
        }
        return 0;
    case WM_LBUTTONUP:
        if (draggingSplitter_) {
            draggingSplitter_ = false;
            ReleaseCapture();
        }
        return 0;
    case WM_ACTIVATE: // the control that had the keyboard gets it back
        // The focused control is saved on deactivation and restored on activation. The drive list
        // is used instead when the saved window is no longer a child.
        if (LOWORD(wParam) == WA_INACTIVE)
            lastFocus_ = GetFocus();
        else
            SetFocus(IsChild(window_, lastFocus_) ? lastFocus_ : control(ids::DriveList));
        return 0;
    case WM_CLOSE:
        // WM_CLOSE is not passed on, so the window is not destroyed here. dispatch calls
        // closeWhenIdle once the outermost handler returns.
        logic_->closing();
        closePending_ = true;
        return 0;
    case WM_DESTROY:
        // Both timers are stopped so that no WM_TIMER reaches the object while it is being
        // destroyed.
        KillTimer(window_, ids::ClearSystemWait);
        KillTimer(window_, ids::ClearSystemWatch);
        // destroyed_ is optional and only called when set.
        if (destroyed_)
            destroyed_();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// A close waits until no search or delete pass runs: the search stops at its next point.
void TFVantrel::closeWhenIdle()
{
    // While a search or delete runs, closePending_ stays set, and closeWhenIdle is tried again
    // after every outermost dispatch.
    if (logic_->searching() || logic_->deleting())
        return;
    closePending_ = false;
    DestroyWindow(window_);
}

void TFVantrel::command(int id, int code)
{
    switch (id) {
    case ids::Search:
    case ids::SearchAll:
    case ids::Stop:
    case ids::DeleteTicked:
    case ids::DeleteAll:
    case ids::ClearSystem:
        // Only clicks count. Other button notifications, such as focus changes, are ignored.
        if (code != BN_CLICKED)
            return;
        // Each button id calls its own handler; ClearSystem is the last case.
        if (id == ids::Search)
            suiButton2Click();
        else if (id == ids::SearchAll)
            suiButton4Click();
        else if (id == ids::Stop)
            suiButton3Click();
        else if (id == ids::DeleteTicked)
            suiButton5Click();
        else if (id == ids::DeleteAll)
            suiButton1Click();
        else
            suiButton6Click();
        return;
    case ids::DriveList:
        // Only a change of selection in the drive list is passed on.
        if (code == CBN_SELCHANGE)
            DriveComboBox1Change();
        return;
    case ids::MaskField:
        // logic_ is null until the constructor makes it, which happens after createControls.
        if (code == EN_CHANGE && logic_)
            logic_->patternsChanged();
        return;
    case ids::DirectoryList:
        if (code == LBN_DBLCLK)
            directoryList_.openCurrentRow();
        return;
    case IDOK: // Enter, from the dialog keys
        enterPressed();
        return;
    case IDCANCEL: // Escape stops a search
        // Escape does nothing unless a search is running.
        if (logic_->searching())
            suiButton3Click();
        return;
    default:
        // Every other identifier is treated as a popup menu item.
        menuCommand(id);
    }
}

// Enter in the mask field searches; on the directory list it opens the row.
void TFVantrel::enterPressed()
{
    const HWND focus = GetFocus();
    // When the focus is on a button whose id lies between ids::Search and ids::ClearSystem, it is
    // clicked through command with BN_CLICKED, as a mouse click would do.
    if (focus == control(ids::MaskField))
        suiButton2Click();
    else if (focus == directoryList_.handle())
        directoryList_.openCurrentRow();
    else if (GetDlgCtrlID(focus) >= ids::Search && GetDlgCtrlID(focus) <= ids::ClearSystem)
        command(GetDlgCtrlID(focus), BN_CLICKED);
}

void TFVantrel::menuCommand(int id)
{
    switch (id) {
    case ids::Chinese:
        N1Click();
        break;
    case ids::English:
        English1Click();
        break;
    case ids::TraditionalChinese:
        N2Click();
        break;
    case ids::Japanese:
        N3Click();
        break;
    case ids::TickAll:
        results_.setAllTicked(true);
        break;
    case ids::TickNone:
        results_.setAllTicked(false);
        break;
    case ids::InvertTicks:
        results_.invertTicks();
        break;
    case ids::ProtectFolder:
        // The item toggles the state that contextMenu recorded when the menu was opened.
        logic_->protectFolder(!menuFolderProtected_);
        break;
    case ids::MoveToTrash:
        // Flips the current setting.
        logic_->setMoveToTrash(!logic_->movesToTrash());
        break;
    case ids::PreviewClearSystem:
        logic_->previewClearSystem();
        break;
    case ids::OpenContainingFolder:
        logic_->openContainingFolder();
        break;
    case ids::CopyPath:
        logic_->copyPath();
        break;
    default:
        break;
    }
}

bool TFVantrel::notify(const NMHDR& header, LRESULT& result)
{
    // The result list is asked first. A notification it consumed ends here with the result it set.
    if (results_.notify(header, result))
        return true;
    // A tick change in the type list recomputes the patterns. It still returns false, so the
    // default handling goes on.
    if (header.idFrom == ids::TypeList && TypeList::tickChanged(header)) {
        if (logic_)
            logic_->patternsChanged();
        return false;
    }
    if (header.idFrom == ids::PageTabs && header.code == TCN_SELCHANGE) {
        // The tab index, 0 or 1, matches the order of the sheets array in showSheet.
        showSheet(static_cast<int>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0)));
        return true;
    }
    return false;
}

void TFVantrel::N1Click()
{
    logic_->switchLanguage(lang::kChineseBase);
}

void TFVantrel::English1Click()
{
    logic_->switchLanguage(lang::kEnglishBase);
}

void TFVantrel::N2Click()
{
    logic_->switchLanguage(lang::kTraditionalChineseBase);
}

void TFVantrel::N3Click()
{
    logic_->switchLanguage(lang::kJapaneseBase);
}

void TFVantrel::ApplicationEvents1Exception(const std::string& message)
{
    // The text of an exception that reached dispatch goes into the status line's first part.
    showStatus(message);
}

HWND TFVantrel::createChild(
    DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id)
{
    // Children start at zero size; layOut gives them their boxes. The id travels as the menu
    // handle.
    return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void TFVantrel::createControls()
{
    // Both fonts must exist before applyDesignFonts assigns them below.
    designFont_.make(L"MS Sans Serif", -11);
    listFont_.make(L"宋体", -12);

    const HWND drives = createChild(
        0, WC_COMBOBOXW, L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, ids::DriveList);
    commandRow_.add(drives, false);
    const std::wstring masks = Wide(search::kDefaultMasks);
    commandRow_.add(createChild(WS_EX_CLIENTEDGE, WC_EDITW, masks.c_str(),
                        WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, ids::MaskField),
        false);
    createButtons();

    // The left column: the page tabs with their two sheets, the directory list and the types.
    const HWND tabs = createChild(0, WC_TABCONTROLW, L"",
        WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_OWNERDRAWFIXED, ids::PageTabs);
    // Each tab is inserted at the current count, so "目录" becomes index 0 and the type tab index 1.
    for (const wchar_t* caption : {L"目录", L"垃圾文件类型"}) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<wchar_t*>(caption);
        SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0),
            reinterpret_cast<LPARAM>(&tab));
    }
    // Creation order is also the tab order, which is why the sheets follow the tabs.
    directoryList_.create(window_, ids::DirectoryList);
    typeList_.create(window_, ids::TypeList);

    results_.create(window_, ids::ResultList);
    strip_.create(window_, ids::ProductStrip);
    createChild(0, STATUSCLASSNAMEW, L"", WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER,
        ids::StatusLine);
    // Without WS_VISIBLE this edit control never shows; batchLines reads its text back.
    createChild(0, WC_EDITW, BatchText().c_str(), ES_MULTILINE, ids::BatchText); // hidden: the batch's lines
    applyDesignFonts();
    // The window starts with the directory sheet shown and the type sheet hidden.
    showSheet(0);
    layOut();
}

void TFVantrel::createButtons()
{
    // BS_OWNERDRAW buttons are painted by drawItem through deepblue::PaintButton.
    for (const ButtonDesign& button : kButtons)
        commandRow_.add(
            createChild(0, WC_BUTTONW, button.caption, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, button.id),
            true);
    // The design's rename button and its two fields, which nothing ever shows.
    const struct
    {
        const wchar_t* windowClass;
        const wchar_t* text;
        DWORD style;
        int id;
        app::Box box;
    } hidden[] = {{WC_BUTTONW, L"批量换名", BS_OWNERDRAW, ids::RenameButton, {741, 13, 68, 27}},
        {WC_EDITW, L"htm", 0, ids::AspField, {813, 16, 40, 21}},
        {WC_EDITW, L"", 0, ids::HtmField, {857, 16, 40, 21}}};
    // These controls lack WS_VISIBLE and get fixed boxes, which layOut never moves.
    for (const auto& control : hidden)
        Move(createChild(0, control.windowClass, control.text, control.style, control.id), control.box);
}

void TFVantrel::applyDesignFonts()
{
    for (const int id : {ids::DriveList, ids::MaskField, ids::PageTabs, ids::StatusLine, ids::BatchText,
             ids::DirectoryList, ids::TypeList, ids::Search, ids::SearchAll, ids::Stop, ids::DeleteTicked,
             ids::DeleteAll, ids::ClearSystem})
        UseFont(control(id), designFont_);
    UseFont(results_.handle(), listFont_);
    // The drive list's field as high as designed: the item height plus its frame.
    SendMessageW(control(ids::DriveList), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 19 - 6);
}

void TFVantrel::layOut()
{
    RECT client{};
    GetClientRect(window_, &client);
    // PlaceAll computes every box from the client size and the current left column width.
    places_ = layout::PlaceAll(client.right, client.bottom, leftColumn_);
    std::vector<app::Box> row = places_.commandRow;
    // A combo box's window height covers its open drop-down, so the first box gets 200 extra
    // pixels for the list.
    row.front().height += 200; // the drive list's box holds its drop-down too
    commandRow_.place(row);
    placeSheets();
    Move(results_.handle(), places_.results);
    Move(strip_.handle(), places_.strip);
    Move(control(ids::StatusLine), places_.status);
    // The status line may have changed width, so the summary's part is recomputed.
    fitSummary();
    // The whole client area is repainted, so paint redraws the bands at their new places.
    InvalidateRect(window_, nullptr, TRUE);
}

// The tab control holds only its row of tabs and the sheets lie below it, so that no
// control overlaps another: the tab order stays the order the controls were made in.
void TFVantrel::placeSheets()
{
    const HWND tabs = control(ids::PageTabs);
    RECT firstTab{};
    SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstTab));
    // The tab row reaches 2 pixels below the first tab, capped at the column's height. For
    // example, a tab bottom of 20 gives a row of 22.
    const int tabRow = std::min(places_.tabs.height, static_cast<int>(firstTab.bottom) + kTabRowMargin);
    const app::Box& column = places_.tabs;
    Move(tabs,
        {column.left + kTabsLeftMargin, column.top, std::max(0, column.width - kTabsLeftMargin), tabRow});
    for (const HWND list : {directoryList_.handle(), typeList_.handle()})
        Move(list, {column.left, column.top + tabRow, column.width, column.height - tabRow});
    typeList_.fitColumn();
}

// Only the chosen sheet shows and takes input.
void TFVantrel::showSheet(int index)
{
    const HWND sheets[] = {directoryList_.handle(), typeList_.handle()};
    for (int i = 0; i < 2; ++i) {
        ShowWindow(sheets[i], i == index ? SW_SHOW : SW_HIDE);
        // Disabling the hidden sheet keeps it out of keyboard navigation.
        EnableWindow(sheets[i], i == index ? TRUE : FALSE);
    }
}

bool TFVantrel::overSplitter(POINT point) const
{
    const app::Box& bar = places_.splitter;
    // The box is half-open: its right and bottom edges are outside it.
    return point.x >= bar.left && point.x < bar.right() && point.y >= bar.top && point.y < bar.bottom();
}

// The summary takes the status line's right part, as wide as its text.
void TFVantrel::fitSummary()
{
    const HWND status = control(ids::StatusLine);
    const std::wstring summary = summaryText();
    HDC dc = GetDC(status);
    // The text is measured with the status line's own font, and the device context's previous font
    // is restored afterwards.
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, summary.c_str(), static_cast<int>(summary.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(status, dc);
    const int width = places_.status.width;
    // The first part ends where the summary's text and padding begin; -1 stretches the second part
    // to the right edge. For example, a width of 800 and text 200 wide gives an end of 584.
    int parts[] = {std::max(0, width - static_cast<int>(extent.cx) - kSummaryPadding), -1};
    SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

void TFVantrel::paint()
{
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(window_, &painting);
    const app::Box& band = places_.band;
    // Only the two bands are painted here; the rest of the client area is the class brush's
    // background.
    deepblue::PaintCommandBand(dc, RECT{band.left, band.top, band.right(), band.bottom()});
    const app::Box& strip = places_.strip;
    deepblue::PaintStripBand(dc, RECT{strip.left, strip.top, strip.right(), strip.bottom()});
    EndPaint(window_, &painting);
}

void TFVantrel::drawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlID == ids::DirectoryList) {
        directoryList_.draw(item);
        return;
    }
    // The tab control is created with TCS_OWNERDRAWFIXED, so each tab arrives here to be drawn.
    if (item.CtlType == ODT_TAB) {
        wchar_t caption[64]{};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption;
        // 63 leaves room for the terminator in the 64-unit buffer.
        tab.cchTextMax = 63;
        SendMessageW(item.hwndItem, TCM_GETITEMW, item.itemID, reinterpret_cast<LPARAM>(&tab));
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        // A focus mark is drawn only on the selected tab, and only while the tab control has the
        // focus.
        deepblue::PaintTab(item.hDC, item.rcItem, selected, selected && GetFocus() == item.hwndItem, caption);
        return;
    }
    if (item.CtlType == ODT_BUTTON) {
        deepblue::ButtonState state;
        state.hot = commandRow_.isHot(item.hwndItem);
        state.pressed = (item.itemState & ODS_SELECTED) != 0;
        state.disabled = (item.itemState & ODS_DISABLED) != 0;
        state.focused = (item.itemState & ODS_FOCUS) != 0;
        deepblue::PaintButton(item.hDC, item.rcItem, state, WindowText(item.hwndItem));
    }
}

// The tick items belong to the result list and the protect item to a row of the
// directory list; elsewhere the menu shows only what concerns the whole window.
void TFVantrel::contextMenu(HWND under, POINT screenPoint)
{
    // A menu opened from the keyboard comes with -1,-1. The menu is then placed 8 pixels inside
    // the window it was opened over.
    const bool byKeyboard = screenPoint.x == -1 && screenPoint.y == -1;
    if (byKeyboard) {
        RECT box{};
        GetWindowRect(under ? under : window_, &box);
        screenPoint = {box.left + 8, box.top + 8};
    }
    const bool onList = under == results_.handle();
    // The folder is empty unless the menu was opened over the directory list.
    const std::string folder = under == directoryList_.handle() ? directoryList_.folderAt(screenPoint) : "";
    PopupMenu::Content content;
    content.items = logic_->popupOpened(onList, folder);
    // Kept for the ProtectFolder item, which toggles this state.
    menuFolderProtected_ = content.items.folderProtected;
    content.previewClearSystem = content.items.previewClearSystem;
    if (onList) {
        // The row under the pointer, or the first selected one (from the keyboard, or over no row).
        std::optional<std::size_t> row = byKeyboard ? std::nullopt : results_.rowAt(screenPoint);
        if (!row) {
            // With no row under the pointer, the first selected row is used; with no selection,
            // row stays empty.
            const std::vector<std::size_t> selected = results_.selectedRows();
            if (!selected.empty())
                row = selected.front();
        }
        content.rowItemsAct = logic_->rowMenuOpened(row);
    }
    HMENU menu = popupMenu_.build(content);
    PopupMenu::show(window_, menu, screenPoint);
    // The menu is built anew each time and destroyed after show returns.
    DestroyMenu(menu);
}

std::wstring TFVantrel::statusText() const
{
    // Part 0 holds the status text and part 1 the summary.
    return StatusPart(control(ids::StatusLine), 0);
}

std::wstring TFVantrel::summaryText() const
{
    return StatusPart(control(ids::StatusLine), 1);
}

void TFVantrel::showStatus(std::string_view text)
{
    // The temporary wide string lives until the end of the statement, so its pointer stays valid
    // during SendMessageW.
    SendMessageW(control(ids::StatusLine), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void TFVantrel::showSummary(std::string_view text)
{
    SendMessageW(control(ids::StatusLine), SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    // The summary's width follows its text, so the parts are recomputed.
    fitSummary();
}

void TFVantrel::showTexts(const app::WindowTexts& texts)
{
    SetWindowTextW(window_, Wide(texts.caption).c_str());
    // Each button id is paired with its caption in the texts. ClearSystem is included, the hidden
    // controls are not.
    const std::pair<int, const std::string*> captions[] = {{ids::DeleteAll, &texts.deleteAll},
        {ids::Search, &texts.search}, {ids::Stop, &texts.stop}, {ids::SearchAll, &texts.searchAll},
        {ids::DeleteTicked, &texts.deleteTicked}, {ids::ClearSystem, &texts.clearSystem}};
    for (const auto& [id, caption] : captions)
        SetWindowTextW(control(id), Wide(*caption).c_str());
    const HWND tabs = control(ids::PageTabs);
    const std::pair<int, const std::string*> tabCaptions[]
        = {{0, &texts.directoryTab}, {1, &texts.fileTypeTab}};
    for (const auto& [index, caption] : tabCaptions) {
        std::wstring text = Wide(*caption);
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        // The caption's buffer is a local string that stays alive while TCM_SETITEMW copies it.
        tab.pszText = text.data();
        SendMessageW(tabs, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&tab));
    }
    // Owner-drawn tabs only show their new captions once they are repainted.
    InvalidateRect(tabs, nullptr, TRUE);
    popupMenu_.setTexts(texts);
}

void TFVantrel::enableListCommands(bool enabled)
{
    // Stop and ClearSystem are left as they are.
    for (const int id : {ids::Search, ids::SearchAll, ids::DeleteTicked, ids::DeleteAll})
        EnableWindow(control(id), enabled ? TRUE : FALSE);
}

void TFVantrel::setClearSystemWaiting(bool waiting)
{
    // The ClearSystem button stays disabled for as long as the wait timer runs.
    EnableWindow(control(ids::ClearSystem), waiting ? FALSE : TRUE);
    // SetTimer with an id that is already running restarts that same timer rather than adding
    // another.
    if (waiting)
        SetTimer(window_, ids::ClearSystemWait, kClearSystemWaitMs, nullptr);
    else
        KillTimer(window_, ids::ClearSystemWait);
}

void TFVantrel::watchClearSystem(bool watching)
{
    if (watching)
        SetTimer(window_, ids::ClearSystemWatch, kWatchIntervalMs, nullptr);
    else
        KillTimer(window_, ids::ClearSystemWatch);
}

void TFVantrel::showDrives(const std::vector<host::Drive>& drives, int selected)
{
    const HWND list = control(ids::DriveList);
    // The list is rebuilt from scratch, so `selected` indexes the new rows. A value of -1 leaves
    // no row selected.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const host::Drive& drive : drives) {
        const std::wstring row = Wide(drive.root) + L"  " + Wide(drive.label);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int TFVantrel::currentDrive() const
{
    // CB_ERR, which is -1, is returned when no row is selected.
    return static_cast<int>(SendMessageW(control(ids::DriveList), CB_GETCURSEL, 0, 0));
}

std::string TFVantrel::directory() const
{
    return directoryList_.directory();
}

void TFVantrel::showDirectory(const std::string& path)
{
    directoryList_.openDirectory(path);
}

void TFVantrel::showProtectedFolders()
{
    directoryList_.markProtected();
}

std::string TFVantrel::maskText() const
{
    return Narrow(WindowText(control(ids::MaskField)));
}

std::vector<bool> TFVantrel::typeTicks() const
{
    return typeList_.ticks();
}

void TFVantrel::showTypeTicks(const std::vector<bool>& ticks)
{
    typeList_.setTicks(ticks);
}

std::vector<std::string> TFVantrel::batchLines() const
{
    // The text is split on CRLF. An empty text gives one empty line, a trailing CRLF gives a final
    // empty line, and "a\r\nb" gives {"a", "b"}.
    const std::string text = Narrow(WindowText(control(ids::BatchText)));
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            return lines;
        from = end + 2;
    }
}

void TFVantrel::showProductPage(const std::string& address)
{
    strip_.navigate(address);
}

void TFVantrel::showPageLanguage(const std::string& address)
{
    strip_.followLanguage(address);
}

// The interface font (or the window's own family) at 9 points, on the kinds of control
// that take it; the drive list, the mask field and the status line keep theirs.
void TFVantrel::useInterfaceFont(const std::string& family)
{
    HDC screen = GetDC(nullptr);
    // Negative heights ask for the character height. At 120 dots per inch, 9 points gives -15
    // pixels.
    const int height = -MulDiv(kInterfacePointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    // An empty family falls back to "MS Sans Serif".
    interfaceFont_.make(family.empty() ? std::wstring(L"MS Sans Serif") : Wide(family), height);
    for (const int id : {ids::Search, ids::SearchAll, ids::Stop, ids::DeleteTicked, ids::DeleteAll,
             ids::ClearSystem, ids::PageTabs, ids::DirectoryList, ids::TypeList})
        UseFont(control(id), interfaceFont_);
    UseFont(results_.handle(), interfaceFont_);
    placeSheets(); // the tabs' height follows the font
}

void TFVantrel::focusResultList()
{
    SetFocus(results_.handle());
}

void TFVantrel::markLanguage(app::LanguageItem item)
{
    popupMenu_.markLanguage(item);
}

bool TFVantrel::openFolder(const std::string& folder)
{
    const auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, L"open", Wide(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW signals success with a value above 32; smaller values are error codes.
    return started > 32;
}

void TFVantrel::copyPath(const std::string& path)
{
    const std::wstring text = Wide(path);
    // The size includes the terminator, which the clipboard's text format needs.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    // If the clipboard cannot be opened, nothing is copied and nothing is reported.
    if (!OpenClipboard(window_))
        return;
    EmptyClipboard();
    // Clipboard memory has to be movable. Once SetClipboardData succeeds, the system owns it; on
    // failure it is freed here.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

std::unique_ptr<app::EventPoints> TFVantrel::eventPoints(std::function<void()> bringUpToDate)
{
    // The returned MessagePump keeps the bringUpToDate callback for its own use.
    return std::make_unique<MessagePump>(std::move(bringUpToDate));
}
