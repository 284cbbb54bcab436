// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-bench-tree: writes a reproducible tree of ordinary and junk-named files for
// the search benchmarks, or a deep comb of folders and the same folders side by side,
// and says how many files a search should see and find.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_common.h"

namespace {

constexpr std::array kWords = {"src", "lib", "docs", "build", "assets", "data", "include", "test", "tools",
    "report", "photo", "music", "notes", "project", "backup", "archive", "home", "work", "share", "local",
    "media", "config", "module", "vendor"};

// Extensions of ordinary files; ".log" and ".bak" are junk types that are unticked at start.
constexpr std::array kExtensions
    = {".txt", ".c", ".h", ".cpp", ".py", ".json", ".png", ".jpg", ".md", ".html", ".css", ".js", ".so", ".o",
        ".log", ".bak", ".xml", ".csv", ".pdf", ".zip", "", ".tar.gz", ".db", ".dat"};

// Junk names, each matched by the default masks or by a row ticked at start.
std::string JunkName(std::uint64_t pick, const std::string& base, std::uint64_t index)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%07llx", static_cast<unsigned long long>(index & 0xfffffff));
    switch (pick % 30) {
    case 0:
    case 1:
    case 2:
    case 3:
        return base + ".tmp";
    case 4:
        return base + ".TMP";
    case 5:
        return base + ".~doc";
    case 6:
        return "~" + base + ".docx";
    case 7:
        return "~$" + base + ".xlsx";
    case 8:
        return base + ".chk";
    case 9:
        return base + ".old";
    case 10:
        return base + ".dmp";
    case 11:
        return base + ".err";
    case 12:
        return base + ".gid";
    case 13:
        return base + ".fts";
    case 14:
        return base + ".ftd";
    case 15:
        return base + ".prv";
    case 16:
        return base + "._mp";
    case 17:
        return base + ".mch";
    case 18:
        return base + ".$$$";
    case 19:
        return base + ".@@@";
    case 20:
        return base + ".---";
    case 21:
        return base + ".pec2bac";
    case 22:
        return base + ".$ab";
    case 23:
        return base + ".bk$";
    case 24:
        return base + ".txt~";
    case 25:
        return std::string("0") + hex + ".nch";
    case 26:
        return "." + base + ".tmp"; // hidden files are listed too
    case 27:
        return "Thumbs.db";
    case 28:
        return "errorlog.txt";
    default: {
        constexpr std::array fixed = {"mscreate.dir", "imagedb.aid", "chklist.ms", "THUMBS.DB"};
        return fixed[(pick / 30) % fixed.size()];
    }
    }
}

struct Dir
{
    std::string path;
    bool hidden; // itself or an ancestor is hidden: a search never enters it
};

void MakeFileAt(int directory, const std::string& name)
{
    const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + name);
    ::close(fd);
}

void MakeFile(const std::string& path)
{
    MakeFileAt(AT_FDCWD, path);
}

int MakeDirectoryAt(int directory, const std::string& name)
{
    if (::mkdirat(directory, name.c_str(), 0755) != 0)
        throw std::runtime_error("cannot create " + name);
    const int fd = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + name);
    return fd;
}

// A leaf name that this file system lists after "d" in a directory made like a comb
// level, so that a walk comes back up to every level for its leaf (the costly order).
std::string LeafListedAfterNext(const std::string& scratch)
{
    const int probes = MakeDirectoryAt(AT_FDCWD, scratch);
    std::string chosen = "leaf";
    for (const char* name : {"leaf", "e", "z", "m", "a", "leaf2", "q", "b", "x", "k"}) {
        const int probe = MakeDirectoryAt(probes, name);
        ::close(MakeDirectoryAt(probe, "d"));
        ::close(MakeDirectoryAt(probe, name));
        std::string last;
        if (DIR* dir = ::fdopendir(::dup(probe))) {
            while (const dirent* entry = ::readdir(dir)) {
                if (entry->d_name[0] != '.')
                    last = entry->d_name;
            }
            ::closedir(dir);
        }
        ::unlinkat(probe, "d", AT_REMOVEDIR);
        ::unlinkat(probe, name, AT_REMOVEDIR);
        ::close(probe);
        ::unlinkat(probes, name, AT_REMOVEDIR);
        if (last == name) {
            chosen = name;
            break;
        }
    }
    ::close(probes);
    ::rmdir(scratch.c_str());
    return chosen;
}

// A comb `depth` levels deep (each level holds the next level "d" and a leaf folder
// with one junk file), or the same folders side by side (a fan). Made one level at a
// time from descriptors: a deep comb's paths outgrow PATH_MAX.
void MakeCombOrFan(const std::string& root, bool comb, long depth)
{
    const std::string leafName = comb ? LeafListedAfterNext(root + ".probe") : "leaf";
    int fd = MakeDirectoryAt(AT_FDCWD, root);
    for (long level = 0; level < depth; ++level) {
        const std::string suffix = comb ? std::string() : std::to_string(level);
        const int next = MakeDirectoryAt(fd, "d" + suffix);
        const int leaf = MakeDirectoryAt(fd, leafName + suffix);
        MakeFileAt(leaf, "x.tmp");
        ::close(leaf);
        if (comb) {
            ::close(fd);
            fd = next;
        } else {
            ::close(next);
        }
    }
    ::close(fd);
    const std::string folders = std::to_string(2 * depth + 1), files = std::to_string(depth);
    bench::Info(comb ? "comb_dirs" : "fan_dirs", folders);
    bench::Info(comb ? "comb_junk_files" : "fan_junk_files", files);
}

// Writes `count` files into `dir`, about one in `junkEvery` with a junk name, counting
// them in `junk`.
void MakeFilesIn(const std::string& dir, std::uint64_t first, std::uint64_t count, std::uint64_t junkEvery,
    std::mt19937_64& rng, std::uint64_t& junk)
{
    std::set<std::string> names;
    for (std::uint64_t i = first; i < first + count; ++i) {
        const std::string base = kWords[rng() % kWords.size()] + std::string("_") + std::to_string(i);
        const bool isJunk = rng() % junkEvery == 0;
        std::string name = isJunk ? JunkName(rng(), base, i) : base + kExtensions[rng() % kExtensions.size()];
        if (!names.insert(name).second)
            name = base + ".tmp"; // a fixed name already taken in this directory
        MakeFile(dir + "/" + name);
        junk += isJunk;
    }
}

// The folders of a wide tree: `rootDirs` directly in the root, the rest below them at
// random, none deeper than `depth` levels below the root.
std::vector<std::string> WideFolders(
    const std::string& root, std::size_t dirCount, std::size_t rootDirs, long depth, std::mt19937_64& rng)
{
    std::vector<std::string> dirs;
    std::vector<std::size_t> canHold; // folders less than `depth` deep
    std::vector<long> levels;
    for (std::size_t d = 0; d < dirCount; ++d) {
        const bool inRoot = d < rootDirs || canHold.empty();
        const std::size_t parent = inRoot ? 0 : canHold[rng() % canHold.size()];
        const std::string parentPath = inRoot ? root : dirs[parent];
        const long level = inRoot ? 1 : levels[parent] + 1;
        dirs.push_back(parentPath + "/" + kWords[rng() % kWords.size()] + "-" + std::to_string(d));
        levels.push_back(level);
        if (level < depth)
            canHold.push_back(d);
    }
    return dirs;
}

// The folders of a bushy tree: each folder above `depth` holds `fanout` folders.
std::vector<std::string> BushyFolders(const std::string& root, long fanout, long depth)
{
    std::vector<std::string> dirs;
    std::vector<std::string> level{root};
    for (long d = 0; d < depth; ++d) {
        std::vector<std::string> below;
        for (const auto& parent : level) {
            for (long i = 0; i < fanout; ++i)
                below.push_back(parent + "/" + kWords[i % kWords.size()] + "-" + std::to_string(i));
        }
        dirs.insert(dirs.end(), below.begin(), below.end());
        level = std::move(below);
    }
    return dirs;
}

// A wide or bushy tree without hidden folders, its files spread evenly over its folders
// (the root included); says what a search should see and find.
void MakeShapedTree(const std::string& root, const bench::Options& options, const std::string& shape)
{
    std::mt19937_64 rng(static_cast<std::uint64_t>(options.number("seed")));
    const std::vector<std::string> dirs = shape == "wide"
        ? WideFolders(root, static_cast<std::size_t>(std::max(1L, options.number("dirs"))),
            static_cast<std::size_t>(std::max(1L, options.number("root-dirs"))),
            std::max(1L, options.number("depth")), rng)
        : BushyFolders(root, std::max(1L, options.number("fanout")), std::max(1L, options.number("depth")));
    if (::mkdir(root.c_str(), 0755) != 0)
        throw std::runtime_error("cannot create " + root + " (it must not exist)");
    for (const auto& dir : dirs) {
        if (::mkdir(dir.c_str(), 0755) != 0)
            throw std::runtime_error("cannot create " + dir);
    }
    const auto fileCount = static_cast<std::uint64_t>(std::max(0L, options.number("files")));
    const auto junkEvery = static_cast<std::uint64_t>(std::max(1L, options.number("junk-every")));
    const std::uint64_t folders = dirs.size() + 1;
    std::uint64_t made = 0, junk = 0;
    for (std::uint64_t d = 0; d < folders; ++d) {
        const std::uint64_t count = fileCount / folders + (d < fileCount % folders ? 1 : 0);
        MakeFilesIn(d == 0 ? root : dirs[d - 1], made, count, junkEvery, rng, junk);
        made += count;
    }
    bench::Info("tree_dirs", std::to_string(folders));
    bench::Info("tree_files", std::to_string(fileCount));
    bench::Info("tree_visible_files", std::to_string(fileCount));
    bench::Info("tree_visible_junk_files", std::to_string(junk));
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const bench::Options options(argc, argv,
            {{"dirs", "10000"}, {"files", "200000"}, {"seed", "20240611"}, {"junk-every", "12"},
                {"shape", "random"}, {"depth", "3000"}, {"root-dirs", "8000"}, {"fanout", "10"}});
        const std::string shape = options.text("shape");
        if (options.positional().size() != 1
            || (shape != "random" && shape != "comb" && shape != "fan" && shape != "wide"
                && shape != "bushy")) {
            std::fputs("usage: vantrel-bench-tree DIR [--dirs N] [--files N] [--seed N] [--junk-every N]\n"
                       "       vantrel-bench-tree DIR --shape comb|fan [--depth N]\n"
                       "       vantrel-bench-tree DIR --shape wide [--dirs N] [--root-dirs N] [--depth N] "
                       "[--files N]\n"
                       "       vantrel-bench-tree DIR --shape bushy [--fanout N] [--depth N] [--files N]\n",
                stderr);
            return 2;
        }
        const std::string root = options.positional()[0];
        if (shape == "comb" || shape == "fan") {
            MakeCombOrFan(root, shape == "comb", std::max(1L, options.number("depth")));
            return 0;
        }
        if (shape == "wide" || shape == "bushy") {
            MakeShapedTree(root, options, shape);
            return 0;
        }
        const auto dirCount = static_cast<std::size_t>(std::max(1L, options.number("dirs")));
        const auto fileCount = static_cast<std::uint64_t>(options.number("files"));
        const auto junkEvery = static_cast<std::uint64_t>(std::max(1L, options.number("junk-every")));
        // mt19937_64's output is fixed by the standard; distributions are not, so none is used.
        std::mt19937_64 rng(static_cast<std::uint64_t>(options.number("seed")));

        if (::mkdir(root.c_str(), 0755) != 0)
            throw std::runtime_error("cannot create " + root + " (it must not exist)");
        std::vector<Dir> dirs{{root, false}};
        std::vector<std::size_t> visible{0};
        std::size_t hiddenDirs = 0;
        for (std::size_t d = 1; d < dirCount; ++d) {
            // Hidden directories (caches, repositories) seldom hold much below them.
            const Dir& parent
                = rng() % 20 == 0 ? dirs[rng() % dirs.size()] : dirs[visible[rng() % visible.size()]];
            const bool hidden = rng() % 100 < 2;
            const std::string name
                = std::string(hidden ? "." : "") + kWords[rng() % kWords.size()] + "-" + std::to_string(d);
            Dir dir{parent.path + "/" + name, parent.hidden || hidden};
            if (::mkdir(dir.path.c_str(), 0755) != 0)
                throw std::runtime_error("cannot create " + dir.path);
            hiddenDirs += dir.hidden;
            if (!dir.hidden)
                visible.push_back(dirs.size());
            dirs.push_back(std::move(dir));
        }

        std::uint64_t visibleFiles = 0, junk = 0, visibleJunk = 0;
        std::set<std::string> fixedNames;
        for (std::uint64_t i = 0; i < fileCount; ++i) {
            // A tenth of the files crowd into a few large directories.
            const std::size_t dirIndex
                = rng() % 10 == 0 ? rng() % std::min<std::size_t>(dirs.size(), 16) : rng() % dirs.size();
            const Dir& dir = dirs[dirIndex];
            const std::string base = kWords[rng() % kWords.size()] + std::string("_") + std::to_string(i);
            const bool isJunk = rng() % junkEvery == 0;
            std::string name = isJunk
                ? JunkName(rng(), base, i)
                : (rng() % 50 == 0 ? "." : "") + base + kExtensions[rng() % kExtensions.size()];
            if (isJunk && name.find(base) == std::string::npos
                && !fixedNames.insert(dir.path + "/" + name).second)
                name = base + ".tmp"; // a fixed name already taken in this directory
            MakeFile(dir.path + "/" + name);
            junk += isJunk;
            visibleFiles += !dir.hidden;
            visibleJunk += isJunk && !dir.hidden;
        }
        bench::Info("tree_dirs", std::to_string(dirCount));
        bench::Info("tree_hidden_dirs", std::to_string(hiddenDirs));
        bench::Info("tree_files", std::to_string(fileCount));
        bench::Info("tree_junk_files", std::to_string(junk));
        bench::Info("tree_visible_files", std::to_string(visibleFiles));
        bench::Info("tree_visible_junk_files", std::to_string(visibleJunk));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-bench-tree: %s\n", e.what());
        return 1;
    }
}
