// SPDX-License-Identifier: GPL-3.0-or-later
// A writer of machine values through the Linux host, for tests that run writers side by side
// or kill one in the middle of a write.
// Usage: registry_writer KEY NAME FIRST COUNT - writes the numbers FIRST... as texts to the value
// NAME, where a "%" in NAME stands for the number; prints one line after the first write.
#include <cstdio>
#include <iostream>
#include <string>

#include "host/linux/linux_host.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: registry_writer KEY NAME FIRST COUNT\n";
        return 2;
    }
    const std::string key = argv[1];
    const std::string name = argv[2];
    const long first = std::stol(argv[3]);
    const long count = std::stol(argv[4]);
    host::linux_host::LinuxHost host;
    for (long i = first; i < first + count; ++i) {
        std::string valueName = name;
        if (const auto at = valueName.find('%'); at != std::string::npos)
            valueName.replace(at, 1, std::to_string(i));
        if (!host.writeMachineString(key, valueName, std::to_string(i))) {
            std::cerr << "write " << i << " failed\n";
            return 1;
        }
        if (i == first)
            std::cout << "written" << std::endl;
    }
    return 0;
}
