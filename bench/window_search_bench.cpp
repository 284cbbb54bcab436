// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-search: Search in the real window over a tree, timed from the click
// until the handler has returned with the list filled.
#include <QPushButton>

#include "bench/bench_common.h"
#include "bench/window_harness.h"
#include "host/host.h"
#include "window/directory_list.h"
#include "window/result_list_model.h"

int main(int argc, char** argv)
{
    try {
        const bench::Options options(
            argc, argv, {{"runs", "7"}, {"warmup", "1"}, {"expect", "-1"}, {"sizes", "yes"}});
        if (options.positional().size() != 1) {
            std::fputs(
                "usage: vantrel-bench-search DIR [--runs N] [--warmup N] [--expect ROWS] [--sizes yes|no]\n",
                stderr);
            return 2;
        }
        bench::WindowSession session(argc, argv);
        TFVantrel& window = session.window;
        const bool sizes = options.text("sizes") != "no";
        window.setCountSizes(sizes);
        bench::ShowAndSettle(window);
        window.DirectoryListBox1->openDirectory(options.positional()[0]);

        std::vector<double> times;
        std::size_t rows = 0;
        for (long run = 0; run < options.number("warmup") + options.number("runs"); ++run) {
            bench::Drain();
            const double start = bench::NowMs();
            QTest::mouseClick(window.suiButton2, Qt::LeftButton);
            const double elapsed = bench::NowMs() - start;
            rows = window.results()->size();
            if (window.results()->rowCount() != static_cast<int>(rows))
                throw std::runtime_error("the list was not filled when Search returned");
            if (options.number("expect") >= 0 && rows != static_cast<std::size_t>(options.number("expect")))
                throw std::runtime_error(
                    "Search listed " + std::to_string(rows) + " files, expected " + options.text("expect"));
            if (run >= options.number("warmup"))
                times.push_back(elapsed);
        }
        bench::Info("window_search_rows", std::to_string(rows));
        bench::Report(sizes ? "window_search" : "window_search_no_sizes", bench::Summarise(times), "ms");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-search: %s\n", e.what());
        return 1;
    }
}
