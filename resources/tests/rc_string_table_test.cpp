// SPDX-License-Identifier: GPL-3.0-or-later
// The build tool that turns strings.rc into the string table: what it accepts and what it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class RcStringTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so it needs the writable
        // string data rather than a temporary path; each test thus gets its own fresh directory.
        std::string pattern = (fs::temp_directory_path() / "rc-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // remove_all deletes the whole directory, so in.rc, out.inc and the messages file never leak
    // from one test into the next.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool on `source`; gives its exit status, its messages and its output.
    int run(const std::string& source, std::string& messages, std::string& output)
    {
        std::ofstream(dir_ / "in.rc", std::ios::binary) << source;
        // Each path is wrapped in single quotes so the shell keeps a temp path with spaces as one
        // argument; stderr goes to the messages file for the assertions.
        const std::string command = std::string("'") + RC_STRING_TABLE + "' '" + (dir_ / "in.rc").string()
            + "' '" + (dir_ / "out.inc").string() + "' 2>'" + (dir_ / "messages").string() + "'";
        const int status = std::system(command.c_str());
        messages = slurp(dir_ / "messages");
        // The tool writes out.inc only after a full parse, so a missing file is read as empty
        // output.
        output = fs::exists(dir_ / "out.inc") ? slurp(dir_ / "out.inc") : std::string();
        // A run killed by a signal gives -1, which can never match the expected 0 or 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string slurp(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(RcStringTable, DecodesTheEscapesAndSortsById)
{
    std::string messages, output;
    const int status = run("#pragma code_page(65001)\n"
                           "/* two tables */ STRINGTABLE LANGUAGE 9, 1\n"
                           "BEGIN\n  7 \"b\"\n  5, L\"a\"\"b\\\\c\\\"d\\ne\\tf\" // note\nEND\n"
                           "STRINGTABLE { 0x10, \"\xE7\x9B\xAE\" }\n",
        messages, output);
    ASSERT_EQ(status, 0) << messages;
    // The decoded text a"b\c"d, newline, e, tab, f is 11 bytes; newline and tab come out as the
    // octal escapes 012 and 011.
    const auto five = output.find(R"({5, std::string_view("a\"b\\c\"d\012e\011f", 11)},)");
    const auto seven = output.find("{7, std::string_view(\"b\", 1)},");
    const auto sixteen = output.find(R"({16, std::string_view("\347\233\256", 3)},)");
    EXPECT_NE(five, std::string::npos) << output;
    EXPECT_NE(sixteen, std::string::npos) << output;
    // Id 7 comes first in the source but must follow 5 in the output, because rows are written in
    // id order.
    EXPECT_LT(five, seven);
    EXPECT_LT(seven, sixteen);
}

TEST_F(RcStringTable, RefusesMalformedInputWithTheLineAndNoOutput)
{
    const struct
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n 1, \"open\nEND\n", ":3: error: unterminated string"},
        {"STRINGTABLE\nBEGIN\n 1, \"a\\qb\"\nEND\n", ":3: error: unknown escape sequence '\\q'"},
        {"STRINGTABLE\nBEGIN\n 1, \"a\"\n", ":4: error: missing END of STRINGTABLE"},
        {"STRINGTABLE\nBEGIN\n 1, \"a\"\n 1, \"b\"\nEND\n", ":4: error: duplicate string id 1"},
        {"STRINGTABLE\nBEGIN\n 70000, \"a\"\nEND\n", ":3: error: string id out of range 0..65535"},
        {"STRINGTABLE\nBEGIN\n 1, \"\xFF\"\nEND\n", ":3: error: the file is not valid UTF-8"},
        {"STRINGTABLE\nBEGIN\n 1,\nEND\n", ":4: error: expected a quoted string after id 1"},
        {"STRINGTABLE\nBEGIN\n ID_ONE, \"a\"\nEND\n", ":3: error: expected a string id"},
        {"MAINICON ICON \"x.ico\"\n", ":1: error: expected STRINGTABLE"},
        {"STRINGTABLE \"a\"\nBEGIN\nEND\n", ":1: error: expected BEGIN after STRINGTABLE"},
        {"STRINGTABLE\nBEGIN\n 1, \"a\"\nEND /* open\n", ":4: error: unterminated comment"},
    };
    // Every case must fail with exit 1, report the line under the in.rc name and leave no output.
    for (const auto& c : cases) {
        std::string messages, output;
        EXPECT_EQ(run(c.source, messages, output), 1) << c.source;
        EXPECT_NE(messages.find(std::string("in.rc") + c.message), std::string::npos) << messages;
        EXPECT_TRUE(output.empty()) << c.source;
        // Removing out.inc keeps a file from one case from being read as output of the next.
        fs::remove(dir_ / "out.inc");
    }
}

} // namespace
