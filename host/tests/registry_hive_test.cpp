// SPDX-License-Identifier: GPL-3.0-or-later
// HKEY_LOCAL_MACHINE kept in machine.reg: reading, writing, keeping the rest, refusing bad files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "host/linux/linux_host.h"
#include "host/linux/settings/registry_hive.h"
#include "host/settings_in_use.h"
#include "testsupport/child_process.h"
#include "testsupport/read_file.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using host::RegistryValue;

constexpr const char* kIex = R"(\SOFTWARE\Microsoft\IEX)";
constexpr const char* kFontKey = R"(SYSTEM\CurrentControlSet\Control\FontAssoc\Associated DefaultFonts)";

// The search starts again after the inserted text, so replacing "\n" with "\r\n" does not find the
// new "\n". For "a\nb": at=1, the text becomes "a\r\nb", and the next search starts at 1+2=3 and
// finds nothing.
std::string Replace(std::string text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

using testsupport::RunUnprivileged;
using Names = std::set<std::string>;
// After any operation the folder should hold only the hive and its lock file.
const Names kHiveAndLock = {".machine.reg.lock", "machine.reg"};

// Each test gets a fresh temporary folder, with XDG_CONFIG_HOME and HOME pointed inside it; the
// hive then lies at config/vantrel/machine.reg below it.
class Hive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place and returns null on failure.
        std::string pattern = (fs::temp_directory_path() / "vantrel-hive-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // mkdtemp makes the folder 0700; 0755 lets the unprivileged runs reach the hive below it.
        fs::permissions(root_, fs::perms(0755));
        environment_.set("XDG_CONFIG_HOME", (root_ / "config").string());
        environment_.set("HOME", (root_ / "home").string());
        folder_ = root_ / "config" / "vantrel";
        hive_ = folder_ / "machine.reg";
    }

    void TearDown() override
    {
        // Some tests make files and folders read-only, so owner rights are given back before
        // removal. The error_code overloads keep cleanup from throwing.
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(root_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root_, error);
    }

    void writeHive(const std::string& text)
    {
        fs::create_directories(folder_);
        // Binary mode writes "\r\n" unchanged, which the newline cases depend on.
        std::ofstream(hive_, std::ios::binary) << text;
    }

    std::string readHive() const { return testsupport::ReadWholeFile(hive_); }

    static Names names(const fs::path& folder)
    {
        Names found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.insert(entry.path().filename().string());
        return found;
    }
    Names folderNames() const { return names(folder_); }

    // A value of another type reads the same as a missing one.
    std::optional<std::string> readString(std::string_view key, std::string_view name)
    {
        const auto value = host_.readMachineValue(key, name);
        if (!value || value->type != RegistryValue::Type::String)
            return std::nullopt;
        return value->text;
    }

    fs::path root_, folder_, hive_;
    testsupport::ScopedEnvironment environment_{"XDG_CONFIG_HOME", "HOME"};
    host::linux_host::LinuxHost host_;
};

TEST_F(Hive, OpeningCreatesTheHiveAndTheKeyAndWritesReadBack)
{
    // Even a read creates the hive, with the asked-for key as an empty section.
    EXPECT_EQ(host_.readMachineValue(kIex, "BeginStr"), std::nullopt);
    const std::string created
        = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n";
    EXPECT_EQ(readHive(), created);

    EXPECT_TRUE(host_.writeMachineString(kIex, "BeginStr", "10000"));
    EXPECT_TRUE(host_.writeMachineString(kIex, "BeginStr", "20000"));
    // Two writes to one name leave one line holding the later value.
    EXPECT_EQ(readHive(), created + "\"BeginStr\"=\"20000\"\n");
    EXPECT_EQ(readString(kIex, "BeginStr"), "20000");
    EXPECT_EQ(readString("SOFTWARE\\Microsoft\\IEX", "BeginStr"), "20000");
}

// The hive mixes a comment, a key of another root, a default value, escapes, spaces around '=', a
// continued hex value, a dword and another key. Every write must leave all of it byte for byte,
// with both "\n" and "\r\n" line ends.
TEST_F(Hive, WritingKeepsEveryOtherKeyAndValueAsWritten)
{
    const std::string original = "Windows Registry Editor Version 5.00\n"
                                 "\n"
                                 "; kept as written\n"
                                 "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\IEX]\n"
                                 "\"BeginStr\"=\"1\"\n"
                                 "\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n"
                                 "@=\"default\"\n"
                                 "\"Path\"=\"C:\\\\Program Files\\\\\\\"Vantrel\\\"\"\n"
                                 "\"BeginStr\" = \"10000\"\n"
                                 "\"Blob\"=hex:01,02,03,\\\n"
                                 "  04,05\n"
                                 "\"Count\"=dword:0000002a\n"
                                 "\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
                                 "\"X\"=hex(7):41,00,00,00,00,00\n";
    for (const std::string newline : {"\n", "\r\n"}) {
        const std::string text = Replace(original, "\n", newline);
        writeHive(text);

        // Only the written line changes, and it is printed with no spaces around '='.
        EXPECT_TRUE(host_.writeMachineString(kIex, "BeginStr", "40000"));
        const std::string replaced = Replace(text, R"("BeginStr" = "10000")", R"("BeginStr"="40000")");
        EXPECT_EQ(readHive(), replaced);

        // A new value goes after the last value of its key, before the blank line that ends the
        // section.
        EXPECT_TRUE(host_.writeMachineString(kIex, "Added", "yes"));
        const std::string added = Replace(
            replaced, "dword:0000002a" + newline, "dword:0000002a" + newline + R"("Added"="yes")" + newline);
        EXPECT_EQ(readHive(), added);

        // A new key is appended at the end after a blank line, using the file's own line end.
        EXPECT_TRUE(host_.writeMachineString("SOFTWARE\\New", "V", "1"));
        EXPECT_EQ(readHive(),
            added + newline + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]" + newline + "\"V\"=\"1\"" + newline);

        EXPECT_EQ(readString(kIex, "BeginStr"), "40000");
        EXPECT_EQ(readString(kIex, ""), "default");
        EXPECT_EQ(readString(kIex, "Path"), "C:\\Program Files\\\"Vantrel\"");
        EXPECT_EQ(host_.readMachineValue(kIex, "Blob")->type, RegistryValue::Type::Other);
        EXPECT_EQ(host_.readMachineValue(kIex, "Missing"), std::nullopt);
    }
}

// Key and value names match without regard to case, including non-ASCII letters. A write keeps the
// spelling already in the file.
TEST_F(Hive, KeyAndValueNamesCompareWithoutCase)
{
    writeHive("Windows Registry Editor Version 5.00\n\n"
              "[hkey_local_machine\\software\\microsoft\\iex]\n"
              "\"beginstr\"=\"30000\"\n"
              "\"Größe\"=\"klein\"\n");
    EXPECT_EQ(readString(kIex, "BeginStr"), "30000");
    EXPECT_EQ(readString(kIex, "GRÖßE"), "klein");
    EXPECT_TRUE(host_.writeMachineString("\\Software\\Microsoft\\Iex", "BEGINSTR", "20000"));
    EXPECT_EQ(readHive(),
        "Windows Registry Editor Version 5.00\n\n"
        "[hkey_local_machine\\software\\microsoft\\iex]\n"
        "\"beginstr\"=\"20000\"\n"
        "\"Größe\"=\"klein\"\n");
}

// dword, plain hex, hex(7) and hex(b) read as Other. hex(2) and hex(1), even when continued over
// lines, read as strings.
TEST_F(Hive, ValuesOfOtherTypesAndStringsInHexForm)
{
    writeHive("Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n"
              "\"Dword\"=dword:00004e20\n"
              "\"Binary\"=hex:32,00\n"
              "\"Multi\"=hex(7):41,00,00,00,00,00\n"
              "\"Qword\"=hex(b):20,4e,00,00,00,00,00,00\n"
              "\"Expand\"=hex(2):25,00,54,00,25,00,00,00\n"
              "\"Sz\"=hex(1):34,00,30,00,\\\n"
              "  30,00,30,00,30,00,00,00\n");
    for (const char* name : {"Dword", "Binary", "Multi", "Qword"}) {
        const auto value = host_.readMachineValue(kIex, name);
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(value->type, RegistryValue::Type::Other) << name;
    }
    EXPECT_EQ(readString(kIex, "Expand"), "%T%");
    EXPECT_EQ(readString(kIex, "Sz"), "40000");
}

TEST_F(Hive, TextsWithLineBreaksAndQuotesRoundTrip)
{
    for (const std::string text : {"a\nb", "quote \" and \\ back", "", "ディレクトリ\r\n2", "\uFEFFmarked\n",
             "\uFEFF", "\uFEFF\uFEFF\r", "\U0001F600\n"}) {
        EXPECT_TRUE(host_.writeMachineString(kIex, "Text", text));
        EXPECT_EQ(readString(kIex, "Text"), text);
    }
    EXPECT_TRUE(host_.writeMachineString(kIex, "Text", "ディレクトリ\r\n2"));
    // A NUL would end the text in the hex form, so such a text is refused rather than cut.
    EXPECT_FALSE(host_.writeMachineString(kIex, "Text", std::string("a\0b\n", 4)));
    EXPECT_FALSE(host_.writeMachineString(kIex, "Text", std::string("a\0b", 3)));
    EXPECT_FALSE(host_.writeMachineString(kIex, "Text", "\xFF not UTF-8"));
    EXPECT_EQ(readString(kIex, "Text"), "ディレクトリ\r\n2");
}

// For each broken hive, reads give nothing, writes fail, the file stays as written and no
// temporary file remains. The enormous case parses but is just over 4 MiB, and is refused like the
// rest.
TEST_F(Hive, AHiveThatCannotBeParsedReadsEmptyAndIsNeverOverwritten)
{
    const std::string head
        = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n";
    std::string enormous = head + "\"BeginStr\"=\"40000\"\n";
    while (enormous.size() <= std::size_t{4} * 1024 * 1024)
        enormous += "; " + std::string(1000, 'x') + "\n";
    const std::string cases[] = {
        head + R"("BeginStr"="400)", // cut off inside a value
        head + "\"BeginStr\"=\"40000\"\n\"Blob\"=hex:01,\\\n", // cut off inside a continuation
        head + "\"BeginStr\"=\"40000\"\n\"Name\"=\"M\xFCller\"\n", // Latin-1, not UTF-8
        std::string("\xFF\xFEW\0i\0n\0", 8), // UTF-16, as other editors save it
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n\"BeginStr\"=\"40000\"\n", // no header
        head + "BeginStr=40000\n",
        head + "\"BeginStr\"=word:40000\n",
        "Windows Registry Editor Version 5.00\n\"BeginStr\"=\"40000\"\n", // value outside any key
        enormous,
    };
    for (const std::string& text : cases) {
        writeHive(text);
        EXPECT_EQ(host_.readMachineValue(kIex, "BeginStr"), std::nullopt) << text.substr(0, 120);
        EXPECT_EQ(host_.readMachineValue(kFontKey, "FontPackage"), std::nullopt) << text.substr(0, 120);
        EXPECT_FALSE(host_.writeMachineString(kIex, "BeginStr", "20000")) << text.substr(0, 120);
        // EXPECT_TRUE avoids printing a 4 MiB text when the comparison fails; the message shows
        // its first 120 characters instead.
        EXPECT_TRUE(readHive() == text) << text.substr(0, 120);
        EXPECT_EQ(folderNames(), kHiveAndLock);
    }
}

// The write must replace the file in one step: a new inode, the old mode 0640 kept, and a reader
// that already had the old file open still sees the old text.
TEST_F(Hive, AWriteReplacesTheFileInOneStepKeepingItsMode)
{
    const std::string before = "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n\"BeginStr\"=\"10000\"\n";
    writeHive(before);
    fs::permissions(hive_, fs::perms(0640));
    struct stat old
    {
    };
    ASSERT_EQ(::stat(hive_.c_str(), &old), 0);
    std::ifstream reader(hive_, std::ios::binary); // a reader that opened the old hive

    ASSERT_TRUE(host_.writeMachineString(kIex, "BeginStr", "30000"));

    struct stat now
    {
    };
    ASSERT_EQ(::stat(hive_.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_EQ(folderNames(), kHiveAndLock); // no temporary file left behind
    std::stringstream seen;
    seen << reader.rdbuf();
    EXPECT_EQ(seen.str(), before);
    EXPECT_EQ(readHive(), Replace(before, "10000", "30000"));
}

TEST_F(Hive, AnUnwritableHiveGivesEmptyReadsAndSilentNonWrites)
{
    if (*testsupport::WhyNoUnprivilegedUser())
        GTEST_SKIP() << testsupport::WhyNoUnprivilegedUser();
    const std::string text = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n\"BeginStr\"=\"40000\"\n"
                             "[HKEY_LOCAL_MACHINE\\"
        + std::string(kFontKey) + "]\n\"FontPackage\"=\"SimSun\"\n";
    writeHive(text);
    fs::permissions(hive_, fs::perms(0444));
    fs::permissions(folder_, fs::perms(0555));
    // Each bit marks an operation that succeeded when it should have failed: 1 a read, 2 a write,
    // 4 the font read. A readable hive in a folder that cannot be written still gives no values.
    const int failures = RunUnprivileged([&] {
        int bits = 0;
        if (host_.readMachineValue(kIex, "BeginStr"))
            bits |= 1;
        if (host_.writeMachineString(kIex, "BeginStr", "20000"))
            bits |= 2;
        if (host_.readMachineValue(kFontKey, "FontPackage"))
            bits |= 4;
        return bits;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(readHive(), text);

    // No hive yet, and its folder cannot be made.
    fs::create_directories(root_ / "locked");
    fs::permissions(root_ / "locked", fs::perms(0555));
    environment_.set("XDG_CONFIG_HOME", (root_ / "locked" / "config").string());
    EXPECT_EQ(RunUnprivileged([&] {
        return (host_.readMachineValue(kIex, "BeginStr") ? 1 : 0)
            | (host_.writeMachineString(kIex, "BeginStr", "20000") ? 2 : 0);
    }),
        0);
    EXPECT_FALSE(fs::exists(root_ / "locked" / "config"));
}

TEST_F(Hive, FontPackageComesFromTheHiveBeforeFontconfig)
{
    writeHive("Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\FontAssoc\\Associated DefaultFonts]\n"
              "\"FontPackage\"=\"SimSun\"\n");
    // The lookup also matches "System" against "SYSTEM" and "fontpackage" against "FontPackage".
    EXPECT_EQ(readString(kFontKey, "fontpackage"), "SimSun");

    writeHive("Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\"
        + std::string(kFontKey) + "]\n\"FontPackage\"=dword:1\n");
    // A value of another type is returned as it is rather than replaced by fontconfig's answer.
    EXPECT_EQ(host_.readMachineValue(kFontKey, "FontPackage")->type, RegistryValue::Type::Other);

    // Without the value the answer is fontconfig's (none where no font covers Chinese), and the
    // hive is not changed by it.
    const std::string empty
        = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\" + std::string(kFontKey) + "]\n";
    writeHive(empty);
    // Without the value the answer may be absent; when there is one, it is a non-empty string.
    const auto answer = host_.readMachineValue(kFontKey, "FontPackage");
    if (answer) {
        EXPECT_EQ(answer->type, RegistryValue::Type::String);
        EXPECT_FALSE(answer->text.empty());
    }
    EXPECT_EQ(host_.readMachineValue(kFontKey, "Other"), std::nullopt);
    EXPECT_EQ(readHive(), empty);
}

// A fifo, a link to one and a directory each stand where the hive should be. Reads and writes must
// fail without blocking, leave that thing as it was, create no lock file, and leave the pipe's
// folder untouched.
TEST_F(Hive, AHiveThatIsNoRegularFileIsRefusedWithoutWaitingOnIt)
{
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(folder_);
    fs::create_directories(elsewhere);
    ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0600), 0);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(hive_.c_str(), 0600), 0); }},
        {"a link to a named pipe", [&] { fs::create_symlink(elsewhere / "pipe", hive_); }},
        {"a directory", [&] { fs::create_directory(hive_); }},
    };
    for (const auto& [what, make] : cases) {
        make();
        const auto type = fs::symlink_status(hive_).type();
        // In a child, so that a reader stuck on the pipe fails the case instead of hanging.
        const int failures = testsupport::RunInChild(
            [&] {
                return (host_.readMachineValue(kIex, "BeginStr") ? 1 : 0)
                    | (host_.writeMachineString(kIex, "BeginStr", "20000") ? 2 : 0);
            },
            10);
        EXPECT_EQ(failures, 0) << what;
        EXPECT_EQ(fs::symlink_status(hive_).type(), type) << what;
        EXPECT_EQ(folderNames(), Names{"machine.reg"}) << what;
        EXPECT_EQ(names(elsewhere), Names{"pipe"}) << what;
        // Clearing the hive path lets the next case create its own thing there.
        fs::remove_all(hive_);
    }
}

// The shell opens the lock file on descriptor 9 and takes flock on it, then prints "held", which
// awaitOutput waits for, and keeps it while it sleeps.
TEST_F(Hive, ALockHeldElsewhereGivesMissingValuesAndFailedWritesUntilItIsLetGo)
{
    const std::string text = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\IEX]\n\"BeginStr\"=\"40000\"\n"
                             "[HKEY_LOCAL_MACHINE\\"
        + std::string(kFontKey) + "]\n\"FontPackage\"=\"No Such Family\"\n";
    writeHive(text);
    const std::uint64_t before = host::TimesSettingsWereInUse();
    {
        // A program that took the lock and keeps it, as one stopped with Ctrl+Z would.
        testsupport::ChildProcess holder(
            {"/bin/sh", "-c", "exec 9>>\"$0\" && flock 9 && echo held && exec sleep 30",
                (folder_ / ".machine.reg.lock").string()});
        ASSERT_TRUE(holder.awaitOutput());

        EXPECT_EQ(host_.readMachineValue(kIex, "BeginStr"), std::nullopt);
        EXPECT_FALSE(host_.writeMachineString(kIex, "BeginStr", "20000"));
        EXPECT_FALSE(host_.writeMachineString("SOFTWARE\\New", "V", "1"));
        // The font is then fontconfig's, as when the hive names none.
        EXPECT_NE(readString(kFontKey, "FontPackage"), "No Such Family");
        EXPECT_EQ(host::TimesSettingsWereInUse(), before + 4);
        EXPECT_EQ(readHive(), text);
    }
    EXPECT_EQ(readString(kIex, "BeginStr"), "40000");
    EXPECT_TRUE(host_.writeMachineString(kIex, "BeginStr", "20000"));
    EXPECT_EQ(readString(kIex, "BeginStr"), "20000");
    EXPECT_EQ(host::TimesSettingsWereInUse(), before + 4);
}

TEST_F(Hive, WritersInSeveralProcessesAtOnceLoseNoWrite)
{
    constexpr int kWriters = 4;
    constexpr int kWrites = 75;
    std::vector<std::unique_ptr<testsupport::ChildProcess>> writers;
    writers.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
            REGISTRY_WRITER, kIex, "Writer" + std::to_string(w) + "-%", "0", std::to_string(kWrites)}));
    }
    for (auto& writer : writers)
        EXPECT_EQ(writer->wait(), 0);

    const auto hive = host::linux_host::RegistryHive::Parse(readHive());
    ASSERT_TRUE(hive);
    int lost = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kWrites; ++i) {
            const auto value = hive->value(kIex, "Writer" + std::to_string(w) + "-" + std::to_string(i));
            lost += !value || value->text != std::to_string(i);
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(folderNames(), kHiveAndLock);
}

TEST_F(Hive, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewHiveAndNoTemporaryFiles)
{
    writeHive(
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Kept\"=\"yes\"\n");
    // The sleep before each kill is random but repeats from run to run.
    std::mt19937 random(2024); // fixed, so that a failure repeats
    long last = 0;
    for (int round = 0; round < 60; ++round) {
        testsupport::ChildProcess writer(
            {REGISTRY_WRITER, kIex, "Counter", std::to_string(last + 1), "1000000"});
        const bool wroteOnce = writer.awaitOutput();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        writer.kill(SIGKILL);
        writer.wait();
        // awaitOutput returning true means the writer reported at least one finished write before
        // it was killed.
        ASSERT_TRUE(wroteOnce) << "round " << round;

        const auto hive = host::linux_host::RegistryHive::Parse(readHive());
        ASSERT_TRUE(hive) << "round " << round;
        ASSERT_EQ(hive->value("SOFTWARE\\Other", "Kept")->text, "yes") << "round " << round;
        const auto counter = hive->value(kIex, "Counter");
        ASSERT_TRUE(counter) << "round " << round;
        const long now = std::stol(counter->text);
        ASSERT_GT(now, last) << "round " << round; // at least the write the writer reported
        last = now;
        // A write cut off leaves one temporary file at most, which the next write takes over.
        Names stray = folderNames();
        stray.erase("machine.reg");
        stray.erase(".machine.reg.lock");
        ASSERT_LE(stray.size(), 1u) << "round " << round;
    }
    // One more write, run to its end, must succeed after all the kills and leave only the hive and
    // its lock.
    EXPECT_EQ(
        testsupport::RunProgram({REGISTRY_WRITER, kIex, "Counter", std::to_string(last + 1), "1"}).exitCode,
        0);
    EXPECT_EQ(readString(kIex, "Counter"), std::to_string(last + 1));
    EXPECT_EQ(folderNames(), kHiveAndLock);
}

} // namespace
