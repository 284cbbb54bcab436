// SPDX-License-Identifier: GPL-3.0-or-later
// The program's companions: from the installed layout when it is there, else beside the program.
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

#include "host/linux/install_layout.h"
#include "host/linux/linux_host.h"
#include "host/path.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::TempTree;

// The tree holds an installed layout (usr/bin, usr/libexec, usr/share/icons) beside a build folder
// that holds only the program, so each pair of calls shows which layout the program's path picks.
TEST(InstallLayout, CompanionsComeFromTheInstalledFoldersWhenTheyAreThere)
{
    TempTree tree;
    tree.file("build/bin/vantrel");
    tree.file("usr/bin/vantrel");
    tree.file("usr/libexec/vantrel/vantrel-batch");
    tree.file("usr/share/icons/hicolor/256x256/apps/io.github.vantrel.Vantrel.png");
    using host::linux_host::CompanionProgram;
    using host::linux_host::ProgramIcon;

    EXPECT_EQ(CompanionProgram(tree.path("usr/bin/vantrel"), "vantrel-batch"),
        tree.path("usr/libexec/vantrel/vantrel-batch"));
    EXPECT_EQ(ProgramIcon(tree.path("usr/bin/vantrel")),
        tree.path("usr/share/icons/hicolor/256x256/apps/io.github.vantrel.Vantrel.png"));
    // build/bin has no libexec or share folder around it, so the companion and the icon are
    // expected beside the program even though neither file exists there.
    EXPECT_EQ(CompanionProgram(tree.path("build/bin/vantrel"), "vantrel-batch"),
        tree.path("build/bin/vantrel-batch"));
    EXPECT_EQ(ProgramIcon(tree.path("build/bin/vantrel")), tree.path("build/bin/vantrel.png"));
}

TEST(InstallLayout, TheStateFolderFollowsTheXdgRules)
{
    testsupport::ScopedEnvironment environment{"XDG_STATE_HOME", "HOME"};
    struct Row
    {
        std::optional<std::string> state, home;
        std::string folder;
    };
    // A relative or empty XDG_STATE_HOME counts as unset and falls back to HOME plus .local/state;
    // with neither variable set the answer is the empty string.
    const Row rows[] = {
        {"/s", "/h", "/s/vantrel"},
        {std::nullopt, "/h", "/h/.local/state/vantrel"},
        {"relative/state", "/h", "/h/.local/state/vantrel"},
        {"", "/h", "/h/.local/state/vantrel"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& row : rows) {
        environment.set("XDG_STATE_HOME", row.state);
        environment.set("HOME", row.home);
        // A failing row is named by its XDG_STATE_HOME value, with "(unset)" telling the missing
        // variable apart from the empty one.
        EXPECT_EQ(host::linux_host::StateDirectory(), row.folder) << row.state.value_or("(unset)");
    }
}

// Root's environment may be another user's (sudo -E, su -m), so root's state folder is in
// the home the password database gives root, whatever HOME and XDG_STATE_HOME say.
TEST(InstallLayout, RootsStateFolderIsInItsOwnHomeOthersFollowTheXdgRules)
{
    testsupport::ScopedEnvironment environment{"XDG_STATE_HOME", "HOME"};
    environment.set("XDG_STATE_HOME", "/s");
    environment.set("HOME", "/h");
    std::string expected = "/s/vantrel";
    // Only a root run changes the expectation: the home that getpwuid(0) gives, joined with the
    // same .local/state/vantrel suffix, replaces both variables set above.
    if (::geteuid() == 0) {
        const passwd* root = ::getpwuid(0);
        ASSERT_NE(root, nullptr);
        expected = host::Join(root->pw_dir, ".local/state/vantrel");
    }

    EXPECT_EQ(host::linux_host::LinuxHost().stateDirectory(), expected);
}

} // namespace
