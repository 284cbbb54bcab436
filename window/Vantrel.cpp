// SPDX-License-Identifier: GPL-3.0-or-later
// The main block: application object, title, main window, message loop.
#include <QFile>
#include <QTimer>

#include <cstdio>

#include "host/host.h"
#include "integration/product_page.h"
#include "window/UVantrel.h"
#include "window/application_events.h"
#include "window/application_setup.h"
#include "window/command_line.h"
#include "window/version.h"

// The version record, kept in the program file where tools can read it
// (readelf -p .vantrel_version).
[[gnu::used, gnu::section(".vantrel_version")]] static const char kVersionRecord[]
    = "FileVersion=" VANTREL_FILE_VERSION "\0ProductVersion=" VANTREL_PRODUCT_VERSION
      "\0FileDescription=" VANTREL_FILE_DESCRIPTION "\0ProductName=" VANTREL_PRODUCT_NAME;

namespace {

// Prints `text` to standard output; the exit status says whether it was written.
int Print(const std::string& text)
{
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Help and the version need no window, no display and no desktop shortcut.
    switch (ReadOwnOptions(argc, argv).request) {
    case CommandLine::Request::Help:
        return Print(UsageText());
    case CommandLine::Request::Version:
        return Print(VersionText());
    case CommandLine::Request::Window:
        break;
    }
    ProductPage::prepareEngine();
    VantrelApplication application(argc, argv);
    // The application object has taken Qt's own options; anything left is unknown.
    if (const QStringList rest = VantrelApplication::arguments().mid(1); !rest.isEmpty()) {
        std::fprintf(
            stderr, "vantrel: %s: unknown option\n%s", qPrintable(rest.front()), UsageText().c_str());
        return 2;
    }
    host::Host& host = host::SystemHost();
    SetUpApplication(application, host);

    TFVantrel FVantrel(host);
    FVantrel.show();
    // For scripts/screenshot.sh: VANTREL_SCREENSHOT=FILE saves the window as an image
    // once it has settled, and ends the program.
    if (const QString shot = qEnvironmentVariable("VANTREL_SCREENSHOT"); !shot.isEmpty()) {
        QTimer::singleShot(4000, &FVantrel, [&FVantrel, shot] {
            const bool saved = FVantrel.grab().save(shot);
            VantrelApplication::exit(saved ? 0 : 1);
        });
    }
    return VantrelApplication::exec();
}
