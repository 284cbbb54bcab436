// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the benchmark programs: a monotonic clock, run statistics,
// option parsing and the tab-separated result lines that run.sh collects.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline double NowMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Stats
{
    double median = 0;
    double min = 0;
    double max = 0;
    std::size_t runs = 0;
};

inline Stats Summarise(std::vector<double> values)
{
    Stats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    s.runs = n;
    return s;
}

// One measured figure: "bench<TAB>name<TAB>median<TAB>min<TAB>max<TAB>unit<TAB>runs".
inline void Report(const std::string& name, const Stats& s, const std::string& unit)
{
    std::printf(
        "bench\t%s\t%.3f\t%.3f\t%.3f\t%s\t%zu\n", name.c_str(), s.median, s.min, s.max, unit.c_str(), s.runs);
    std::fflush(stdout);
}

// A count or fact that run.sh checks or shows: "info<TAB>name<TAB>value".
inline void Info(const std::string& name, const std::string& value)
{
    std::printf("info\t%s\t%s\n", name.c_str(), value.c_str());
    std::fflush(stdout);
}

// "--key value" options after the positional arguments; unknown keys are errors.
class Options
{
public:
    Options(int argc, char** argv, std::map<std::string, std::string> defaults)
        : values_(std::move(defaults))
    {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg.rfind("--", 0) == 0) {
                const std::string key = arg.substr(2);
                if (!values_.count(key) || i + 1 >= argc)
                    throw std::invalid_argument("unknown or incomplete option " + arg);
                values_[key] = argv[++i];
            } else {
                positional_.push_back(arg);
            }
        }
    }
    std::string text(const std::string& key) const { return values_.at(key); }
    long number(const std::string& key) const { return std::stol(values_.at(key)); }
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

} // namespace bench
