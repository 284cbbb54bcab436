// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing and editing of the machine registry's text file.
#include "host/linux/settings/registry_hive.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "host/control_character.h"

namespace host::linux_host {
namespace {

constexpr std::string_view kMachineRoot = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kBlanks = " \t\r\n";
// EncodeUtf16Hex breaks its byte list after every 25th byte with a trailing "\" and a newline,
// then indents the continuation by two spaces.
constexpr int kHexBytesPerLine = 25;

// Strips kBlanks from both ends, including "\r\n", so a trimmed line has lost its ending while the
// raw line keeps it; "  a b\r\n" gives "a b", and an all-blank line gives an empty view.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only called on characters IsHexDigit accepted; OR-ing 0x20 lowercases a letter, so 'B' becomes
// 'b' and yields 11.
int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Reads a quoted text at `pos` (on the opening quote) with the escapes \\ and \".
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t& pos)
{
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c == '\\') {
            if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"'))
                return std::nullopt;
        }
        text.push_back(line[pos]);
    }
    return std::nullopt;
}

// The inverse of ReadQuoted: only backslash and quote are escaped, so whatever it writes reads
// back unchanged.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Skips spaces and tabs only: the byte lists it walks have already been trimmed of line endings.
void SkipBlanks(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

// The bytes of a hex: value; false when the list is malformed.
bool ParseHexBytes(std::string_view list, std::string& bytes)
{
    // Bytes are appended, not replaced, so the lines of a continued value accumulate into one
    // buffer; an empty list adds nothing and succeeds.
    list = Trim(list);
    if (list.empty())
        return true;
    std::size_t pos = 0;
    for (;;) {
        SkipBlanks(list, pos);
        // Each byte must be exactly two hex digits: "01, 2f" gives 0x01 and 0x2F, while "1," or
        // "012" fails.
        if (pos + 2 > list.size() || !IsHexDigit(list[pos]) || !IsHexDigit(list[pos + 1]))
            return false;
        bytes.push_back(static_cast<char>(HexValue(list[pos]) * 16 + HexValue(list[pos + 1])));
        pos += 2;
        SkipBlanks(list, pos);
        if (pos == list.size())
            return true;
        if (list[pos] != ',')
            return false;
        // A comma ending the list is accepted wherever the list ends, whether or not a
        // continuation follows.
        if (++pos == list.size())
            return true; // a trailing comma before a continuation
    }
}

// A REG_SZ or REG_EXPAND_SZ stored as UTF-16LE bytes, up to its terminating NUL. A byte order
// mark is part of the text; an unpaired surrogate becomes U+FFFD, as it reads back after a write.
std::optional<std::string> DecodeUtf16String(std::string_view bytes)
{
    // An odd count cannot be UTF-16 units, and the caller then treats the value as non-text.
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Little-endian: the bytes 41 00 42 00 00 00 give "AB", and everything after the first
        // zero unit is ignored.
        const auto unit = static_cast<char16_t>(
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < units.size() && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (QChar::isSurrogate(units[i]))
            units[i] = QChar::ReplacementCharacter;
    }
    return QStringView(units).toUtf8().toStdString();
}

std::string EncodeUtf16Hex(std::string_view text, std::string_view prefix, const std::string& newline)
{
    // Decoded so that a leading U+FEFF stays part of the text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString string = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    std::string bytes;
    // Each UTF-16 unit is written low byte first; two zero bytes then give the terminating NUL
    // that DecodeUtf16String stops at, so "A" becomes hex(1):41,00,00,00.
    for (const QChar c : string) {
        bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(prefix);
    out.append("hex(1):");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
        // No comma follows the last byte. A break is added only after a comma, so a value that is
        // exactly 25 bytes long ends without a dangling "\".
        if (i + 1 < bytes.size()) {
            out.push_back(',');
            if ((i + 1) % kHexBytesPerLine == 0)
                out.append("\\").append(newline).append("  ");
        }
    }
    return out.append(newline);
}

bool IsValidUtf8(std::string_view text)
{
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

bool HasLineBreakOrNul(std::string_view text)
{
    // The explicit length of 3 puts the NUL inside the set; a plain C string would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

bool HasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// Lines with their endings.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // Every line keeps its '\n', so joining the lines rebuilds the text; the last line may have no
    // ending, and empty text gives no lines at all.
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto end = text.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(pos, next - pos));
        pos = next;
    }
    return lines;
}

// The name of a value line ("name" or @ for the default value), with `pos` moved past the "=".
std::optional<std::string> ReadValueName(std::string_view line, std::size_t& pos)
{
    std::optional<std::string> name = std::string();
    // `line` is trimmed and non-empty here. "@" names the default value and is kept as an empty
    // name; otherwise the name must be a quoted text. Blanks are allowed on both sides of the "=".
    if (line.front() == '@')
        pos = 1;
    else
        name = ReadQuoted(line, pos);
    if (!name)
        return std::nullopt;
    SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    SkipBlanks(line, ++pos);
    return name;
}

std::optional<RegistryValue> QuotedValue(std::string_view data)
{
    std::size_t end = 0;
    auto quoted = ReadQuoted(data, end);
    // Nothing but blanks may follow the closing quote.
    if (!quoted || !Trim(data.substr(end)).empty())
        return std::nullopt;
    return RegistryValue{RegistryValue::Type::String, std::move(*quoted)};
}

std::optional<RegistryValue> DwordValue(std::string_view digits)
{
    // A dword must have one to eight hex digits. Its number is checked but not kept: the value
    // reads as Type::Other with no data.
    if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    return RegistryValue{RegistryValue::Type::Other, {}};
}

// The value type of a hex form: "(kind):", up to eight hex digits, or ":" alone for REG_BINARY;
// `rest` moves past the colon.
std::optional<std::uint32_t> ReadHexKind(std::string_view& rest)
{
    std::uint32_t kind = 3; // REG_BINARY
    if (rest.starts_with('(')) {
        const auto close = rest.find(')');
        // close == 1 is an empty "()", and close > 9 means more than eight digits; "(2):" gives 2,
        // a bare ":" gives REG_BINARY, and "(7)" without a colon fails.
        if (close == std::string_view::npos || close == 1 || close > 9)
            return std::nullopt;
        kind = 0;
        for (const char c : rest.substr(1, close - 1)) {
            if (!IsHexDigit(c))
                return std::nullopt;
            kind = kind * 16 + static_cast<std::uint32_t>(HexValue(c));
        }
        rest.remove_prefix(close + 1);
    }
    if (!rest.starts_with(':'))
        return std::nullopt;
    rest.remove_prefix(1);
    return kind;
}

RegistryValue ValueOfHexForm(std::uint32_t kind, std::string_view bytes)
{
    // Only kinds 1 and 2 become text. Other kinds, and text bytes that do not decode, still parse,
    // but they read as Type::Other.
    if (kind == 1 || kind == 2) { // REG_SZ, REG_EXPAND_SZ
        if (auto decoded = DecodeUtf16String(bytes))
            return RegistryValue{RegistryValue::Type::String, std::move(*decoded)};
    }
    return RegistryValue{RegistryValue::Type::Other, {}};
}

} // namespace

bool SameRegistryName(std::string_view a, std::string_view b)
{
    // The ASCII-only comparison decides most names cheaply; two all-ASCII names that differ here
    // differ in every case, so Qt's case-insensitive comparison is only reached when a name has
    // non-ASCII bytes.
    const bool asciiEqual
        = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
              const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; };
              return lower(x) == lower(y);
          });
    if (asciiEqual)
        return true;
    const auto isAscii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (isAscii(a) && isAscii(b))
        return false;
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive)
        == 0;
}

std::string_view NormalizeKeyPath(std::string_view keyPath)
{
    // Removes at most one backslash at each end: "\A\B\" becomes "A\B", while "\\A" keeps one
    // leading backslash, which CanonicalKeyPath then rejects.
    if (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    if (!keyPath.empty() && keyPath.back() == '\\')
        keyPath.remove_suffix(1);
    return keyPath;
}

namespace {

// The path as the hive stores it, or nothing when a key name in it is empty ("\\\\A", "A\\\\B").
std::optional<std::string_view> CanonicalKeyPath(std::string_view keyPath)
{
    keyPath = NormalizeKeyPath(keyPath);
    // An empty path is accepted and stands for the root key itself, as "[HKEY_LOCAL_MACHINE]"
    // does.
    if (!keyPath.empty()
        && (keyPath.front() == '\\' || keyPath.back() == '\\'
            || keyPath.find("\\\\") != std::string_view::npos))
        return std::nullopt;
    return keyPath;
}

} // namespace

RegistryHive::RegistryHive()
    : head_(std::string(kHeader) + "\n")
{
}

// Reads a hive line by line into a RegistryHive; any malformed line fails the whole text.
class HiveParser
{
public:
    // The lines are views into `text`, which must outlive the parser; Parse keeps it alive for the
    // whole call.
    explicit HiveParser(std::string_view text)
        : lines_(SplitLines(text))
    {
    }

    std::optional<RegistryHive> parse()
    {
        if (!readHeader())
            return std::nullopt;
        while (next_ < lines_.size()) {
            if (!readLine(lines_[next_++]))
                return std::nullopt;
        }
        return std::move(hive_);
    }

private:
    using Line = RegistryHive::Line;
    using Key = RegistryHive::Key;

    // The header line, after an optional UTF-8 byte order mark; its ending sets the file's.
    bool readHeader()
    {
        if (lines_.empty())
            return false;
        std::string_view first = lines_.front();
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        // The byte order mark is skipped only for the comparison; head_ copies the raw first line,
        // so the mark is written back.
        if (first.starts_with(kBom))
            first.remove_prefix(kBom.size());
        if (Trim(first) != RegistryHive::kHeader)
            return false;
        hive_.head_ = std::string(lines_.front());
        // The header's line ending becomes the one used for every line the hive adds later.
        if (lines_.front().ends_with("\r\n"))
            hive_.newline_ = "\r\n";
        next_ = 1;
        return true;
    }

    bool readLine(std::string_view raw)
    {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') {
            keepAsWritten(raw);
            return true;
        }
        if (line.front() == '[')
            return readSection(raw, line);
        // A value line before the first section has no key to belong to and fails the parse, as
        // does any line of unknown form.
        if ((line.front() == '"' || line.front() == '@') && !hive_.keys_.empty())
            return readValue(raw, line);
        return false;
    }

    // Blank lines and comments.
    void keepAsWritten(std::string_view raw)
    {
        // Before the first section these lines join the head; after it they become nameless lines
        // of the last key, written back in place and never found by value().
        if (hive_.keys_.empty())
            hive_.head_.append(raw);
        else
            hive_.keys_.back().lines.push_back({std::string(raw), std::nullopt, std::nullopt});
    }

    bool readSection(std::string_view raw, std::string_view line)
    {
        // "[]" is too short. The root is the text up to the first backslash, so
        // "[HKEY_LOCAL_MACHINE\Software\X]" gives the path "Software\X" after NormalizeKeyPath
        // drops the leading backslash.
        if (line.back() != ']' || line.size() < 3)
            return false;
        const std::string_view inner = line.substr(1, line.size() - 2);
        Key key;
        key.rawHeader = std::string(raw);
        const std::string_view root = inner.substr(0, inner.find('\\'));
        // Other roots, "[-...]" removals and paths with empty key names are kept as they are
        // but never looked up.
        const auto path = CanonicalKeyPath(inner.substr(root.size()));
        if (SameRegistryName(root, kMachineRoot) && path) {
            key.machine = true;
            key.path = std::string(*path);
        }
        // Sections that are not looked up are still kept, so text() can write them back unchanged.
        hive_.keys_.push_back(std::move(key));
        return true;
    }

    bool readValue(std::string_view raw, std::string_view line)
    {
        Line entry{std::string(raw), std::nullopt, std::nullopt};
        std::size_t pos = 0;
        auto name = ReadValueName(line, pos);
        if (!name)
            return false;
        const std::string_view data = line.substr(pos);
        // A removal has no name or data, so value() skips it and setString never replaces it.
        if (data == "-") { // a removal: kept, but it is no value
            hive_.keys_.back().lines.push_back(std::move(entry));
            return true;
        }
        std::optional<RegistryValue> value;
        if (data.starts_with('"'))
            value = QuotedValue(data);
        else if (data.starts_with("dword:"))
            value = DwordValue(data.substr(6));
        else if (data.starts_with("hex"))
            value = readHexValue(data.substr(3), entry.raw);
        // A data form none of the branches recognises also leaves `value` empty and fails the
        // whole text.
        if (!value)
            return false;
        entry.name = std::move(*name);
        entry.data = std::move(value);
        hive_.keys_.back().lines.push_back(std::move(entry));
        return true;
    }

    // "hex:", "hex(kind):" and the byte list, which a trailing "\" continues on the next line;
    // the continuation lines go into `raw`.
    std::optional<RegistryValue> readHexValue(std::string_view rest, std::string& raw)
    {
        const auto kind = ReadHexKind(rest);
        if (!kind)
            return std::nullopt;
        std::string bytes;
        // A missing continuation line fails the value. Each continuation is appended raw to the
        // entry, so text() keeps the whole multi-line value together.
        while (rest.ends_with('\\')) {
            if (!ParseHexBytes(rest.substr(0, rest.size() - 1), bytes) || next_ >= lines_.size())
                return std::nullopt;
            raw.append(lines_[next_]);
            rest = Trim(lines_[next_++]);
        }
        if (!ParseHexBytes(rest, bytes))
            return std::nullopt;
        return ValueOfHexForm(*kind, bytes);
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    RegistryHive hive_;
};

std::optional<RegistryHive> RegistryHive::Parse(std::string_view text)
{
    // The size limit is checked before any splitting; invalid UTF-8 anywhere rejects the file,
    // which keeps every raw piece valid UTF-8.
    if (text.size() > kMaxFileSize || !IsValidUtf8(text))
        return std::nullopt;
    return HiveParser(text).parse();
}

std::string RegistryHive::text() const
{
    // Unedited hives come back byte for byte, since only raw pieces are joined.
    std::string out = head_;
    for (const Key& key : keys_) {
        out.append(key.rawHeader);
        for (const Line& line : key.lines)
            out.append(line.raw);
    }
    return out;
}

RegistryHive::Key* RegistryHive::findKey(std::string_view path)
{
    // Shares the search of the const overload; the cast is sound because *this is not const here.
    return const_cast<Key*>(std::as_const(*this).findKey(path));
}

// The last section of that path: repeated sections merge, later lines winning.
const RegistryHive::Key* RegistryHive::findKey(std::string_view path) const
{
    // Expects a path already made canonical. Searching from the back matches value(), where the
    // last line wins.
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
        if (it->machine && SameRegistryName(it->path, path))
            return &*it;
    }
    return nullptr;
}

bool RegistryHive::hasKey(std::string_view keyPath) const
{
    const auto path = CanonicalKeyPath(keyPath);
    return path && findKey(*path) != nullptr;
}

RegistryHive::Key* RegistryHive::keyToWrite(std::string_view path)
{
    if (Key* key = findKey(path))
        return key;
    // Only a new key is checked, so the header line it adds stays a single line of valid UTF-8; an
    // existing key is returned as it is.
    if (HasControlCharacter(path) || !IsValidUtf8(path))
        return nullptr;
    return &appendKey(path);
}

RegistryHive::Key& RegistryHive::appendKey(std::string_view path)
{
    // If the text before the new section lacks a final newline, one is added first, so the section
    // header starts on its own line.
    std::string& before = keys_.empty() ? head_
        : keys_.back().lines.empty()    ? keys_.back().rawHeader
                                        : keys_.back().lines.back().raw;
    if (!before.ends_with('\n'))
        before.append(newline_);
    Key key;
    key.machine = true;
    key.path = std::string(path);
    // The header starts with a line ending, so a blank line separates it from the previous
    // section.
    key.rawHeader = newline_ + "[" + std::string(kMachineRoot) + "\\" + key.path + "]" + newline_;
    keys_.push_back(std::move(key));
    return keys_.back();
}

bool RegistryHive::createKey(std::string_view keyPath)
{
    const auto path = CanonicalKeyPath(keyPath);
    return path && keyToWrite(*path) != nullptr;
}

std::optional<RegistryValue> RegistryHive::value(std::string_view keyPath, std::string_view valueName) const
{
    const auto path = CanonicalKeyPath(keyPath);
    if (!path)
        return std::nullopt;
    std::optional<RegistryValue> found;
    // Every matching section is scanned in order and the last matching line overrides earlier
    // ones, so repeated sections merge as findKey assumes.
    for (const Key& key : keys_) {
        if (!key.machine || !SameRegistryName(key.path, *path))
            continue;
        for (const Line& line : key.lines) {
            if (line.name && SameRegistryName(*line.name, valueName))
                found = line.data;
        }
    }
    return found;
}

bool RegistryHive::setString(std::string_view keyPath, std::string_view valueName, std::string_view text)
{
    // The file stays UTF-8; line breaks in a text go into the hex form, which can hold them but
    // ends the text at a NUL.
    const auto path = CanonicalKeyPath(keyPath);
    // A name with a line break or NUL could not be written on one line, so it is refused; text may
    // contain line breaks, but never a NUL, since the hex form would end there.
    if (!path || !IsValidUtf8(valueName) || !IsValidUtf8(text) || HasLineBreakOrNul(valueName)
        || HasNul(text))
        return false;
    if (!keyToWrite(*path))
        return false;

    const std::string prefix = (valueName.empty() ? std::string("@") : Quote(valueName)) + "=";
    Line entry;
    // Text with a line break is stored as hex(1) UTF-16; anything else is stored as a quoted line.
    entry.raw
        = HasLineBreakOrNul(text) ? EncodeUtf16Hex(text, prefix, newline_) : prefix + Quote(text) + newline_;
    entry.name = std::string(valueName);
    entry.data = RegistryValue{RegistryValue::Type::String, std::string(text)};

    // Replace the value where it last stands, so that it stays the one read back.
    for (auto key = keys_.rbegin(); key != keys_.rend(); ++key) {
        if (!key->machine || !SameRegistryName(key->path, *path))
            continue;
        for (auto line = key->lines.rbegin(); line != key->lines.rend(); ++line) {
            if (line->name && SameRegistryName(*line->name, valueName)) {
                // The raw text after `prefix` is reused under the file's own spelling: writing
                // "fontname" over "FontName" gives "\"FontName\"=" followed by the new data.
                entry.name = line->name; // keep the name as the file spells it
                entry.raw = (valueName.empty() ? std::string("@") : Quote(*line->name)) + "="
                    + entry.raw.substr(prefix.size());
                *line = std::move(entry);
                return true;
            }
        }
    }

    // A new value goes after the last value of the key, before any blank lines or comments.
    Key& key = *findKey(*path);
    auto lastValue = std::find_if(
        key.lines.rbegin(), key.lines.rend(), [](const Line& l) { return l.data.has_value(); });
    // base() points just past the last value line. If the key has no values, it equals begin(), so
    // the new line goes straight after the header, and `before` is the header.
    auto at = lastValue.base();
    std::string& before = at == key.lines.begin() ? key.rawHeader : std::prev(at)->raw;
    if (!before.ends_with('\n'))
        before.append(newline_);
    key.lines.insert(at, std::move(entry));
    return true;
}

} // namespace host::linux_host
