// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-search: Search in the real window over a tree, timed from the click
// until the handler has returned with the list filled, interleaved run by run with
// the floor walk in the same process; then how long Stop takes to end a search.
#include <QPushButton>
#include <QTimer>

#include "bench/bench_common.h"
#include "bench/floor_walk.h"
#include "bench/window_harness.h"
#include "host/host.h"
#include "window/directory_list.h"
#include "window/result_list_model.h"

namespace {

constexpr const char* kUsage
    = "usage: vantrel-bench-search DIR [--runs N] [--warmup N] [--expect ROWS] [--sizes yes|no|both]\n"
      "                            [--stop-after MS] [--clock wall|thread]\n";

// What the floor walk and the Searches are timed by: the wall clock, or the main
// thread's CPU time, steadier on a busy machine but blind to work on other threads.
double (*clockNow)() = bench::NowMs;

double ThreadCpuMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double TimeFloor(const std::string& root)
{
    std::string path = root;
    const double start = clockNow();
    bench::FloorWalk(path);
    return clockNow() - start;
}

// One Search click; checks the list it leaves and returns its time.
double TimeSearch(TFVantrel& window, bool sizes, long expect)
{
    window.setCountSizes(sizes);
    bench::Drain();
    const double start = clockNow();
    QTest::mouseClick(window.suiButton2, Qt::LeftButton);
    const double elapsed = clockNow() - start;
    const std::size_t rows = window.results()->size();
    if (window.results()->rowCount() != static_cast<int>(rows))
        throw std::runtime_error("the list was not filled when Search returned");
    if (expect >= 0 && rows != static_cast<std::size_t>(expect))
        throw std::runtime_error(
            "Search listed " + std::to_string(rows) + " files, expected " + std::to_string(expect));
    return elapsed;
}

// From the moment Stop is due, `afterMs` into a Search, until the click handler has
// returned: the wait for the next point where events run, and the walk's unwinding.
double TimeStop(TFVantrel& window, int afterMs)
{
    window.setCountSizes(true);
    bench::Drain();
    bool clicked = false;
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, &window, [&] {
        clicked = true;
        QTest::mouseClick(window.suiButton3, Qt::LeftButton);
    });
    const double due = bench::NowMs() + afterMs;
    stop.start(afterMs);
    QTest::mouseClick(window.suiButton2, Qt::LeftButton);
    const double end = bench::NowMs();
    if (!clicked)
        throw std::runtime_error(
            "Search ended before Stop was due; use a larger tree or a smaller --stop-after");
    return end - due;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const bench::Options options(argc, argv,
            {{"runs", "7"}, {"warmup", "1"}, {"expect", "-1"}, {"sizes", "yes"}, {"stop-after", "50"},
                {"clock", "wall"}});
        const std::string sizes = options.text("sizes");
        const std::string clock = options.text("clock");
        if (options.positional().size() != 1 || (sizes != "yes" && sizes != "no" && sizes != "both")
            || (clock != "wall" && clock != "thread")) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const std::string root = options.positional()[0];
        if (clock == "thread")
            clockNow = ThreadCpuMs;
        const std::string unit = clock == "thread" ? "ms cpu" : "ms";
        bench::WindowSession session(argc, argv);
        TFVantrel& window = session.window;
        bench::ShowAndSettle(window);
        window.DirectoryListBox1->openDirectory(root);

        // Each kind of Search: its times, and each over the floor walk of the same run,
        // steadier than the times on a busy machine.
        struct Figure
        {
            std::string name;
            bool sizes;
            std::vector<double> times;
            std::vector<double> perFloor;
        };
        std::vector<Figure> figures;
        if (sizes != "yes")
            figures.push_back({"window_search_no_sizes", false, {}, {}});
        if (sizes != "no")
            figures.push_back({"window_search", true, {}, {}});
        std::vector<double> floor;
        for (long run = 0; run < options.number("warmup") + options.number("runs"); ++run) {
            const bool counted = run >= options.number("warmup");
            const double floorMs = TimeFloor(root);
            if (counted)
                floor.push_back(floorMs);
            for (Figure& figure : figures) {
                const double ms = TimeSearch(window, figure.sizes, options.number("expect"));
                if (counted) {
                    figure.times.push_back(ms);
                    figure.perFloor.push_back(ms / floorMs);
                }
            }
        }
        bench::Info("window_search_rows", std::to_string(window.results()->size()));
        bench::Report("window_floor", bench::Summarise(floor), unit);
        for (const Figure& figure : figures) {
            bench::Report(figure.name, bench::Summarise(figure.times), unit);
            bench::Report(figure.name + "_per_floor", bench::Summarise(figure.perFloor), "x");
        }

        if (const long after = options.number("stop-after"); after > 0) {
            std::vector<double> stops;
            // Due at times spread over 10 ms, so that the wait for the next point where
            // events run is sampled over its whole range.
            const long runs = options.number("runs");
            for (long run = 0; run < runs; ++run)
                stops.push_back(TimeStop(window, static_cast<int>(after + 10 * run / runs)));
            bench::Report("window_stop_latency", bench::Summarise(stops), "ms");
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-search: %s\n", e.what());
        return 1;
    }
}
