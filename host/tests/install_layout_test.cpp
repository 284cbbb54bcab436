// SPDX-License-Identifier: GPL-3.0-or-later
// The program's companions: from the installed layout when it is there, else beside the program.
#include <gtest/gtest.h>

#include <optional>

#include "host/linux/install_layout.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::TempTree;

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
        EXPECT_EQ(host::linux_host::StateDirectory(), row.folder) << row.state.value_or("(unset)");
    }
}

} // namespace
