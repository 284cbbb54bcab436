// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-window-bench: Search in the real native window, shown, over the tree in the
// current directory, timed from the click until the handler has returned with the list
// filled; prints each run and the median, minimum and maximum in milliseconds.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "win32/UVantrel.h"
#include "win32/control_ids.h"

namespace {

double NowMs()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Lets the window paint and settle before a run is timed.
void Drain()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    long expect = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (option == "--expect")
            expect = std::atol(argv[i + 1]);
        else {
            std::fprintf(stderr,
                "usage: vantrel-window-bench [--runs N] [--expect ROWS]  (searches the current directory)\n");
            return 2;
        }
    }

    TFVantrel window(host::SystemHost());
    ShowWindow(window.handle(), SW_SHOW);
    UpdateWindow(window.handle());
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        Drain();
        const double start = NowMs();
        SendMessageW(window.control(ids::Search), BM_CLICK, 0, 0);
        const double elapsed = NowMs() - start;
        const std::size_t rows = window.results().size();
        if (window.results().shownRows() != rows
            || (expect >= 0 && rows != static_cast<std::size_t>(expect))) {
            std::fprintf(stderr, "run %d: %zu rows listed, %zu shown, expected %ld\n", run + 1, rows,
                window.results().shownRows(), expect);
            return 1;
        }
        std::printf("run %d: %zu rows in %.0f ms\n", run + 1, rows, elapsed);
        times.push_back(elapsed);
    }
    std::sort(times.begin(), times.end());
    std::printf("search in the window: median %.0f ms, min %.0f ms, max %.0f ms over %d runs\n",
        times[times.size() / 2], times.front(), times.back(), runs);
    return 0;
}
