// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: turns the STRINGTABLE blocks of a UTF-8 resource script into sorted C++ table rows.
// Usage: rc_string_table <input.rc> <output.inc>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

struct SyntaxError
{
    int line;
    std::string message;
};

bool IsValidUtf8(std::string_view text, int& badLine)
{
    badLine = 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            ++badLine;
        std::size_t length = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        char32_t cp = c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

enum class TokenKind { End, Word, Number, String, Comma, Begin, Close };

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text; // the word, the digits, or the decoded string
    long value = 0; // for numbers
    int line = 1;
};

class Lexer
{
public:
    explicit Lexer(std::string_view source)
        : source_(source)
    {
    }

    Token next()
    {
        skipBlanks();
        Token token;
        token.line = line_;
        if (pos_ >= source_.size())
            return token;
        const char c = source_[pos_];
        if (c == ',') {
            ++pos_;
            token.kind = TokenKind::Comma;
        } else if (c == '{') {
            ++pos_;
            token.kind = TokenKind::Begin;
        } else if (c == '}') {
            ++pos_;
            token.kind = TokenKind::Close;
        } else if (c == '"' || (c == 'L' && peek(1) == '"')) {
            pos_ += c == 'L' ? 2 : 1;
            token.kind = TokenKind::String;
            token.text = readString(token.line);
        } else if (IsDigit(c)) {
            token.kind = TokenKind::Number;
            token.value = readNumber(token.line);
        } else if (IsWordChar(c)) {
            token.kind = TokenKind::Word;
            while (pos_ < source_.size() && IsWordChar(source_[pos_]))
                token.text.push_back(source_[pos_++]);
            if (token.text == "BEGIN")
                token.kind = TokenKind::Begin;
            else if (token.text == "END")
                token.kind = TokenKind::Close;
        } else {
            throw SyntaxError{line_, std::string("unexpected character '") + c + "'"};
        }
        return token;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    static bool IsWordChar(char c)
    {
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    char peek(std::size_t ahead) const
    {
        return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
    }

    void skipBlanks()
    {
        bool lineStart = pos_ == 0 || source_[pos_ - 1] == '\n';
        while (pos_ < source_.size()) {
            const char c = source_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if ((c == '/' && peek(1) == '/') || (lineStart && c == '#')) {
                // Comments, and preprocessor lines (#pragma code_page, #include): no strings.
                skipToLineEnd();
            } else if (c == '/' && peek(1) == '*') {
                const int startLine = line_;
                pos_ += 2;
                while (pos_ < source_.size() && !(source_[pos_] == '*' && peek(1) == '/')) {
                    if (source_[pos_] == '\n')
                        ++line_;
                    ++pos_;
                }
                if (pos_ >= source_.size())
                    throw SyntaxError{startLine, "unterminated comment"};
                pos_ += 2;
            } else {
                return;
            }
        }
    }

    void skipToLineEnd()
    {
        while (pos_ < source_.size() && source_[pos_] != '\n')
            ++pos_;
    }

    long readNumber(int line)
    {
        long value = 0;
        const bool hex = source_[pos_] == '0' && (peek(1) == 'x' || peek(1) == 'X');
        if (hex)
            pos_ += 2;
        const std::size_t first = pos_;
        while (pos_ < source_.size() && (hex ? IsHexDigit(source_[pos_]) : IsDigit(source_[pos_]))) {
            const char c = source_[pos_++];
            const int digit = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            value = value * (hex ? 16 : 10) + digit;
            if (value > 0xFFFF)
                throw SyntaxError{line, "string id out of range 0..65535"};
        }
        if (pos_ == first || (pos_ < source_.size() && IsWordChar(source_[pos_])))
            throw SyntaxError{line, "malformed number"};
        return value;
    }

    std::string readString(int line)
    {
        std::string text;
        for (;;) {
            if (pos_ >= source_.size() || source_[pos_] == '\n')
                throw SyntaxError{line, "unterminated string"};
            const char c = source_[pos_++];
            if (c == '"') {
                if (peek(0) != '"')
                    return text;
                ++pos_; // "" stands for one quote
                text.push_back('"');
            } else if (c == '\\') {
                const char e = peek(0);
                ++pos_;
                switch (e) {
                case '\\':
                    text.push_back('\\');
                    break;
                case '"':
                    text.push_back('"');
                    break;
                case 'n':
                    text.push_back('\n');
                    break;
                case 't':
                    text.push_back('\t');
                    break;
                case 'r':
                    text.push_back('\r');
                    break;
                default:
                    throw SyntaxError{line, std::string("unknown escape sequence '\\") + e + "'"};
                }
            } else {
                text.push_back(c);
            }
        }
    }

    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

std::map<long, std::string> ParseStringTables(std::string_view source)
{
    std::map<long, std::string> table;
    Lexer lexer(source);
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        if (token.kind != TokenKind::Word || token.text != "STRINGTABLE")
            throw SyntaxError{token.line, "expected STRINGTABLE"};
        // Optional statements (LANGUAGE, CHARACTERISTICS, memory flags) up to BEGIN.
        for (token = lexer.next(); token.kind != TokenKind::Begin; token = lexer.next()) {
            if (token.kind != TokenKind::Word && token.kind != TokenKind::Number
                && token.kind != TokenKind::Comma)
                throw SyntaxError{token.line, "expected BEGIN after STRINGTABLE"};
        }
        for (token = lexer.next(); token.kind != TokenKind::Close; token = lexer.next()) {
            if (token.kind != TokenKind::Number)
                throw SyntaxError{token.line,
                    token.kind == TokenKind::End ? "missing END of STRINGTABLE" : "expected a string id"};
            const Token id = token;
            token = lexer.next();
            if (token.kind == TokenKind::Comma)
                token = lexer.next();
            if (token.kind != TokenKind::String)
                throw SyntaxError{
                    token.line, "expected a quoted string after id " + std::to_string(id.value)};
            if (!table.emplace(id.value, token.text).second)
                throw SyntaxError{id.line, "duplicate string id " + std::to_string(id.value)};
        }
    }
    return table;
}

// Octal escapes for everything outside printable ASCII: they never swallow the next character.
std::string CppLiteral(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte >= 0x20 && byte < 0x7F && c != '?') {
            out.push_back(c);
        } else {
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\%03o", byte);
            out.append(buffer);
        }
    }
    out.push_back('"');
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input.rc> <output.inc>\n", argv[0]);
        return 2;
    }
    const std::string inputPath = argv[1];
    std::ifstream input(inputPath, std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", inputPath.c_str());
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());

    std::map<long, std::string> table;
    try {
        int badLine = 0;
        if (!IsValidUtf8(source, badLine))
            throw SyntaxError{badLine, "the file is not valid UTF-8"};
        table = ParseStringTables(source);
    } catch (const SyntaxError& error) {
        std::fprintf(stderr, "%s:%d: error: %s\n", inputPath.c_str(), error.line, error.message.c_str());
        return 1;
    }

    // Written only once the whole input parsed, so a failed run leaves no stale output behind.
    std::ostringstream rows;
    rows << "// Generated from " << inputPath << " by rc_string_table; do not edit.\n";
    for (const auto& [id, text] : table)
        rows << "{" << id << ", std::string_view(" << CppLiteral(text) << ", " << text.size() << ")},\n";
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << rows.str();
    output.close();
    if (!output) {
        std::fprintf(stderr, "%s: error: cannot write the table\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
