// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-memory: what a listed entry costs the window beyond its path bytes,
// with a million entries appended the way a search appends them, and how long
// scrolling that list to its end and back takes.
#include <QListView>
#include <QScrollBar>

#include <fstream>

#include "bench/bench_common.h"
#include "bench/window_harness.h"
#include "host/host.h"
#include "window/result_list_model.h"

namespace {

// Paths shaped like a search's: a tree prefix, a directory per fifty files, a junk name.
void MakePath(std::string& path, const std::string& prefix, long i)
{
    path = prefix;
    path += "/project-";
    path += std::to_string(i / 50);
    path += "/report_";
    path += std::to_string(i);
    path += ".tmp";
}

// Forgets the peak so far, so that the next peak is the list's.
bool ResetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    return static_cast<bool>(clearRefs << "5" << std::flush);
}

double TimedScroll(QListView& view, bool toEnd)
{
    const double start = bench::NowMs();
    if (toEnd)
        view.scrollToBottom();
    else
        view.scrollToTop();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    return bench::NowMs() - start;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const bench::Options options(
            argc, argv, {{"entries", "1000000"}, {"runs", "7"}, {"prefix", "/tmp/vantrel-bench/tree"}});
        bench::WindowSession session(argc, argv);
        TFVantrel& window = session.window;
        bench::ShowAndSettle(window);
        bench::Drain();

        const long entries = options.number("entries");
        const long baselineKb = bench::ProcStatusKb("VmRSS");
        const bool peakReset = ResetPeak();
        std::string path;
        std::uint64_t pathBytes = 0;
        ResultListModel& list = *window.results();
        list.clear();
        const double start = bench::NowMs();
        for (long i = 0; i < entries; ++i) {
            MakePath(path, options.text("prefix"), i);
            pathBytes += path.size();
            list.append(path, {});
            // A search shows its rows in batches and lets events run between them.
            if (i % 10000 == 9999) {
                list.flush();
                QCoreApplication::processEvents();
            }
        }
        list.flush();
        const double appended = bench::NowMs() - start;
        bench::Drain();
        const long peakKb = bench::ProcStatusKb("VmHWM");
        const long afterKb = bench::ProcStatusKb("VmRSS");
        if (list.rowCount() != entries)
            throw std::runtime_error("the list holds " + std::to_string(list.rowCount()) + " rows");

        const double perEntry
            = (static_cast<double>(peakKb - baselineKb) * 1024.0 - static_cast<double>(pathBytes))
            / static_cast<double>(entries);
        const double retainedPerEntry
            = (static_cast<double>(afterKb - baselineKb) * 1024.0 - static_cast<double>(pathBytes))
            / static_cast<double>(entries);
        bench::Info("memory_entries", std::to_string(entries));
        bench::Info("memory_path_bytes", std::to_string(pathBytes));
        bench::Info("memory_baseline_rss_kb", std::to_string(baselineKb));
        bench::Info("memory_peak_hwm_kb", std::to_string(peakKb));
        bench::Info("memory_after_rss_kb", std::to_string(afterKb));
        bench::Info("memory_peak_reset", peakReset ? "yes" : "no");
        bench::Report("memory_per_entry", bench::Summarise({perEntry}), "bytes");
        bench::Report("memory_retained_per_entry", bench::Summarise({retainedPerEntry}), "bytes");
        bench::Report("list_append_entries", bench::Summarise({appended}), "ms");

        std::vector<double> toEnd, back;
        for (long run = 0; run < options.number("runs"); ++run) {
            toEnd.push_back(TimedScroll(*window.suiCheckListBox1, true));
            back.push_back(TimedScroll(*window.suiCheckListBox1, false));
        }
        if (window.suiCheckListBox1->verticalScrollBar()->value() != 0)
            throw std::runtime_error("the list did not scroll back to its top");
        bench::Report("scroll_to_end", bench::Summarise(toEnd), "ms");
        bench::Report("scroll_back", bench::Summarise(back), "ms");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-memory: %s\n", e.what());
        return 1;
    }
}
