// SPDX-License-Identifier: GPL-3.0-or-later
// The files of installed packages: read from dpkg's lists and diversions and from rpm's
// answer, kept by file name, and matched to a directory by its identity.
#include "host/linux/removal/package_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <deque>

#include "host/linux/removal/name_table.h"
#include "host/linux/unique_fd.h"

namespace host::linux_host {

namespace {

// Calls `visit` with each line of `text` that ends with a newline.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

// The directory and the name of an absolute path; false for a path that names no entry.
bool SplitPath(std::string_view path, std::string_view& directory, std::string_view& name)
{
    if (path.empty() || path.front() != '/')
        return false;
    const std::size_t slash = path.rfind('/');
    name = path.substr(slash + 1);
    directory = slash == 0 ? std::string_view("/") : path.substr(0, slash);
    return !name.empty() && name != "." && name != "..";
}

// Reads once from `fd` into the room left in `content` past `used`, making room first
// when there is none; the byte count, 0 at the end, -1 on an error.
ssize_t ReadMore(int fd, std::string& content, std::size_t& used)
{
    if (used == content.size())
        content.resize(std::max<std::size_t>(65536, content.size() * 2));
    ssize_t got = 0;
    do
        got = ::read(fd, content.data() + used, content.size() - used);
    while (got < 0 && errno == EINTR);
    used += std::size_t(std::max<ssize_t>(got, 0));
    return got;
}

// Reads the whole file `name` in the directory `directoryFd` into `content`, whose room
// is used again; false when it cannot be read.
bool ReadFileAt(int directoryFd, const char* name, std::string& content)
{
    const UniqueFd file(::openat(directoryFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat st
    {
    };
    if (!file.valid() || ::fstat(file.get(), &st) != 0)
        return false;
    // One byte more than its size, so that the read which finds the end needs no more room.
    content.resize(std::size_t(std::max<off_t>(st.st_size, 0)) + 1);
    std::size_t used = 0;
    for (;;) {
        const ssize_t got = ReadMore(file.get(), content, used);
        if (got <= 0) {
            content.resize(used);
            return got == 0;
        }
    }
}

// Reads `fd` until its end or `deadline`; true when the end came first.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::string& content)
{
    std::size_t used = 0;
    bool ended = false;
    for (;;) {
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{fd, POLLIN, 0};
        const int polled
            = ::poll(&ready, 1, int(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        const ssize_t got = ReadMore(fd, content, used);
        if (got == 0) {
            ended = true;
            break;
        }
        if (got < 0 && errno != EAGAIN)
            break;
    }
    content.resize(used);
    content.shrink_to_fit();
    return ended;
}

// Starts `program` with `args`, stdout into `output`, nothing on stdin or stderr, a
// fixed environment and the default signal state; 0 when it cannot be started.
pid_t Spawn(const std::string& program, std::vector<const char*> args, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t pipe;
    sigemptyset(&none);
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipe);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    args.insert(args.begin(), program.c_str());
    args.push_back(nullptr);
    const char* environment[] = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C", nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, &attributes,
        const_cast<char* const*>(args.data()), const_cast<char* const*>(environment));
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
}

// rpm listing every installed package's files, started first so that it runs while
// dpkg's lists are read.
class RpmQuery
{
public:
    // Starts `program` when it is executable; nothing is listed when it is not.
    RpmQuery(const std::string& program, std::chrono::milliseconds timeout)
        : deadline_(std::chrono::steady_clock::now() + timeout)
    {
        if (program.empty() || ::access(program.c_str(), X_OK) != 0)
            return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        readEnd_.reset(ends[0]);
        const UniqueFd writeEnd(ends[1]);
        // %{=NAME} repeats the name for each file: rpm refuses a plain %{NAME} beside
        // the files of a package that has more than one.
        pid_ = Spawn(program, {"-qa", "--qf", "[%{FILENAMES}\\t%{=NAME}\\n]"}, writeEnd.get());
    }
    ~RpmQuery() { end(false); }
    RpmQuery(const RpmQuery&) = delete;
    RpmQuery& operator=(const RpmQuery&) = delete;

    // What rpm listed by the deadline; it is stopped then.
    std::string output()
    {
        std::string listed;
        if (pid_ != 0)
            end(ReadUntil(readEnd_.get(), deadline_, listed));
        return listed;
    }

private:
    void end(bool finished)
    {
        if (pid_ == 0)
            return;
        if (!finished)
            ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) { }
        pid_ = 0;
    }

    std::chrono::steady_clock::time_point deadline_;
    UniqueFd readEnd_;
    pid_t pid_ = 0;
};

} // namespace

std::vector<PackagedFile> ParseRpmFileList(std::string_view output)
{
    std::vector<PackagedFile> files;
    ForEachLine(output, [&files](std::string_view line) {
        // A package name has no tab; a path may.
        const std::size_t tab = line.rfind('\t');
        if (tab == std::string_view::npos || tab + 1 == line.size() || line.front() != '/')
            return;
        files.push_back({line.substr(0, tab), line.substr(tab + 1)});
    });
    return files;
}

// The files by name, each with its directory and package; the entries of one name are
// chained by index.
class PackageFiles::Tables
{
public:
    explicit Tables(const PackageDatabases& where)
        : installDirectory_(where.installDirectory)
    {
        RpmQuery rpm(where.rpmProgram, where.rpmTimeout);
        readDpkg(where.dpkgAdminDirectory);
        readRpm(rpm);
        // After every list: a diversion moves the copies of packages read from any of them.
        readDiversions(where.dpkgAdminDirectory);
    }

    std::optional<std::string> owner(int directoryFd, std::string_view name)
    {
        const std::uint32_t number = names_.find(name);
        if (number == kNone)
            return std::nullopt;
        struct stat here
        {
        };
        const bool examined = ::fstat(directoryFd, &here) == 0;
        for (std::uint32_t at = firstEntry_[number]; at != kNone; at = entries_[at].next) {
            const Entry& entry = entries_[at];
            if (entry.package != kNone && (!examined || isDirectory(entry.directory, here)))
                return std::string(packages_[entry.package]);
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint32_t kNone = NameTable::kNone;

    struct Entry
    {
        std::uint32_t directory;
        std::uint32_t package; // kNone once a diversion moved it away
        std::uint32_t next; // the next entry of the same name
    };
    enum class Identity : std::uint8_t { NotTaken, Taken, Missing };
    struct DirectoryIdentity
    {
        Identity identity = Identity::NotTaken;
        dev_t device = 0;
        ino_t inode = 0;
    };

    void readDpkg(const std::string& adminDirectory)
    {
        const std::unique_ptr<DIR, int (*)(DIR*)> info(
            ::opendir((adminDirectory + "/info").c_str()), ::closedir);
        if (!info)
            return;
        while (const dirent* entry = ::readdir(info.get())) {
            const std::string_view file = entry->d_name;
            constexpr std::string_view suffix = ".list";
            if (file.size() <= suffix.size() || !file.ends_with(suffix))
                continue;
            // libnss3:amd64.list lists the files of libnss3 for amd64.
            const std::uint32_t package
                = packageNumber(file.substr(0, std::min(file.find(':'), file.size() - suffix.size())));
            if (ReadFileAt(::dirfd(info.get()), entry->d_name, buffer_))
                ForEachLine(buffer_, [this, package](std::string_view path) { add(path, package); });
        }
    }

    void readRpm(RpmQuery& rpm)
    {
        const std::string output = rpm.output();
        for (const PackagedFile& file : ParseRpmFileList(output))
            add(file.path, packageNumber(file.package));
    }

    // The diversions file holds three lines for each: the original path, the path
    // other packages' copies go to, and the diverting package (":" for a local one).
    void readDiversions(const std::string& adminDirectory)
    {
        const UniqueFd admin(::open(adminDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!admin.valid())
            return;
        std::vector<std::string_view> lines;
        if (ReadFileAt(admin.get(), "diversions", buffer_))
            ForEachLine(buffer_, [&lines](std::string_view line) { lines.push_back(line); });
        for (std::size_t at = 0; at + 2 < lines.size(); at += 3)
            divert(lines[at], lines[at + 1], lines[at + 2]);
    }

    void divert(std::string_view original, std::string_view divertedTo, std::string_view by)
    {
        std::string_view directoryPath;
        std::string_view name;
        if (!SplitPath(original, directoryPath, name))
            return;
        const std::uint32_t directory = directories_.find(directoryPath);
        const std::uint32_t number = names_.find(name);
        if (directory == kNone || number == kNone)
            return;
        const bool local = by == ":";
        std::vector<std::uint32_t> diverted;
        for (std::uint32_t at = firstEntry_[number]; at != kNone; at = entries_[at].next) {
            Entry& entry = entries_[at];
            if (entry.directory != directory || entry.package == kNone
                || (!local && packages_[entry.package] == by))
                continue;
            diverted.push_back(entry.package);
            if (!local)
                entry.package = kNone;
        }
        for (const std::uint32_t package : diverted)
            add(divertedTo, package);
    }

    void add(std::string_view path, std::uint32_t package)
    {
        std::string_view directoryPath;
        std::string_view name;
        if (!SplitPath(path, directoryPath, name))
            return;
        const std::uint32_t number = names_.add(name);
        if (number == firstEntry_.size())
            firstEntry_.push_back(kNone);
        entries_.push_back({directoryNumber(directoryPath), package, firstEntry_[number]});
        firstEntry_[number] = std::uint32_t(entries_.size() - 1);
    }

    std::uint32_t packageNumber(std::string_view name) { return packages_.add(name); }

    std::uint32_t directoryNumber(std::string_view path)
    {
        // A list names the files of one directory one after another.
        if (lastDirectory_ != kNone && directories_[lastDirectory_] == path)
            return lastDirectory_;
        lastDirectory_ = directories_.add(path);
        if (lastDirectory_ == identities_.size())
            identities_.emplace_back();
        return lastDirectory_;
    }

    // Whether the directory numbered `directory` is the one `here` describes. Its
    // identity is taken once, through links, as a package's path may pass through a
    // link to a directory.
    bool isDirectory(std::uint32_t directory, const struct stat& here)
    {
        DirectoryIdentity& known = identities_[directory];
        if (known.identity == Identity::NotTaken) {
            const std::string path = installDirectory_ + std::string(directories_[directory]);
            struct stat st
            {
            };
            const bool found = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            known = {found ? Identity::Taken : Identity::Missing, st.st_dev, st.st_ino};
        }
        return known.identity == Identity::Taken && known.device == here.st_dev && known.inode == here.st_ino;
    }

    std::string installDirectory_;
    std::string buffer_; // each file read in turn
    NameTable names_; // the files' own names
    // Deques, which grow without moving what they hold: a new page is cheap, copying
    // a table of a hundred thousand entries each time it doubles is not.
    std::deque<std::uint32_t> firstEntry_; // by name
    std::deque<Entry> entries_;
    NameTable directories_;
    std::vector<DirectoryIdentity> identities_; // by directory
    std::uint32_t lastDirectory_ = kNone;
    NameTable packages_;
};

PackageFiles::PackageFiles(PackageDatabases where)
    : where_(std::move(where))
{
}

PackageFiles::~PackageFiles() = default;
PackageFiles::PackageFiles(PackageFiles&&) noexcept = default;
PackageFiles& PackageFiles::operator=(PackageFiles&&) noexcept = default;

std::optional<std::string> PackageFiles::owner(int directoryFd, std::string_view name)
{
    if (!tables_)
        tables_ = std::make_unique<Tables>(where_);
    return tables_->owner(directoryFd, name);
}

} // namespace host::linux_host
