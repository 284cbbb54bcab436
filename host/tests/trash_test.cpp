// SPDX-License-Identifier: GPL-3.0-or-later
// The home trash over real folders: names too long for their info file, and homes where
// another user planted links or folders of their own on the way to the trash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "host/linux/removal/trash.h"
#include "host/linux/unique_fd.h"
#include "testsupport/read_file.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/temp_tree.h"
#include "testsupport/unprivileged.h"

namespace {

namespace fs = std::filesystem;

using host::linux_host::MoveToTrash;
using host::linux_host::UniqueFd;
using testsupport::ReadWholeFile;
using testsupport::TempTree;

// The owner handed by chown to the home and folders that stand for another user's, in the
// root-only test below.
constexpr uid_t kTheirs = 65534;

// Moves the file `relative` of `tree` into the trash as the remover does: from its open folder.
bool Trash(const TempTree& tree, const std::string& relative)
{
    // The last slash splits RELATIVE into its folder and the leaf name. A path without one gives
    // npos, so the whole path is opened as a folder, O_DIRECTORY fails on the file, and the call
    // throws instead of trashing.
    const auto slash = relative.rfind('/');
    const UniqueFd folder(
        ::open(tree.path(relative.substr(0, slash)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened is a broken setup, not a refused move, so it throws rather
    // than returning false.
    if (!folder.valid())
        throw std::runtime_error("cannot open the folder of " + relative);
    // MoveToTrash gets the open folder, the leaf name relative to it, and the full path that the
    // info file's Path= line is checked against below.
    return MoveToTrash(folder.get(), relative.substr(slash + 1), tree.path(relative));
}

// Every entry below `root`, links not followed.
std::set<std::string> Everything(const std::string& root)
{
    std::set<std::string> paths;
    // The iterator lists a link as an entry but does not descend into it. Something made where a
    // link leads shows here only if the target lies below root.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(fs::relative(entry.path(), root).string());
    return paths;
}

std::string Repeated(std::string_view piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// `name` as an info file's Path= holds it: these names have no reserved bytes but é.
std::string EncodedAsInfo(const std::string& name)
{
    std::string out;
    for (std::size_t at = 0; at < name.size(); ++at) {
        // é is two bytes in UTF-8, so the second one is skipped once both are copied as %C3%A9.
        // For example, "é.tmp" becomes "%C3%A9.tmp".
        if (name.compare(at, 2, "\xC3\xA9") == 0) {
            out += "%C3%A9";
            ++at;
        } else {
            out += name[at];
        }
    }
    return out;
}

class HomeTrash : public ::testing::Test
{
protected:
    // Both variables are named here so that each env.set in the tests goes through this object.
    testsupport::ScopedEnvironment env{"XDG_DATA_HOME", "HOME"};
};

// NAME.trashinfo must fit in 255 bytes: a longer name is cut before its extension (at a
// character's boundary), a second file of the name still gets its counter, and the info
// file still records the whole original path.
TEST_F(HomeTrash, ANameTooLongForItsInfoFileIsShortenedAndKeepsItsExtension)
{
    TempTree tree;
    const std::string a = "a", e = "\xC3\xA9"; // é, two bytes
    struct Case
    {
        std::string name, first, second;
    };
    // Each case gives the name, the name the first file keeps in files/, and the name the second
    // file gets. With ".trashinfo" taking 10 bytes, a name can hold at most 245. In the first
    // case, 246 a plus ".tmp" is 250 bytes, cut to 241+4=245, and the second file's ".2" cuts two
    // more a's. Seven é make 246 > 245, so six are dropped, not seven bytes. The last name is 245
    // bytes and fits uncut.
    const Case cases[] = {
        {Repeated(a, 246) + ".tmp", Repeated(a, 241) + ".tmp", Repeated(a, 239) + ".tmp.2"},
        {Repeated(e, 123) + ".tmp", Repeated(e, 120) + ".tmp", Repeated(e, 119) + ".tmp.2"},
        {Repeated(a, 255), Repeated(a, 245), Repeated(a, 243) + ".2"},
        {"b." + Repeated(a, 253), "b." + Repeated(a, 243), "b." + Repeated(a, 241) + ".2"},
        {Repeated(a, 241) + ".tmp", Repeated(a, 241) + ".tmp", Repeated(a, 239) + ".tmp.2"},
    };
    int number = 0;
    for (const auto& [name, first, second] : cases) {
        SCOPED_TRACE(name);
        // Every case gets its own folder and its own data home, so names trashed by one case
        // cannot clash with the next.
        const std::string folder = "case" + std::to_string(++number);
        env.set("XDG_DATA_HOME", tree.dir(folder + "/data"));
        tree.file(folder + "/one/" + name, "one");
        // Both files have the same name in different folders, so the second one meets the first in
        // files/ and needs the counter.
        tree.file(folder + "/two/" + name, "two");
        ASSERT_TRUE(Trash(tree, folder + "/one/" + name));
        ASSERT_TRUE(Trash(tree, folder + "/two/" + name));

        // The contents tell which of the two files ended up under which name.
        EXPECT_EQ(ReadWholeFile(tree.path(folder + "/data/Trash/files/" + first)), "one");
        EXPECT_EQ(ReadWholeFile(tree.path(folder + "/data/Trash/files/" + second)), "two");
        const std::string info
            = ReadWholeFile(tree.path(folder + "/data/Trash/info/" + second + ".trashinfo"));
        // Only the prefix is compared, since DeletionDate is followed by a time that changes.
        // Path= holds the uncut name, percent-encoded.
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + tree.path(folder + "/two/") + EncodedAsInfo(name)
                          + "\nDeletionDate=",
                      0),
            0u)
            << info;
    }
}

// As root in a home another user owns (sudo -E, su -m), the trash takes nothing that
// user could reach, and makes nothing where their links lead.
TEST_F(HomeTrash, RootUsesNoTrashAnotherUserCouldReachOrRedirect)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act in a home another user owns";
    if (*testsupport::WhyNoUnprivilegedUser())
        GTEST_SKIP() << testsupport::WhyNoUnprivilegedUser();
    // Runs `body` as the other user; false when it did not succeed.
    const auto asThem = [](const std::function<bool()>& body) {
        // RunUnprivileged reports an exit code, so the body's bool is mapped to 0 for success.
        return testsupport::RunUnprivileged([&] { return body() ? 0 : 1; }) == 0;
    };
    struct Row
    {
        const char* name;
        bool homeIsTheirs;
        const char* dataHome; // below the home, or null for the default
        // Prepares what the other user or root leaves in the home before the move; false fails the
        // row.
        std::function<bool(const TempTree&)> plant;
        bool trashed;
    };
    // Only a home root owns, with no trash yet, expects the move to succeed. Every other row
    // expects a refusal that leaves the tree exactly as planted.
    const Row rows[] = {
        {"their Trash is a link to a folder of theirs", true, nullptr,
            [&](const TempTree& tree) {
                return asThem([&] {
                    return ::mkdir(tree.path("home/theirs").c_str(), 0777) == 0
                        && ::mkdir(tree.path("home/.local").c_str(), 0755) == 0
                        && ::mkdir(tree.path("home/.local/share").c_str(), 0755) == 0
                        && ::symlink(
                               tree.path("home/theirs").c_str(), tree.path("home/.local/share/Trash").c_str())
                        == 0;
                });
            },
            false},
        {"their .local/share is a link to a folder of root's", true, nullptr,
            [&](const TempTree& tree) {
                // Root makes the target first, so the link leads the trash path into a folder root
                // owns.
                tree.dir("roots");
                return asThem([&] {
                    return ::mkdir(tree.path("home/.local").c_str(), 0755) == 0
                        && ::symlink(tree.path("roots").c_str(), tree.path("home/.local/share").c_str()) == 0;
                });
            },
            false},
        {"their Trash is a private folder of theirs", true, nullptr,
            [&](const TempTree& tree) {
                return asThem([&] {
                    return ::mkdir(tree.path("home/.local").c_str(), 0755) == 0
                        && ::mkdir(tree.path("home/.local/share").c_str(), 0755) == 0
                        && ::mkdir(tree.path("home/.local/share/Trash").c_str(), 0700) == 0
                        && ::mkdir(tree.path("home/.local/share/Trash/files").c_str(), 0700) == 0
                        && ::mkdir(tree.path("home/.local/share/Trash/info").c_str(), 0700) == 0;
                });
            },
            false},
        {"their home has no trash yet", true, nullptr, [](const TempTree&) { return true; }, false},
        {"XDG_DATA_HOME names a folder of theirs", true, "data",
            [&](const TempTree& tree) {
                return asThem([&] { return ::mkdir(tree.path("home/data").c_str(), 0755) == 0; });
            },
            false},
        {"root's own Trash is open to others", false, nullptr,
            [](const TempTree& tree) {
                // tree.dir makes the Trash folder as root; 0755 lets others read and enter it.
                return ::chmod(tree.dir("home/.local/share/Trash").c_str(), 0755) == 0;
            },
            false},
        {"root's own Trash holds a files folder of theirs", false, nullptr,
            [](const TempTree& tree) {
                // The Trash itself is private, but its files folder belongs to the other user.
                return ::chmod(tree.dir("home/.local/share/Trash").c_str(), 0700) == 0
                    && ::chown(tree.dir("home/.local/share/Trash/files").c_str(), kTheirs, kTheirs) == 0
                    && ::chmod(tree.path("home/.local/share/Trash/files").c_str(), 0700) == 0;
            },
            false},
        {"root's own home has no trash yet", false, nullptr, [](const TempTree&) { return true; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh tree for every row keeps one row's plants out of the next.
        TempTree tree;
        const std::string home = tree.dir("home");
        if (row.homeIsTheirs) {
            // The other user must own the home, or their mkdir calls inside it would fail.
            ASSERT_EQ(::chown(home.c_str(), kTheirs, kTheirs), 0);
        }
        env.set("HOME", home);
        // Rows without dataHome pass nullopt, so the trash falls back to the folder below HOME
        // that the success check reads.
        env.set("XDG_DATA_HOME",
            row.dataHome ? std::optional(tree.path(std::string("home/") + row.dataHome)) : std::nullopt);
        tree.file("r/x.tmp", "root's");
        ASSERT_TRUE(row.plant(tree));
        // The snapshot is taken after planting, so the comparison below sees only what the move
        // changed.
        const std::set<std::string> before = Everything(tree.root());

        EXPECT_EQ(Trash(tree, "r/x.tmp"), row.trashed);
        if (row.trashed) {
            EXPECT_EQ(ReadWholeFile(tree.path("home/.local/share/Trash/files/x.tmp")), "root's");
            for (const char* folder :
                {".local", ".local/share", ".local/share/Trash", ".local/share/Trash/info"}) {
                struct stat st
                {
                };
                // lstat does not follow a link, so a link in place of one of these folders fails
                // the mode check.
                ASSERT_EQ(::lstat(tree.path(std::string("home/") + folder).c_str(), &st), 0) << folder;
                // The mask keeps the setuid, setgid and sticky bits, so any of them also fails the
                // 0700 check.
                EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
            }
        } else {
            // A refused move leaves root's file in place and adds or removes nothing anywhere
            // below the root.
            EXPECT_EQ(ReadWholeFile(tree.path("r/x.tmp")), "root's");
            EXPECT_EQ(Everything(tree.root()), before);
        }
    }
}

} // namespace
