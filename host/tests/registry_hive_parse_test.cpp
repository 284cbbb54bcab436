// SPDX-License-Identifier: GPL-3.0-or-later
// The hive parser and editor on their own: every key path shape and value form either works and
// survives a rewrite, or is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/linux/settings/registry_hive.h"

namespace {

using host::RegistryValue;
using host::linux_host::RegistryHive;

// A value as something tests can compare.
std::optional<std::pair<RegistryValue::Type, std::string>> Seen(const std::optional<RegistryValue>& value)
{
    // An absent value stays absent; otherwise type and text are paired so that one EXPECT_EQ
    // compares both.
    if (!value)
        return std::nullopt;
    return std::pair(value->type, value->text);
}

// Tests append value lines after this header. The section is addressed as "SOFTWARE\\Test", with
// HKEY_LOCAL_MACHINE implied.
const std::string kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n";

// What a rewritten hive gives back must be what the hive held: its text parses to the same values.
void ExpectSameAfterRewrite(const RegistryHive& hive, std::string_view key, std::string_view name)
{
    // The rewritten text must parse and print back unchanged, so a second parse-and-print adds
    // nothing.
    const auto again = RegistryHive::Parse(hive.text());
    ASSERT_TRUE(again) << hive.text();
    EXPECT_EQ(again->text(), hive.text());
    EXPECT_EQ(Seen(again->value(key, name)), Seen(hive.value(key, name))) << hive.text();
}

// When stored is true, setString, hasKey, createKey and value all succeed. When it is false, all
// refuse, and the hive text stays that of a fresh hive.
TEST(RegistryHiveKeyPaths, EveryShapeWorksOrIsRefused)
{
    const struct
    {
        std::string_view path;
        // One leading and one trailing backslash are dropped, so "", "\\" and "\\\\" name the
        // root. A doubled backslash inside would make a component with no name and is refused.
        // Brackets, quotes, '=' and non-ASCII letters may appear in names, but a newline, DEL or a
        // byte that is not UTF-8 may not.
        bool stored;
    } cases[] = {
        {"A\\B", true},
        {"\\A\\B", true},
        {"A\\B\\", true},
        {R"(\A\B\)", true},
        {"", true}, // the root itself
        {"\\", true},
        {"\\\\", true}, // a leading and a trailing backslash around the root
        {" A ]", true},
        {"[A]", true},
        {"A=\"B\"", true},
        {"Größe", true},
        {"\\\\A", false}, // a key without a name
        {"A\\\\", false},
        {R"(\\A\\)", false},
        {"A\\\\B", false},
        {R"(\\\)", false},
        {"A\nB", false},
        {"A\x7F", false},
        {"\xFF", false},
    };
    for (const auto& [path, stored] : cases) {
        SCOPED_TRACE(std::string(path));
        RegistryHive hive;
        EXPECT_EQ(hive.setString(path, "Name", "text"), stored);
        EXPECT_EQ(hive.hasKey(path), stored);
        EXPECT_EQ(hive.createKey(path), stored);
        const auto value = hive.value(path, "Name");
        EXPECT_EQ(value.has_value(), stored);
        if (stored) {
            EXPECT_EQ(value->text, "text");
            ExpectSameAfterRewrite(hive, path, "Name");
            // Setting the name again must change the value in place and still survive a rewrite.
            EXPECT_TRUE(hive.setString(path, "Name", "changed"));
            EXPECT_EQ(hive.value(path, "Name")->text, "changed");
            ExpectSameAfterRewrite(hive, path, "Name");
        } else {
            // A refused path leaves no trace, not even an empty section.
            EXPECT_EQ(hive.text(), RegistryHive().text());
        }
    }
}

// Both sections contain a doubled backslash, so each has a component with no name. They parse and
// are printed back as they were, but no lookup reaches them.
TEST(RegistryHiveKeyPaths, SectionsWithEmptyKeyNamesAreKeptButNeverLookedUp)
{
    const std::string text = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\\\A]\n\"V\"=\"1\"\n"
                             "[HKEY_LOCAL_MACHINE\\A\\\\B]\n\"V\"=\"2\"\n";
    auto hive = RegistryHive::Parse(text);
    ASSERT_TRUE(hive);
    EXPECT_FALSE(hive->hasKey("A"));
    EXPECT_FALSE(hive->hasKey("\\A"));
    EXPECT_FALSE(hive->hasKey("A\\B"));
    EXPECT_FALSE(hive->value("A\\\\B", "V"));
    // The value goes into a new section appended after a blank line, not into either kept section.
    EXPECT_TRUE(hive->setString("A", "V", "3"));
    EXPECT_EQ(hive->text(), text + "\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=\"3\"\n");
}

TEST(RegistryHiveValues, EveryValueFormParsesToItsValueOrIsRefused)
{
    using Type = RegistryValue::Type;
    const struct
    {
        std::string line;
        std::optional<Type> type; // nothing: the hive does not parse
        std::optional<std::string> text = std::nullopt; // for a string
    } cases[] = {
        {R"("V"="plain")", Type::String, "plain"},
        {R"("V"   =   "spaced"  )", Type::String, "spaced"},
        {R"("V"="a\\b \"q\"")", Type::String, R"(a\b "q")"},
        {R"("V"="")", Type::String, ""},
        {"\"V\"=\"\xEF\xBB\xBF\"", Type::String, "\xEF\xBB\xBF"},
        {R"("V"="open)", std::nullopt},
        {R"("V"="a"b)", std::nullopt},
        {R"("V"="a\qb")", std::nullopt},
        {"\"V\"=dword:0000002a", Type::Other},
        {"\"V\"=dword:ffffffff", Type::Other},
        {"\"V\"=dword:", std::nullopt},
        {"\"V\"=dword:123456789", std::nullopt},
        {"\"V\"=dword:-1", std::nullopt},
        {"\"V\"=dword: 1", std::nullopt},
        {"\"V\"=hex:", Type::Other},
        {"\"V\"=hex:01,02", Type::Other},
        {"\"V\"=hex:01,", Type::Other},
        {"\"V\"=hex:4", std::nullopt},
        {"\"V\"=hex:0g", std::nullopt},
        {"\"V\"=hex:01,,02", std::nullopt},
        {"\"V\"=hex(1):41,00,00,00", Type::String, "A"},
        {"\"V\"=hex(1):41,00", Type::String, "A"},
        {"\"V\"=hex(1):", Type::String, ""},
        {"\"V\"=hex(00000001):41,00", Type::String, "A"},
        {"\"V\"=hex(2):25,00,54,00,25,00,00,00", Type::String, "%T%"},
        {"\"V\"=hex(1):ff,fe,41,00", Type::String,
            "\xEF\xBB\xBF"
            "A"},
        {"\"V\"=hex(1):3d,d8,00,de,00,00", Type::String, "\xF0\x9F\x98\x80"},
        {"\"V\"=hex(1):00,d8,00,00", Type::String, "\xEF\xBF\xBD"}, // a lone surrogate
        {"\"V\"=hex(1):41", Type::Other}, // an odd number of bytes is no UTF-16
        {"\"V\"=hex(1):41,00,\\\n  42,00,00,00", Type::String, "AB"},
        {"\"V\"=hex(1):41,00,\\\n", Type::String, "A"}, // a blank line ends the list
        {"\"V\"=hex(1):41,00,\\\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Next]", std::nullopt},
        {"\"V\"=hex(7):41,00,00,00,00,00", Type::Other},
        {"\"V\"=hex(b):20,4e,00,00,00,00,00,00", Type::Other},
        {"\"V\"=hex(ffffffff):00,00", Type::Other},
        {"\"V\"=hex(80000001):41,00", Type::Other},
        {"\"V\"=hex(100000001):41,00", std::nullopt},
        {"\"V\"=hex():00", std::nullopt},
        {"\"V\"=hex(1:00", std::nullopt},
        {"\"V\"=hex(g):00", std::nullopt},
        {"\"V\"=hex(-1):00", std::nullopt},
        {"\"V\"=hex(1)00", std::nullopt},
        {"\"V\"=word:1", std::nullopt},
        {"\"V\"", std::nullopt},
        {"V=\"1\"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The "After" line shows that a value, continuation lines included, ends where it should
        // and the next line is still read.
        const std::string text = kHead + c.line + "\n\"After\"=\"kept\"\n";
        auto hive = RegistryHive::Parse(text);
        ASSERT_EQ(hive.has_value(), c.type.has_value());
        if (!hive)
            continue;
        // A parsed hive prints back its input byte for byte.
        EXPECT_EQ(hive->text(), text);
        const auto value = hive->value("SOFTWARE\\Test", "V");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, *c.type);
        if (c.text) {
            EXPECT_EQ(value->text, *c.text);
        }
        EXPECT_EQ(hive->value("SOFTWARE\\Test", "After")->text, "kept");
        // A change elsewhere leaves the value as it was.
        ASSERT_TRUE(hive->setString("SOFTWARE\\Test", "Other", "x"));
        ExpectSameAfterRewrite(*hive, "SOFTWARE\\Test", "V");
        EXPECT_EQ(Seen(RegistryHive::Parse(hive->text())->value("SOFTWARE\\Test", "V")), Seen(value));
    }
}

TEST(RegistryHiveValues, RemovalsAndDefaultValues)
{
    // "@" names the key's default value, read with an empty name; "=-" marks a value as removed,
    // so it reads as absent.
    auto hive = RegistryHive::Parse(kHead + "@=\"default\"\n\"Gone\"=-\n");
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->value("SOFTWARE\\Test", "")->text, "default");
    EXPECT_FALSE(hive->value("SOFTWARE\\Test", "Gone"));
    // "@" is not itself a value name that can be looked up.
    EXPECT_FALSE(hive->value("SOFTWARE\\Test", "@"));
}

TEST(RegistryHiveValues, StoredTextsReadBackAfterARewrite)
{
    // Each text is stored under a plain name and under a name that needs quotes and backslashes
    // escaped. Whichever form setString writes, parsing it back must give the same text.
    const std::string texts[] = {
        "plain",
        "",
        "\xEF\xBB\xBF",
        std::string("\xEF\xBB\xBF") + "a\nb", // two literals: "\xBFa" would read as one escape
        "\xEF\xBB\xBF\xEF\xBB\xBF\r\n",
        "tab\tand\x01 control",
        "\xF0\x9F\x98\x80\n",
        std::string(200, 'x') + "\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        RegistryHive hive;
        ASSERT_TRUE(hive.setString("SOFTWARE\\Test", "V", text));
        ASSERT_TRUE(hive.setString("SOFTWARE\\Test", "\"odd\\name\"", text));
        for (const char* name : {"V", R"("odd\name")"}) {
            const auto again = RegistryHive::Parse(hive.text());
            ASSERT_TRUE(again) << hive.text();
            EXPECT_EQ(
                Seen(again->value("SOFTWARE\\Test", name)), std::pair(RegistryValue::Type::String, text));
        }
    }
    RegistryHive hive;
    EXPECT_FALSE(hive.setString("SOFTWARE\\Test", "V", std::string("a\0b", 3)));
    EXPECT_FALSE(hive.setString("SOFTWARE\\Test", "Line\nbreak", "x"));
    EXPECT_FALSE(hive.setString("SOFTWARE\\Test", "\xFF", "x"));
    EXPECT_EQ(hive.text(), RegistryHive().text());
}

} // namespace
