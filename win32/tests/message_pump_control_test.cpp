// SPDX-License-Identifier: GPL-3.0-or-later
// The event points of the native window's long loops: messages run only when due, the
// window is brought up to date first, keys reach the dialog navigation, and WM_QUIT
// survives for the main loop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "win32/message_pump.h"
#include "win32/tests/test_window.h"

namespace {

using win32test::TestWindow;

// Tests MessagePump::pass against a message-only Receiver window that counts the kPosted messages
// dispatched to it, so a test can tell whether a pass ran the queue. Each test sets the static
// interval with setIntervalMs before building a pump, and TearDown puts it back to 8 for the next
// test. The callback given to a pump counts its calls. SetUp drains the queue first, so messages
// left by earlier work do not count.
constexpr UINT kPosted = WM_APP + 1;

// Counts the posted messages that reach a window of its own.
class Receiver
{
public:
    Receiver()
    {
        // The static initializer registers the class once per process, since a second
        // RegisterClassExW of the same name would fail; its result only serves to run the lambda.
        static const bool registered = [] {
            WNDCLASSEXW type{};
            type.cbSize = sizeof type;
            type.hInstance = GetModuleHandleW(nullptr);
            type.lpszClassName = L"VantrelPumpTest";
            // A captureless lambda converts to a WNDPROC; the counter it bumps is the received
            // field, whose address the constructor stores in GWLP_USERDATA.
            type.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (message == kPosted)
                    ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
                return DefWindowProcW(window, message, wParam, lParam);
            };
            return RegisterClassExW(&type) != 0;
        }();
        (void)registered;
        // HWND_MESSAGE makes a window that is never shown but still gets messages posted to this
        // thread.
        window_ = CreateWindowExW(0, L"VantrelPumpTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
            GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));
    }
    ~Receiver() { DestroyWindow(window_); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    void post() const { PostMessageW(window_, kPosted, 0, 0); }

    int received = 0;

private:
    HWND window_ = nullptr;
};

class MessagePumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestWindow(1, 1).handle())
            GTEST_SKIP() << win32test::kNoWindows;
        TestWindow::runPending();
    }
    void TearDown() override { MessagePump::setIntervalMs(8); }
};

TEST_F(MessagePumpTest, RunsPostedMessagesOnlyWhenDue)
{
    Receiver receiver;
    int refreshed = 0;
    // With an hour-long interval the first pass cannot be due, so neither the message nor the
    // refresh may run.
    MessagePump::setIntervalMs(60 * 60 * 1000);
    {
        MessagePump notDue([&refreshed] { ++refreshed; });
        receiver.post();
        notDue.pass();
        EXPECT_EQ(receiver.received, 0) << "an hour has not passed";
        EXPECT_EQ(refreshed, 0);
    }
    // The first pump is gone but its message is still queued; draining it and resetting the count
    // lets the second half count only its own post.
    TestWindow::runPending();
    receiver.received = 0;

    MessagePump::setIntervalMs(1);
    MessagePump due([&refreshed] { ++refreshed; });
    receiver.post();
    // Waits for the ticker, however slow the machine; the test's time limit ends a pump
    // that never runs.
    while (receiver.received == 0) {
        due.pass();
        std::this_thread::yield();
    }
    EXPECT_EQ(receiver.received, 1);
}

TEST_F(MessagePumpTest, BringsTheWindowUpToDateBeforeMessages)
{
    Receiver receiver;
    int refreshedBefore = -1;
    int refreshed = 0;
    // An interval of 0 makes every pass due at once.
    MessagePump::setIntervalMs(0);
    MessagePump pump([&] {
        ++refreshed;
        refreshedBefore = receiver.received;
    });
    receiver.post();
    pump.pass();
    EXPECT_EQ(receiver.received, 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(refreshedBefore, 0) << "the window is brought up to date first";
}

TEST_F(MessagePumpTest, LeavesWmQuitForTheMainLoop)
{
    Receiver receiver;
    MessagePump::setIntervalMs(0);
    MessagePump pump([] {});
    receiver.post();
    // The quit follows the app message: pass must dispatch the one and leave the quit, exit code
    // 7, in the queue.
    PostQuitMessage(7);
    pump.pass();
    EXPECT_EQ(receiver.received, 1);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(MessagePumpTest, TabMovesTheFocusInsideALoop)
{
    TestWindow window(300, 100);
    const auto button = [&window](int id, int left) {
        return CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, left,
            10, 80, 30, window.handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
            GetModuleHandleW(nullptr), nullptr);
    };
    HWND first = button(1001, 10);
    HWND second = button(1002, 100);
    SetForegroundWindow(window.handle());
    SetFocus(first);
    if (GetFocus() != first)
        GTEST_SKIP() << "this display gives the test window no focus";
    MessagePump::setIntervalMs(0);
    MessagePump pump([] {});
    // lParam 1 is a repeat count of one; the focus can only move if the pump hands the key to
    // dialog navigation, as the button does nothing with Tab.
    PostMessageW(first, WM_KEYDOWN, VK_TAB, 1);
    pump.pass();
    EXPECT_EQ(GetFocus(), second);
}

} // namespace
