// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-batch: runs the system-junk batch "Del.bat" on Linux, without a window.
// An internal helper of the window: it takes one batch file, and either where to write
// the report of the run or that the run is a dry run (batch_runner.h).
#include <cstdio>
#include <string_view>

#include "host/linux/batch_runner/batch_runner.h"

int main(int argc, char** argv)
{
    const auto plain = [&](int i) { return std::string_view(argv[i]).substr(0, 1) != "-"; };
    const std::string_view option = argc > 1 ? argv[1] : "";
    const bool known = argc <= 1 || (argc == 2 && plain(1))
        || (argc == 3 && option == "--dry-run" && plain(2))
        || (argc == 4 && option == "--report" && plain(2) && plain(3));
    if (!known) {
        std::fputs("usage: vantrel-batch [--report REPORTFILE | --dry-run] BATCHFILE\n", stderr);
        return 2;
    }
    return cleanup::batch::RunnerMain(argc, argv);
}
