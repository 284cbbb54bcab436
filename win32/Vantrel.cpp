// SPDX-License-Identifier: GPL-3.0-or-later
// The main block: the main window and its message loop until the window closes.
#include <windows.h>

#include "host/host.h"
#include "win32/UVantrel.h"
#include "win32/message_pump.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    // There is no application object whose title would differ from the window's: the
    // taskbar shows the window's caption, which the language sets.
    TFVantrel FVantrel(host::SystemHost());
    FVantrel.onDestroyed([] { PostQuitMessage(0); });
    ShowWindow(FVantrel.handle(), show);
    UpdateWindow(FVantrel.handle());
    MSG message{};
    // The same routing as inside a long loop, so that Tab and the dialog keys act alike.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        MessagePump::dispatch(message);
    return static_cast<int>(message.wParam);
}
