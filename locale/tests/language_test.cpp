// SPDX-License-Identifier: GPL-3.0-or-later
// Language choice, the stored choice, integer parsing and the interface font name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "host/error.h"
#include "locale/language.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scoped_language.h"
#include "testsupport/system_text.h"

namespace {

// A host with a registry in memory.
class FakeHost : public host::Host
{
public:
    int languageId = 1033;
    bool registryWritable = true;
    std::map<std::pair<std::string, std::string>, host::RegistryValue> registry;

    std::unique_ptr<host::DirectoryTree> newDirectoryTree() override { return nullptr; }
    std::unique_ptr<host::FileRemover> newFileRemover() override { return nullptr; }
    std::string modulePath() override { return {}; }
    std::string directoryProblem(const std::string&) override { return {}; }
    std::string programIconFile(const std::string&) override { return {}; }
    std::string stateDirectory() override { return {}; }
    std::string writeOwnFile(const std::string&, std::string_view, std::string_view, bool) override
    {
        return "not written here";
    }
    std::vector<host::Drive> drives() override { return {}; }
    std::optional<host::RegistryValue> readMachineValue(
        std::string_view keyPath, std::string_view valueName) override
    {
        const auto found = registry.find({std::string(keyPath), std::string(valueName)});
        // When registryWritable is false, reads fail as well, so the host behaves as one with no
        // registry access at all.
        if (!registryWritable || found == registry.end())
            return std::nullopt;
        return found->second;
    }
    bool writeMachineString(
        std::string_view keyPath, std::string_view valueName, std::string_view text) override
    {
        if (!registryWritable)
            return false;
        registry[{std::string(keyPath), std::string(valueName)}]
            = {host::RegistryValue::Type::String, std::string(text)};
        return true;
    }
    int systemDefaultLanguageId() override { return languageId; }
    std::string desktopDirectory() override { return {}; }
    void createShellLink(const host::ShellLink&, const std::string&, const std::string&) override { }
    // Texts come from the real system host's strings, so Text is tested against the shipped
    // tables.
    std::string loadString(int id) override { return host::SystemHost().loadString(id); }
    void startBatch(const std::string&) override { }
    bool batchReports() override { return false; }
    std::optional<host::BatchReport> batchReport(const std::string&) override { return std::nullopt; }
    host::BatchPreview previewBatch(const std::string&) override { return {}; }
    bool runningAsAdministrator() override { return false; }

    // Stores a value of any type, so the tests can plant a value that is not a string.
    void store(std::string_view key, std::string_view name, std::string text,
        host::RegistryValue::Type type = host::RegistryValue::Type::String)
    {
        registry[{std::string(key), std::string(name)}] = {type, std::move(text)};
    }
    std::optional<std::string> stored(std::string_view key, std::string_view name) const
    {
        const auto found = registry.find({std::string(key), std::string(name)});
        // Returns the stored text whatever its type, or nullopt when nothing is stored under that
        // key and name.
        return found == registry.end() ? std::nullopt : std::optional(found->second.text);
    }
};

// Only host::Error is caught and returns its message; any other exception still escapes and fails
// the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const host::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(StrToInt, AcceptsWhatTheStoredChoiceMayHold)
{
    const struct
    {
        std::string_view text;
        int value;
    } cases[] = {
        {"20000", 20000},
        {"  40000", 40000},
        {"+10000", 10000},
        {"-5", -5},
        {"007", 7},
        {"0", 0},
        {"$9C40", 40000},
        {"$9c40", 40000},
        {"0x4E20", 20000},
        {"0X4e20", 20000},
        {"-$10", -16},
        {" -0x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseNamingTheText)
{
    for (const std::string_view text :
        {"", " ", "abc", "20000 ", "20 000", "1e3", "+", "-", "$", "0x", "$G", "0x1G", "12a", "2147483648",
            "-2147483649", "$100000000", "99999999999999999999", "\t5", "٣", "+-1", "0x$1"}) {
        EXPECT_EQ(ErrorOf([&] { lang::StrToInt(text); }),
            "'" + std::string(text) + "' is not a valid integer value")
            << text;
    }
}

TEST(DetectLanguageBase, MapsTheSystemLanguage)
{
    const std::pair<int, int> cases[] = {
        {2052, 10000}, {1028, 30000}, {1041, 40000}, {3076, 20000}, {1033, 20000}, {0, 20000}, {4100, 20000}};
    FakeHost host;
    for (const auto& [id, base] : cases) {
        host.languageId = id;
        EXPECT_EQ(lang::DetectLanguageBase(host), base) << id;
    }
}

#if !defined(_WIN32)
// On Windows the system's language is the machine's setting, not the process's.

// The locale variables of the process, restored afterwards.
class LocaleEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All three variables are cleared first, so only the variable a case sets affects
        // detection.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            environment_.set(name, std::nullopt);
    }
    testsupport::ScopedEnvironment environment_{"LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST_F(LocaleEnvironment, DetectLanguageBaseFollowsTheLocaleOfTheProcess)
{
    const struct
    {
        const char* variable;
        const char* value;
        int base;
    } cases[] = {
        {"LANG", "ja_JP.UTF-8", 40000},
        {"LANG", "zh_TW", 30000},
        {"LANG", "zh_HK.UTF-8", 20000},
        {"LANG", "zh_CN.GB18030", 10000},
        {"LANG", "C", 20000},
        {"LC_ALL", "ja_JP.UTF-8", 40000},
        {"LC_ALL", "zh_CN", 10000},
        {"LC_ALL", "C.UTF-8", 20000},
        {"LANG", "de_DE@euro", 20000},
    };
    host::Host& systemHost = host::SystemHost();
    for (const auto& c : cases) {
        environment_.set(c.variable, c.value);
        EXPECT_EQ(lang::DetectLanguageBase(systemHost), c.base) << c.variable << "=" << c.value;
        // Each case clears its variable again before the next, so an earlier LC_ALL cannot mask a
        // later LANG.
        environment_.set(c.variable, std::nullopt);
    }
}
#endif

class StartLanguage : public ::testing::Test
{
protected:
    testsupport::ScopedLanguage language_{0};
    FakeHost host;
};

TEST_F(StartLanguage, DetectedBaseStandsWithoutAStoredOne)
{
    host.languageId = 2052;
    lang::ChooseStartLanguage(host);
    EXPECT_EQ(lang::LanguageBase, 10000);
    lang::StoreLanguage(host);
    EXPECT_EQ(host.stored(lang::kLanguageKey, lang::kLanguageValue), "10000");
}

TEST_F(StartLanguage, StoredBaseOverridesTheDetectedOne)
{
    const std::pair<std::string, int> cases[]
        = {{"40000", 40000}, {" $7530", 30000}, {"12345", 12345}, {"", 20000}};
    for (const auto& [stored, base] : cases) {
        host.store(lang::kLanguageKey, lang::kLanguageValue, stored);
        lang::ChooseStartLanguage(host);
        EXPECT_EQ(lang::LanguageBase, base) << stored;
    }
}

TEST_F(StartLanguage, StoredTextThatIsNoIntegerEndsTheChoiceAtTheDetectedBase)
{
    host.languageId = 1041;
    host.store(lang::kLanguageKey, lang::kLanguageValue, "Japanese");
    EXPECT_EQ(ErrorOf([&] { lang::ChooseStartLanguage(host); }), "'Japanese' is not a valid integer value");
    // The throw leaves the base the detection set, the Japanese one for id 1041.
    EXPECT_EQ(lang::LanguageBase, 40000);
}

TEST_F(StartLanguage, StoredValueOfAnotherTypeIsAnError)
{
    host.store(lang::kLanguageKey, lang::kLanguageValue, "", host::RegistryValue::Type::Other);
    EXPECT_EQ(ErrorOf([&] { lang::ChooseStartLanguage(host); }), "Invalid data type for 'BeginStr'");
}

TEST_F(StartLanguage, WithoutRegistryAccessNothingIsStoredOrReported)
{
    host.registryWritable = false;
    host.languageId = 1028;
    lang::ChooseStartLanguage(host);
    EXPECT_EQ(lang::LanguageBase, 30000);
    EXPECT_NO_THROW(lang::StoreLanguage(host));
    // Reads fail, so the detected traditional Chinese base stands; the write then fails silently
    // and nothing is stored.
    EXPECT_TRUE(host.registry.empty());
}

TEST_F(StartLanguage, TextsFollowTheBaseAndOddBasesGiveEmptyOrShiftedTexts)
{
    lang::LanguageBase = 20000;
    EXPECT_EQ(lang::Text(host, lang::text::DeleteAll), "Del All ");
    lang::LanguageBase = 40000;
    EXPECT_EQ(lang::Text(host, lang::text::Search), testsupport::ProgramText("検索"));
    lang::LanguageBase = 20001; // one off: every text moves one control along
    // Base 20001 with offset 5 asks for id 20006, the English SearchAll text.
    EXPECT_EQ(lang::Text(host, lang::text::Search), "Search All");
    // Each of these bases gives ids that hold no string or fall outside int, so both texts come
    // back empty.
    for (const int base : {0, 12345, 2147483647, -2147483647 - 1}) {
        lang::LanguageBase = base;
        EXPECT_EQ(lang::Text(host, lang::text::ProductName), "") << base;
        EXPECT_EQ(lang::Text(host, lang::text::PageAddress), "") << base;
    }
}

TEST(InterfaceFontName, IsCutToThirtyOneCharactersNeverInsideOne)
{
    const std::string cjk = "宋"; // three bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // four bytes
    std::string cjk40;
    for (int i = 0; i < 40; ++i)
        cjk40 += cjk;
    const struct
    {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"SimSun", "SimSun"},
        {"", ""},
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(32, 'a'), std::string(31, 'a')},
        {std::string(60, 'a'), std::string(31, 'a')},
        {cjk40, cjk40.substr(0, std::size_t{31} * 3)},
        {std::string(30, 'a') + emoji + "b", std::string(30, 'a') + emoji},
        {std::string(31, 'a') + emoji, std::string(31, 'a')},
    };
    FakeHost host;
    for (const auto& c : cases) {
        host.store(lang::kFontKey, lang::kFontValue, c.stored);
        EXPECT_EQ(lang::InterfaceFontName(host), c.expected) << c.stored;
    }
    host.registry.clear();
    // With no stored value, the font name is empty text.
    EXPECT_EQ(lang::InterfaceFontName(host), "");
}

TEST(InterfaceFontName, ValueOfAnotherTypeIsAnError)
{
    FakeHost host;
    host.store(lang::kFontKey, lang::kFontValue, "", host::RegistryValue::Type::Other);
    // The message names the value the font setting is read from.
    EXPECT_EQ(ErrorOf([&] { lang::InterfaceFontName(host); }), "Invalid data type for 'FontPackage'");
}

} // namespace
