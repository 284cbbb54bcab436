// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-floor: the floor walk over each DIR, printing the number of files seen.
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/floor_walk.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: vantrel-bench-floor DIR... (prints the number of files seen)\n", stderr);
        return 2;
    }
    std::uint64_t files = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        files += bench::FloorWalk(path);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(files));
    return 0;
}
