// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures for the batch runner tests: a Windows-layout tree, its variables, and a
// listing of a tree to compare before and after a run.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/linux/batch_runner/batch_variables.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/temp_tree.h"

namespace batchtest {

// Every entry below `root`, relative, links never followed: directories end in "/",
// links in " -> target".
inline std::set<std::string> Listing(const std::string& root)
{
    namespace fs = std::filesystem;
    std::set<std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            entries.insert(relative + " -> " + fs::read_symlink(it->path()).string());
        else if (it->is_directory())
            entries.insert(relative + "/");
        else
            entries.insert(relative);
    }
    return entries;
}

inline std::set<std::string> Without(std::set<std::string> entries, const std::vector<std::string>& gone)
{
    for (const auto& entry : gone)
        entries.erase(entry);
    return entries;
}

// c/ as the system drive, c/windows, and c/users/me as the profile, with junk where
// each of the fifteen lines looks, in the spellings a real drive has.
class WindowsTree
{
public:
    WindowsTree()
    {
        for (const char* name :
            {"c/a.tmp", "c/B.TMP", "c/x._mp", "c/setup.log", "c/z.gid", "c/w.chk", "c/v.old", "c/keep.txt",
                "c/a.tmpx", "c/.hidden.tmp", "c/sub/deep/c.log", "c/sub/deep/keep.doc", "c/.hiddendir/d.tmp",
                "c/.hiddendir/.e.tmp", "c/Recycled/anything.dat", "c/Recycled/sub/e.dat", "c/Recycled/.hid",
                "c/windows/x.bak", "c/windows/system/y.bak", "c/windows/system/kernel.dll",
                "c/windows/Prefetch/A.pf", "c/windows/Prefetch/sub/b.pf", "c/windows/Temp/t1",
                "c/windows/Temp/sub/t2", "c/users/me/Cookies/c1.txt", "c/users/me/Cookies/sub/c2.txt",
                "c/users/me/Recent/r1.lnk", "c/users/me/Recent/sub/r2.lnk",
                "c/users/me/local settings/Temporary Internet Files/Content.IE5/x.htm",
                "c/users/me/local settings/temp/t.txt", "c/users/me/Desktop/notes.txt"})
            tree.file(name);
    }

    // What the fifteen lines remove from the tree above.
    static std::vector<std::string> Junk()
    {
        return {"c/a.tmp", "c/B.TMP", "c/x._mp", "c/setup.log", "c/z.gid", "c/w.chk", "c/v.old",
            "c/sub/deep/c.log", "c/.hiddendir/d.tmp", "c/Recycled/anything.dat", "c/Recycled/sub/e.dat",
            "c/windows/x.bak", "c/windows/system/y.bak", "c/windows/Prefetch/A.pf",
            "c/windows/Prefetch/sub/b.pf", "c/windows/Temp/", "c/windows/Temp/t1", "c/windows/Temp/sub/",
            "c/windows/Temp/sub/t2", "c/users/me/Cookies/c1.txt", "c/users/me/Recent/r1.lnk",
            "c/users/me/Recent/sub/r2.lnk",
            "c/users/me/local settings/Temporary Internet Files/Content.IE5/x.htm",
            "c/users/me/local settings/temp/t.txt"};
    }

    std::vector<std::string> environment() const
    {
        return {"SYSTEMDRIVE=" + tree.path("c"), "windir=" + tree.path("c/windows"),
            "UserProfile=" + tree.path("c/users/me"), "HOME=" + tree.path("home")};
    }
    cleanup::batch::BatchVariables variables() const
    {
        return cleanup::batch::BatchVariables::FromEnvironment(environment());
    }
    std::set<std::string> listing() const { return Listing(tree.root()); }

    testsupport::TempTree tree;
};

// Points the process at `tree` only: the Windows variables from its entries, HOME
// and the XDG folders at temporary places; `environment` restores them afterwards.
inline void Isolate(testsupport::ScopedEnvironment& environment, const std::vector<std::string>& entries,
    const std::string& scratch)
{
    for (const char* name :
        {"SYSTEMDRIVE", "WINDIR", "USERPROFILE", "WINEPREFIX", "systemdrive", "windir", "UserProfile"})
        environment.set(name, std::nullopt);
    environment.set("HOME", scratch);
    environment.set("XDG_CONFIG_HOME", scratch + "/.config");
    environment.set("XDG_DATA_HOME", scratch + "/.local/share");
    for (const auto& entry : entries) {
        const auto equals = entry.find('=');
        environment.set(entry.substr(0, equals), entry.substr(equals + 1));
    }
}

} // namespace batchtest
