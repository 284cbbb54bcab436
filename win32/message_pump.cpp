// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/message_pump.h"

MessagePump::MessagePump(std::function<void()> beforeMessages)
    : beforeMessages_(std::move(beforeMessages))
    , refreshed_(std::chrono::steady_clock::now())
    , ticker_(std::chrono::milliseconds(nextIntervalMs))
{
}

MessagePump::~MessagePump() = default;

void MessagePump::dispatch(MSG& message)
{
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd) {
        HWND topLevel = GetAncestor(message.hwnd, GA_ROOT);
        if (topLevel && IsDialogMessageW(topLevel, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void MessagePump::runMessages()
{
    window_.check();
    const auto now = std::chrono::steady_clock::now();
    if (now - refreshed_ >= kRefreshEvery * ticker_.interval()) {
        beforeMessages_();
        refreshed_ = now;
    }
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The main loop ends on WM_QUIT: it goes back for that loop to see (looking
        // again here would only find it again).
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatch(message);
    }
    ticker_.ran();
}
