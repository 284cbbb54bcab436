// vantrel-scan: the junk search from the command line, for scripts and benchmarks.
// It prints exactly what the window lists for the same masks, ticks and directories.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "search/junk_search.h"
#include "search/junk_types.h"
#include "search/split_string.h"

namespace {

constexpr const char* kUsage = "usage: vantrel-scan [-0] [--masks TEXT] [--types ROWS] DIR...\n"
                               "       vantrel-scan [-0] [--masks TEXT] [--types ROWS] --all\n";

// Writes each listed path with its terminator through one large buffer.
class PrintingSink final : public search::SearchSink
{
public:
    explicit PrintingSink(char terminator)
        : terminator_(terminator)
    {
        buffer_.reserve(kFlushAt + 4096);
    }
    ~PrintingSink() override { flush(); }
    PrintingSink(const PrintingSink&) = delete;
    PrintingSink& operator=(const PrintingSink&) = delete;

    void setStatus(std::string_view) override { }
    void clear() override { }
    void processEvents() override { }
    void append(std::string_view path, const host::FoundIn&, const host::FoundSize&) override
    {
        buffer_.append(path);
        buffer_.push_back(terminator_);
        if (buffer_.size() >= kFlushAt)
            flush();
    }
    void flush()
    {
        if (!buffer_.empty())
            std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 256 * 1024;
    char terminator_;
    std::string buffer_;
};

class FixedPatterns final : public search::PatternSource
{
public:
    explicit FixedPatterns(std::vector<std::string> patterns)
        : patterns_(std::move(patterns))
    {
    }
    std::vector<std::string> activePatterns() override { return patterns_; }

private:
    std::vector<std::string> patterns_;
};

struct Options
{
    bool nulTerminated = false;
    bool allDrives = false;
    std::string masks{search::kDefaultMasks};
    std::vector<bool> ticks = search::DefaultTicks();
    std::vector<std::string> directories;
};

// Parses "2,5,14" into ticks; false for anything but rows 1 to 27.
bool ParseRows(std::string_view text, std::vector<bool>& ticks)
{
    ticks.assign(search::kJunkTypes.size(), false);
    if (text.empty())
        return true;
    for (const auto& item : search::SplitString(text, ",")) {
        if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int row = std::stoi(item);
        if (row < 1 || row > static_cast<int>(ticks.size()))
            return false;
        ticks[static_cast<std::size_t>(row - 1)] = true;
    }
    return true;
}

bool ParseArguments(int argc, char** argv, Options& options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name, std::string& out) {
            if (arg == name) {
                if (i + 1 >= argc)
                    return false;
                out = argv[++i];
                return true;
            }
            out = std::string(arg.substr(name.size() + 1));
            return true;
        };
        auto isOption = [&](std::string_view name) {
            return arg == name
                || (arg.size() > name.size() && arg.substr(0, name.size()) == name
                    && arg[name.size()] == '=');
        };
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.directories.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-0") {
            options.nulTerminated = true;
        } else if (arg == "--all") {
            options.allDrives = true;
        } else if (isOption("--masks")) {
            if (!value("--masks", options.masks))
                return false;
        } else if (isOption("--types")) {
            std::string rows;
            if (!value("--types", rows) || !ParseRows(rows, options.ticks))
                return false;
        } else {
            return false;
        }
    }
    return options.allDrives != !options.directories.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    host::Host& host = host::SystemHost();
    FixedPatterns patterns(search::ActivePatterns(options.masks, options.ticks));
    PrintingSink sink(options.nulTerminated ? '\0' : '\n');

    if (options.allDrives) {
        std::vector<std::string> roots;
        for (const auto& drive : host.drives())
            roots.push_back(drive.root);
        search::SearchAllDrives(host, roots, patterns, sink);
    } else {
        search::StopRequested = false;
        for (const auto& directory : options.directories)
            search::WalkDirectory(host, directory, patterns, sink);
    }
    sink.flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
