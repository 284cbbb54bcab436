// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window for the controls' tests, hidden (a test that needs it on the screen
// shows it): it hands its children's notifications to whoever the test names.
#pragma once

#include <windows.h>

#include <functional>

namespace win32test {

// Why a test skips where no window can be made.
inline constexpr const char* kNoWindows
    = "no window can be made here: Wine needs a display (scripts/test-windows.sh starts Xvfb)";

class TestWindow
{
public:
    using Notify = std::function<bool(const NMHDR&, LRESULT&)>;

    TestWindow(int width, int height)
    {
        static const bool registered = [] {
            WNDCLASSEXW type{};
            type.cbSize = sizeof type;
            type.hInstance = GetModuleHandleW(nullptr);
            type.lpszClassName = L"VantrelControlTest";
            type.lpfnWndProc = &TestWindow::procedure;
            type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassExW(&type) != 0;
        }();
        (void)registered;
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        window_ = CreateWindowExW(0, L"VantrelControlTest", L"Vantrel test", WS_OVERLAPPEDWINDOW, 0, 0,
            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr),
            nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TestWindow() { DestroyWindow(window_); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // None where windows cannot be made.
    HWND handle() const { return window_; }
    void onNotify(Notify notify) { notify_ = std::move(notify); }

    // Runs what the window's message queue holds.
    static void runPending()
    {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        LRESULT result = 0;
        if (message == WM_NOTIFY && self && self->notify_
            && self->notify_(*reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    Notify notify_;
};

} // namespace win32test
