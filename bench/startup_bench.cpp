// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-startup: the program's main block, timed from the process's start
// until the window is exposed and a zero-timer posted after that has run, i.e. the
// window can take a click while the page strip still loads.
#include <unistd.h>

#include <QFile>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <fstream>
#include <sstream>

#include "bench/bench_common.h"
#include "host/host.h"
#include "host/path.h"
#include "integration/product_page.h"
#include "window/UVantrel.h"
#include "window/application_events.h"
#include "window/application_setup.h"
#include "window/deepblue_style.h"
#include "window/tests/test_environment.h"

namespace {

// The process's start on the monotonic clock: as vantrel-bench-time recorded it just
// before starting us, else from /proc (10 ms steps, boot-time clock).
double ProcessStartMs()
{
    if (const char* t0 = std::getenv("VANTREL_BENCH_T0_MS"))
        return std::stod(t0);
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) { }
    const double startedMs = std::stod(field) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    timespec boot{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceStart
        = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6 - startedMs;
    return bench::NowMs() - sinceStart;
}

// Waits for the window's first exposure, then for one zero-timer after it.
class ReadyProbe : public QObject
{
public:
    ReadyProbe(QWindow* window, std::function<void()> ready)
        : ready_(std::move(ready))
    {
        if (window->isExposed())
            post();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            post();
        }
        return false;
    }

private:
    void post()
    {
        QTimer::singleShot(0, this, [this] { ready_(); });
    }
    std::function<void()> ready_;
};

} // namespace

int main(int argc, char** argv)
{
    const double processStart = ProcessStartMs();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestEnvironment environment;

    ProductPage::prepareEngine();
    VantrelApplication application(argc, argv);
    host::Host& host = host::SystemHost();
    SetUpApplication(application, host);

    TFVantrel FVantrel(host);
    FVantrel.show();
    ReadyProbe probe(FVantrel.windowHandle(), [&] {
        const double ready = bench::NowMs() - processStart;
        if (const char* report = std::getenv("VANTREL_BENCH_REPORT"))
            std::ofstream(report) << ready << '\n';
        std::printf("ready_ms\t%.3f\n", ready);
        std::fflush(stdout);
        VantrelApplication::quit();
    });
    return VantrelApplication::exec();
}
