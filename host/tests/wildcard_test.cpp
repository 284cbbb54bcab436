// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows wildcard rules, case by case.
#include <gtest/gtest.h>

#include "host/wildcard.h"
#include "host/wildcard_set.h"
#include "testsupport/system_text.h"

namespace {

struct Case
{
    const char* pattern;
    const char* name;
    bool matches;
    // Pattern and name are UTF-8 text, compared as the system gives names (on Windows
    // in the ANSI code page); otherwise they are bytes, the same on every system.
    bool text = false;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << '"' << c.pattern << "\" vs \"" << c.name << '"';
}

class WildcardTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(WildcardTable, MatchesLikeWindows)
{
    const Case& c = GetParam();
    std::optional<std::string> pattern = c.pattern;
    std::optional<std::string> name = c.name;
    if (c.text) {
        pattern = testsupport::SystemText(c.pattern);
        name = testsupport::SystemText(c.name);
        if (!pattern || !name)
            GTEST_SKIP() << "the system's code page cannot hold the text";
    }
    EXPECT_EQ(host::WildcardPattern(*pattern).matches(std::string_view(*name)), c.matches)
        << '"' << c.pattern << "\" against \"" << c.name << '"';
    // In a set among other patterns, where a quick test of the name's characters
    // comes first, the answer is the same.
    const host::WildcardSet set({host::WildcardPattern("*.zzz"), host::WildcardPattern(*pattern)});
    host::ScreenedName screened;
    screened.assign(*name);
    std::vector<std::size_t> matched;
    set.forEachMatch(screened, [&](std::size_t i) { matched.push_back(i); });
    EXPECT_EQ(matched, c.matches ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
}

const Case kCases[] = {
    // "*.*" is every name, with or without a dot.
    {"*.*", "readme", true},
    {"*.*", ".hidden", true},
    {"*.*", "a.b.c", true},
    {"*", "anything.at.all", true},
    // A dot followed by a star may match nothing at the end of the name.
    {"chklist.*", "chklist", true},
    {"chklist.*", "CHKLIST.DAT", true},
    {"chklist.*", "chklistx", false},
    {"~*.*", "~y", true},
    {"~*.*", "~lock.tmp", true},
    {"~*.*", "x~y", false},
    // Question marks before a dot may match nothing, but never a dot.
    {"0???????.nch", "0.nch", true},
    {"0???????.nch", "01234567.nch", true},
    {"0???????.nch", "012345678.nch", false},
    {"*.??$", "setup.ex$", true},
    {"*.??$", "file.a$", false},
    {"*.??$", "a.b.ex$", true},
    // A star before a dot may not swallow the last dot.
    {"*.tmp", ".tmp", true},
    {"*.tmp", "a.b.tmp", true},
    {"*.tmp", "a.tmpx", false},
    {"*.tmp", "a.tmp.bak", false},
    {"*.tmp", "tmp", false},
    {"*.*~", "a.b~", true},
    {"*.*~", "l~", false},
    {"*.~*", "report.~doc", true},
    {"*.$*", "x.$$$", true},
    {"*.$*", "x.a$", false},
    // Trailing dots and spaces are dropped; leading spaces stay.
    {"*.tmp ", "x.tmp", true},
    {"*.tmp.", "x.tmp", true},
    {" *.bak", "x.bak", false},
    {" *.bak", " x.bak", true},
    {"*.", "noextension", true},
    {"*.", "has.extension", false},
    // Case is ignored with the simple upper-case mapping.
    {"thumbs.db", "THUMBS.DB", true},
    {"Thumbs.db", "thumbs.DB", true},
    {"*.TMP", "x.tmp", true},
    {"é*.txt", "Été.TXT", true, true},
    {"ÿ*", "Ÿx", true, true},
    {"straße.txt", "STRASSE.TXT", false, true},
    // Empty, blank and path-like patterns match nothing.
    {"", "a", false},
    {" ", " ", false},
    {"...", "x", false},
    {"sub/*.tmp", "x.tmp", false},
    {"sub\\*.tmp", "x.tmp", false},
    // Bytes that are not UTF-8 equal only themselves (on Windows, where names are in the
    // ANSI code page, they are other characters, each equal only to itself as well).
    {"*.tmp", "\xff\xfe.tmp", true},
    {"\xff*",
        "\xff"
        "abc",
        true},
    {"\xff*",
        "\xef\xbf\xbd"
        "abc",
        false},
    // Plain stars match across dots; runs of stars are harmless.
    {"a*b", "a.x.b", true},
    {"**.tmp", "x.tmp", true},
    {"*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
};

INSTANTIATE_TEST_SUITE_P(Rules, WildcardTable, ::testing::ValuesIn(kCases));

// A run of stars matches what two stars match, however long it is. Two differ from one only
// before a trailing dot: a lone star there may not take the name's last dot, but in a run only
// the last star is held to that.
TEST(Wildcard, ARunOfStarsMatchesAsTwoStarsDo)
{
    const Case cases[] = {
        {"*", "anything.at.all", true},
        {"*.tmp", "a.b.tmp", true},
        {"*.tmp", ".tmp", true},
        {"*.tmp", "a.tmp.bak", false},
        {"*.tmp", "tmp", false},
        {"a*b", "a.x.b", true},
        {"a*b", "a.x.c", false},
        {"*a*b", "xaxb", true},
        {"*a*b", "xaxbx", false},
        {"*.", "noextension", true},
        {"*.", "has.extension", true},
        {"a*.", "a.b", true},
        {"*.tmp.", "x.tmp", true},
        {"*.*", "readme", true},
        {"~*.*", "~y", true},
        {"~*.*", "x~y", false},
        {"*.*~", "a.b~", true},
        {"*.*~", "l~", false},
        {"*?.x", ".x", true},
        {"chklist.*", "chklist", true},
        {"chklist.*", "chklistx", false},
        {"*.$*", "x.a$", false},
    };
    for (const std::size_t run : {2, 3, 100000}) {
        for (const Case& c : cases) {
            std::string pattern;
            for (const char ch : std::string_view(c.pattern))
                pattern.append(ch == '*' ? run : 1, ch);
            EXPECT_EQ(host::WildcardPattern(pattern).matches(std::string_view(c.name)), c.matches)
                << run << " stars for each in \"" << c.pattern << "\" against \"" << c.name << '"';
        }
    }
}

TEST(Wildcard, LongPatternsBeyondOneWordOfStates)
{
    const std::string pattern = std::string(70, '?') + ".x";
    EXPECT_TRUE(host::WildcardPattern(pattern).matches(std::string(70, 'a') + ".x"));
    EXPECT_TRUE(host::WildcardPattern(pattern).matches(std::string_view("a.x")));
    EXPECT_FALSE(host::WildcardPattern(pattern).matches(std::string(71, 'a') + ".x"));
}

} // namespace
