// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-scan: the junk search from the command line, for scripts and benchmarks.
// It prints exactly what the window lists for the same masks, ticks and directories.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "host/host.h"
#include "search/junk_search.h"
#include "search/junk_types.h"
#include "search/split_string.h"
#include "vantrel_version.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Printed after the message for every wrong argument, and at the top of --help's text, where a
// blank line separates it from kHelp.
constexpr const char* kUsage
    = "usage: vantrel-scan [-0] [--unique] [--size] [--masks TEXT] [--types ROWS] DIR...\n"
      "       vantrel-scan [-0] [--unique] [--size] [--masks TEXT] [--types ROWS] --all\n"
      "       vantrel-scan --list-types | --help | --version\n";

// Its exit statuses match main's returns: 2 for a UsageError, 1 when Scan fails or Output::finish
// does, 0 otherwise.
constexpr const char* kHelp
    = "Prints the paths that the Vantrel window lists for the same masks, junk types and folders.\n"
      "\n"
      "  --masks TEXT   the mask field's text (default \"*.tmp,*.~*\")\n"
      "  --types ROWS   rows 1 to 27 of the junk-type list to tick, e.g. 1,14 (default: the\n"
      "                 ticks at start; empty ticks none)\n"
      "  --all          walk every drive instead of DIR...\n"
      "  -0             end each path with NUL instead of a newline\n"
      "  --unique       print each path once\n"
      "  --size         print each file's size in bytes and a tab before its path\n"
      "  --list-types   print the junk types: row, x when ticked at start, pattern\n"
      "  --help         print this help\n"
      "  --version      print the version\n"
      "\n"
      "Exit status: 0 done, 1 a DIR could not be walked, folders were left out because\n"
      "too many files were open, or the output not written, 2 wrong arguments.\n";

// Standard output through stdio, remembering whether any write failed.
class Output
{
public:
    // Empty input makes no call to fwrite; a short count marks a failure, and later writes are
    // still attempted.
    void write(std::string_view bytes)
    {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            fail();
    }
    // Flushes and closes standard output; false when anything written is lost.
    bool finish()
    {
        // fflush pushes out what stdio still holds, and ferror also catches an error left by an
        // earlier buffered write. On a full device, writing a few bytes may only fail here or at
        // fclose.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            fail();
        if (std::fclose(stdout) != 0)
            fail();
        // True only when fail was never called, by write, the flush or the close.
        return error_ == 0;
    }
    // The reason of the first failed write.
    int error() const { return error_; }

private:
    void fail()
    {
        // Only the first reason is kept. EIO stands in when errno is 0, so that a nonzero error_
        // always means a failure.
        if (error_ == 0)
            error_ = errno != 0 ? errno : EIO;
    }
    int error_ = 0;
};

// Writes each listed path with its terminator through one large buffer, once or
// every time it is listed, after its size when asked.
class PrintingSink final : public search::SearchSink
{
public:
    PrintingSink(Output& output, char terminator, bool unique, bool withSize)
        : output_(output)
        , terminator_(terminator)
        , unique_(unique)
        , withSize_(withSize)
    {
        // The spare 4096 bytes above the threshold let an append that crosses kFlushAt usually fit
        // without a reallocation.
        buffer_.reserve(kFlushAt + 4096);
    }
    PrintingSink(const PrintingSink&) = delete;
    PrintingSink& operator=(const PrintingSink&) = delete;

    // The window's status, clearing and event hooks have no job in a command-line run.
    void setStatus(std::string_view) override { }
    void clear() override { }
    void processEvents() override { }
    // The walk is asked for sizes only with --size; without it, size.known is not read.
    bool wantsSizes() const override { return withSize_; }
    // Only records the fact; Scan reports it after the walk, once the buffered paths have been
    // flushed.
    void incomplete() override { incomplete_ = true; }
    // Whether a walk left folders out for want of system resources.
    bool wasIncomplete() const { return incomplete_; }
    void append(std::string_view path, const host::FoundIn&, const host::FoundSize& size) override
    {
        // emplace returns false for a path already seen, so the first listing wins. For example,
        // mask *.tmp and ticked row 14 both list a.tmp, and the second listing is dropped. seen_
        // keeps one string per distinct path for the whole run.
        if (unique_ && !seen_.emplace(path).second)
            return;
        // An unknown size prints "-", so the tab-separated column stays in place.
        if (withSize_)
            buffer_.append(size.known ? std::to_string(size.bytes) : std::string("-")).push_back('\t');
        buffer_.append(path);
        buffer_.push_back(terminator_);
        // Paths go out in chunks of at least 256 KiB. Whatever stays below the threshold is
        // written by the flush at the end of Scan.
        if (buffer_.size() >= kFlushAt)
            flush();
    }
    // Calling this with an empty buffer writes nothing, because Output::write skips empty input.
    void flush()
    {
        output_.write(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushAt = std::size_t{256} * 1024;
    Output& output_;
    char terminator_;
    bool unique_;
    bool withSize_;
    bool incomplete_ = false;
    std::string buffer_;
    std::unordered_set<std::string> seen_;
};

// Holds the pattern list worked out once from the masks and ticks, and hands the same list back on
// every query.
class FixedPatterns final : public search::PatternSource
{
public:
    explicit FixedPatterns(std::vector<std::string> patterns)
        : patterns_(std::move(patterns))
    {
    }
    const std::vector<std::string>& activePatterns() override { return patterns_; }

private:
    std::vector<std::string> patterns_;
};

// Starts from the window's default masks and ticks. A later --masks or --types replaces an earlier
// one rather than adding to it.
struct Options
{
    enum class Action { Scan, Help, Version, ListTypes };
    Action action = Action::Scan;
    bool nulTerminated = false;
    bool allDrives = false;
    bool unique = false;
    bool withSize = false;
    std::string masks{search::kDefaultMasks};
    std::vector<bool> ticks = search::DefaultTicks();
    std::vector<std::string> directories;
};

// A wrong argument: the message names it.
struct UsageError
{
    std::string message;
};

// Parses "2,5,14" into ticks.
std::vector<bool> ParseRows(std::string_view text)
{
    // One flag per junk type. Empty text ("--types=") ticks none, which differs from leaving
    // --types out.
    std::vector<bool> ticks(search::kJunkTypes.size(), false);
    if (text.empty())
        return ticks;
    for (const auto& item : search::SplitString(text, ",")) {
        // Catches the empty item of "1,,2", signs and letters before any conversion, so only plain
        // digits reach from_chars.
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError{"--types: '" + item + "' is not a row number"};
        // Leading zeros are allowed; a number too large for the type is out of range as well.
        std::size_t row = 0;
        // from_chars fails on overflow, as with "99999999999999999999999". Row 0 then sends that
        // text to the range error below, not to a wrong row.
        if (std::from_chars(item.data(), item.data() + item.size(), row).ec != std::errc())
            row = 0;
        // "00000000028" parses to 28, which is above 27, and "0000" to 0. The message quotes the
        // item as it was typed.
        if (row < 1 || row > ticks.size())
            throw UsageError{
                "--types: row " + item + " is not between 1 and " + std::to_string(ticks.size())};
        // A row given twice, as in "014,014", just ticks the same flag again.
        ticks[row - 1] = true;
    }
    return ticks;
}

Options ParseArguments(int argc, char** argv)
{
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // "--name VALUE" or "--name=VALUE"; nullopt when `arg` is not this option.
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            // Exact match: the value is the next argument, whatever it looks like, so "--masks
            // --all" takes "--all" as the mask text.
            if (arg == name) {
                if (i + 1 >= argc)
                    throw UsageError{std::string(name) + ": needs a value"};
                // Advances the loop's index past the consumed value.
                return std::string(argv[++i]);
            }
            // "--masks=" gives an empty value, which is distinct from a missing one.
            if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
                return std::string(arg.substr(name.size() + 1));
            return std::nullopt;
        };
        // An empty argument, a lone "-", any argument after "--" and anything not starting with
        // '-' count as directories.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.directories.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-0") {
            options.nulTerminated = true;
        } else if (arg == "--all") {
            options.allDrives = true;
        } else if (arg == "--unique") {
            options.unique = true;
        } else if (arg == "--size") {
            options.withSize = true;
        } else if (arg == "--help") {
            // When several of --help, --version and --list-types are given, the last one decides.
            options.action = Options::Action::Help;
        } else if (arg == "--version") {
            options.action = Options::Action::Version;
        } else if (arg == "--list-types") {
            options.action = Options::Action::ListTypes;
        } else if (auto masks = value("--masks")) {
            options.masks = *masks;
        } else if (auto rows = value("--types")) {
            options.ticks = ParseRows(*rows);
        } else {
            throw UsageError{std::string(arg) + ": unknown option"};
        }
    }
    // Help, version and the type list need no DIR, and may come with --all and DIRs together.
    if (options.action != Options::Action::Scan)
        return options;
    if (options.allDrives && !options.directories.empty())
        throw UsageError{"--all: cannot be given with DIR " + options.directories.front()};
    if (!options.allDrives && options.directories.empty())
        throw UsageError{"no DIR given (or --all)"};
    return options;
}

std::string JunkTypeList()
{
    // Marks each row with "x" when the window ticks it at start, not by --types, which this
    // listing ignores.
    const std::vector<bool> ticks = search::DefaultTicks();
    std::string text;
    for (std::size_t row = 0; row < search::kJunkTypes.size(); ++row) {
        text += std::to_string(row + 1) + (ticks[row] ? "\tx\t" : "\t-\t");
        text.append(search::kJunkTypes[row]).push_back('\n');
    }
    return text;
}

// Whether `directory` can be walked; says why on standard error when not.
bool CheckDirectory(const std::string& directory)
{
    // An empty problem string means the directory can be walked.
    const std::string problem = host::SystemHost().directoryProblem(directory);
    if (!problem.empty())
        std::fprintf(stderr, "vantrel-scan: %s: %s\n", directory.c_str(), problem.c_str());
    return problem.empty();
}

// Walks what the options name into `output`; false when a DIR could not be walked or
// a walk was incomplete.
bool Scan(const Options& options, Output& output)
{
    host::Host& host = host::SystemHost();
    FixedPatterns patterns(search::ActivePatterns(options.masks, options.ticks));
    PrintingSink sink(output, options.nulTerminated ? '\0' : '\n', options.unique, options.withSize);
    bool allWalked = true;
    // With --all, every root the host reports is handed to SearchAllDrives in one call.
    if (options.allDrives) {
        std::vector<std::string> roots;
        for (const auto& drive : host.drives())
            roots.push_back(drive.root);
        search::SearchAllDrives(host, roots, patterns, sink);
    } else {
        // The shared stop flag is cleared before the directory walks begin.
        search::StopRequested = false;
        for (const auto& directory : options.directories) {
            // A directory that cannot be walked is reported and skipped, its followers are still
            // walked, and the run ends with status 1.
            if (CheckDirectory(directory))
                search::WalkDirectory(host, directory, patterns, sink);
            else
                allWalked = false;
        }
    }
    // Writes the tail left below kFlushAt. It must come after every walk and before
    // Output::finish.
    sink.flush();
    if (sink.wasIncomplete()) {
        std::fprintf(
            stderr, "vantrel-scan: incomplete: folders were left out because too many files were open\n");
        allWalked = false;
    }
    return allWalked;
}

} // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // Paths and messages go out as their exact bytes: no "\r" before each "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Options options;
    try {
        // Parse errors stop the run before anything reaches standard output.
        options = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vantrel-scan: %s\n%s", error.message.c_str(), kUsage);
        return 2;
    }

    Output output;
    bool done = true;
    switch (options.action) {
    case Options::Action::Help:
        output.write(kUsage);
        output.write("\n");
        output.write(kHelp);
        break;
    case Options::Action::Version:
        output.write("vantrel-scan " VANTREL_VERSION "\n");
        break;
    case Options::Action::ListTypes:
        output.write(JunkTypeList());
        break;
    case Options::Action::Scan:
        done = Scan(options, output);
        break;
    }
    // Checked after every action, so even --help to a full device exits 1. A lost write overrides
    // a successful scan.
    if (!output.finish()) {
        std::fprintf(stderr, "vantrel-scan: cannot write the output: %s\n", std::strerror(output.error()));
        return 1;
    }
    // Status 1 here means a DIR was unwalkable or the walk was incomplete.
    return done ? 0 : 1;
}
