// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows host against the real calls: the registry, shell links, the batch start,
// the rights of the process, double-byte path text, and the directory cursor and the
// remover on real files.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "host/path.h"
#include "host/windows/path_rules.h"
#include "testsupport/read_file.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::TempTree;

// A key of this test's own below HKEY_LOCAL_MACHINE, deleted with everything in it.
class RegistryKey : public ::testing::Test
{
protected:
    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str()); }

    DWORD rawType(const char* name)
    {
        DWORD type = REG_NONE;
        RegGetValueA(
            HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, nullptr);
        return type;
    }
    void setRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, type, data, size), ERROR_SUCCESS);
    }

    const std::string key = "SOFTWARE\\VantrelTest\\" + std::to_string(GetCurrentProcessId());
    host::Host& host = host::SystemHost();
};

TEST_F(RegistryKey, StringsAreStoredAndReadBackAndALeadingSeparatorNamesTheSameKey)
{
    ASSERT_TRUE(host.writeMachineString("\\" + key, "BeginStr", "20000"));
    EXPECT_EQ(rawType("BeginStr"), static_cast<DWORD>(REG_SZ));
    const auto value = host.readMachineValue(key, "BeginStr");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, host::RegistryValue::Type::String);
    EXPECT_EQ(value->text, "20000");
    EXPECT_TRUE(host.writeMachineString(key, "BeginStr", ""));
    EXPECT_EQ(host.readMachineValue(key, "BeginStr")->text, "");
}

TEST_F(RegistryKey, ReadingCreatesTheKeyAndAMissingValueIsNothing)
{
    EXPECT_FALSE(host.readMachineValue(key + "\\Made", "BeginStr"));
    HKEY made = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (key + "\\Made").c_str(), 0, KEY_READ, &made), ERROR_SUCCESS);
    RegCloseKey(made);
}

TEST_F(RegistryKey, ValuesOfOtherTypesAreNoStringsButExpandableOnesAre)
{
    const DWORD number = 20000;
    setRaw("Number", REG_DWORD, &number, sizeof number);
    setRaw("Expandable", REG_EXPAND_SZ, "%WINDIR%", 9);
    setRaw("Unended", REG_SZ, "abc", 3); // stored without its NUL

    EXPECT_EQ(host.readMachineValue(key, "Number")->type, host::RegistryValue::Type::Other);
    const auto expandable = host.readMachineValue(key, "Expandable");
    EXPECT_EQ(expandable->type, host::RegistryValue::Type::String);
    EXPECT_EQ(expandable->text, "%WINDIR%");
    EXPECT_EQ(host.readMachineValue(key, "Unended")->text, "abc");
}

// What a shell link file holds, read back through the shell.
struct LinkContent
{
    std::string target, workingDirectory, description, iconLocation;
    int iconIndex = -1;
};

LinkContent ReadLink(const std::string& file)
{
    LinkContent content;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(CoCreateInstance(
            CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, reinterpret_cast<void**>(&link)))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))
        && SUCCEEDED(persist->Load(testsupport::WideText(file).c_str(), STGM_READ))) {
        char text[MAX_PATH + 1] = {};
        link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
        content.target = text;
        link->GetWorkingDirectory(text, sizeof text);
        content.workingDirectory = text;
        link->GetDescription(text, sizeof text);
        content.description = text;
        link->GetIconLocation(text, sizeof text, &content.iconIndex);
        content.iconLocation = text;
    }
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    if (SUCCEEDED(com))
        CoUninitialize();
    return content;
}

TEST(ShellLink, IsWrittenWithItsTargetFolderDescriptionAndIconAndRewrittenInPlace)
{
    TempTree tree;
    const std::string program = tree.file("Program Files/Vantrel/Vantrel.exe");
    const std::string desktop = tree.dir("Desktop");
    host::Host& host = host::SystemHost();
    host::ShellLink link{program, host::DirectoryOf(program), "Vantrel", host.programIconFile(program)};

    host.createShellLink(link, desktop, "Vantrel");
    link.description = "Vantrel again";
    host.createShellLink(link, desktop, "Vantrel");

    EXPECT_EQ(testsupport::DirectoryOrder(desktop), std::vector<std::string>{"Vantrel.lnk"});
    const LinkContent written = ReadLink(host::Join(desktop, "Vantrel.lnk"));
    EXPECT_EQ(written.target, program);
    EXPECT_EQ(written.workingDirectory, tree.path("Program Files/Vantrel/"));
    EXPECT_EQ(written.description, "Vantrel again");
    EXPECT_EQ(written.iconLocation, program);
    EXPECT_EQ(written.iconIndex, 0);
}

// As on Linux, a shortcut that cannot be saved is simply not there: the start goes on.
TEST(ShellLink, ADesktopItCannotBeWrittenToGetsNothingAndRaisesNothing)
{
    TempTree tree;
    const std::string missing = tree.path("no desktop");
    const host::ShellLink link{tree.path("Vantrel.exe"), tree.root(), "Vantrel", tree.path("Vantrel.exe")};
    EXPECT_NO_THROW(host::SystemHost().createShellLink(link, missing, "Vantrel"));
    EXPECT_FALSE(testsupport::Exists(missing));
}

TEST(ShellLink, TheDesktopIsAFolder)
{
    const std::string desktop = host::SystemHost().desktopDirectory();
    ASSERT_FALSE(desktop.empty());
    EXPECT_EQ(host::SystemHost().directoryProblem(desktop), "") << desktop;
}

// The program's folder may have any name Windows allows: cmd must never read it as
// variables ("%OS%"), operators ("&", "^", "(") or a shorter program (a space).
TEST(Batch, StartsHiddenFromAFolderOfAnyNameAndIsNotAwaited)
{
    for (const char* folder : {"with space", "p%OS%q &^!(x)", "100% ^done!"}) {
        SCOPED_TRACE(folder);
        TempTree tree;
        const std::string marker = tree.path("marker.txt");
        const std::string batch
            = tree.file(std::string(folder) + "/Del.bat", "echo started> \"" + marker + "\"\r\n");

        host::SystemHost().startBatch(batch);

        // Not awaited: the marker appears some time later, when cmd has run the batch.
        for (int i = 0; i < 600 && !testsupport::Exists(marker); ++i)
            Sleep(100);
        EXPECT_EQ(testsupport::ReadWholeFile(marker), "started\r\n");
    }
}

TEST(Process, RunsAsAdministratorWhenTheTokenIsElevated)
{
    EXPECT_EQ(host::SystemHost().runningAsAdministrator(), IsUserAnAdmin() != FALSE);
    const std::string module = host::SystemHost().modulePath();
    EXPECT_EQ(module.substr(module.size() - std::string("\\windows_host_tests.exe").size()),
        "\\windows_host_tests.exe");
}

// In the double-byte code pages the second byte of a character may be the byte of "\".
TEST(PathText, SeparatorsAreFoundCharacterByCharacter)
{
    constexpr unsigned kSimplifiedChinese = 936;
    constexpr unsigned kWesternEuropean = 1252;
    const std::string path = "C:\\a\x81\\b\\c"; // "\x81\\" is one character in code page 936
    EXPECT_EQ(host::os::FindSeparatorIn(kSimplifiedChinese, path), 2u);
    EXPECT_EQ(host::os::FindSeparatorIn(kSimplifiedChinese, path, 3), 7u);
    EXPECT_EQ(host::os::FindLastSeparatorIn(kSimplifiedChinese, "C:\\dir\x81\\"), 2u);
    EXPECT_EQ(host::os::FindSeparatorIn(kWesternEuropean, path, 3), 5u);
    EXPECT_EQ(host::os::FindLastSeparatorIn(kWesternEuropean, "C:\\dir\x81\\"), 7u);
}

TEST(DirectoryTree, IdentifiesDirectoriesAndEntersOnlyRealOnes)
{
    TempTree tree;
    tree.file("a/x.tmp", "12345");
    tree.dir("b");
    tree.directoryLink(tree.path("b"), "a/link");
    auto cursor = host::SystemHost().newDirectoryTree();

    ASSERT_TRUE(cursor->openRoot(tree.path("a")));
    const host::DirectoryId a = cursor->currentDirectory();
    EXPECT_TRUE(a.known());
    EXPECT_EQ(cursor->fileSize("x.tmp"), 5u);
    EXPECT_FALSE(cursor->fileSize("missing"));
    EXPECT_FALSE(cursor->enter("link"));
    EXPECT_FALSE(cursor->enter("x.tmp"));
    EXPECT_FALSE(cursor->enter("missing"));
    EXPECT_EQ(cursor->currentDirectory(), a);

    ASSERT_TRUE(cursor->openRoot(tree.root()));
    ASSERT_TRUE(cursor->enter("b"));
    const host::DirectoryId b = cursor->currentDirectory();
    cursor->leave();
    ASSERT_TRUE(cursor->enter("a"));
    EXPECT_EQ(cursor->currentDirectory(), a);
    EXPECT_NE(b, a);
    // The root itself may be a link: it is the directory the user named.
    ASSERT_TRUE(cursor->openRoot(tree.path("a/link")));
    EXPECT_EQ(cursor->currentDirectory(), b);
    EXPECT_FALSE(cursor->openRoot(tree.path("a/x.tmp")));
}

TEST(FileRemover, RemovesOnlyThroughTheListedDirectory)
{
    TempTree tree;
    const std::string file = tree.file("r/sub/x.tmp");
    auto cursor = host::SystemHost().newDirectoryTree();
    ASSERT_TRUE(cursor->openRoot(tree.path("r")));
    const auto root = static_cast<std::uint32_t>(tree.path("r").size());
    const host::FoundIn top{cursor->currentDirectory(), root};
    ASSERT_TRUE(cursor->enter("sub"));
    const host::FoundIn sub{cursor->currentDirectory(), root};
    const host::FoundIn rootDir{host::DirectoryId{}, root};
    auto remover = host::SystemHost().newFileRemover();

    const std::string dotted = tree.path("r/sub/../sub/x.tmp");
    EXPECT_FALSE(remover->deleteFile({dotted, sub}));
    EXPECT_FALSE(remover->deleteFile({file, rootDir})); // no directory known
    EXPECT_FALSE(remover->deleteFile({file, {sub.directory, root + 2}})); // a root ending inside a name
    // A listed name never holds a "/", which the A calls would read as a separator.
    const std::string slashed = tree.path("r") + "\\sub/x.tmp";
    EXPECT_FALSE(remover->deleteFile({slashed, top}));
    EXPECT_FALSE(remover->recycle({slashed, top}));
    EXPECT_TRUE(testsupport::Exists(file));
    EXPECT_TRUE(remover->deleteFile({file, sub}));
    EXPECT_FALSE(testsupport::Exists(file));
    EXPECT_TRUE(remover->deleteFile({file, sub})); // gone already: what was asked for
}

} // namespace
