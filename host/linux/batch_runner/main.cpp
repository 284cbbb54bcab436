// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-batch: runs the system-junk batch "Del.bat" on Linux, without a window.
// An internal helper of the window: it takes one batch file and nothing else.
#include <cstdio>
#include <string_view>

#include "host/linux/batch_runner/batch_runner.h"

int main(int argc, char** argv)
{
    const bool known = argc <= 1 || (argc == 2 && std::string_view(argv[1]).substr(0, 1) != "-");
    if (!known) {
        std::fputs("usage: vantrel-batch BATCHFILE\n", stderr);
        return 2;
    }
    return cleanup::batch::RunnerMain(argc, argv);
}
