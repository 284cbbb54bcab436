// SPDX-License-Identifier: GPL-3.0-or-later
// The wildcard rules as written: rewrite the pattern, then a memoised recursive match,
// one character (or stray byte) at a time, with ICU's simple upper-case mapping.
#include "fuzz/wildcard_reference.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

namespace fuzz {
namespace {

struct Symbol
{
    enum Kind { Character, StrayByte, Star, DosStar, DosQm, DosDot };
    Kind kind = Character;
    std::uint32_t value = 0; // the upper-cased character, or the byte

    bool is(char c) const { return kind == Character && value == static_cast<std::uint32_t>(c); }
    bool operator==(const Symbol&) const = default;
};

// Characters upper-cased; each byte of a sequence that is not UTF-8 stands for itself.
std::vector<Symbol> Decode(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::vector<Symbol> symbols;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0) {
            symbols.push_back({Symbol::Character, static_cast<std::uint32_t>(u_toupper(c))});
            continue;
        }
        for (std::int32_t k = start; k < i; ++k)
            symbols.push_back({Symbol::StrayByte, bytes[k]});
    }
    return symbols;
}

// The pattern as FindFirstFile rewrites it; empty when it can match nothing.
std::vector<Symbol> Rewrite(std::string_view pattern)
{
    if (pattern.find('/') != std::string_view::npos || pattern.find('\\') != std::string_view::npos)
        return {};
    const bool endedInDot = pattern.ends_with('.');
    while (pattern.ends_with('.') || pattern.ends_with(' '))
        pattern.remove_suffix(1);
    if (pattern == "*.*")
        return {{Symbol::Star}};

    std::vector<Symbol> symbols = Decode(pattern);
    std::vector<Symbol> ops;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        auto nextIs = [&](char c) { return i + 1 < symbols.size() && symbols[i + 1].is(c); };
        if (symbols[i].is('*'))
            ops.push_back({nextIs('.') ? Symbol::DosStar : Symbol::Star});
        else if (symbols[i].is('?'))
            ops.push_back({Symbol::DosQm});
        else if (symbols[i].is('.') && (nextIs('*') || nextIs('?')))
            ops.push_back({Symbol::DosDot});
        else
            ops.push_back(symbols[i]);
    }
    if (endedInDot && !ops.empty() && ops.back().kind == Symbol::Star)
        ops.back().kind = Symbol::DosStar;
    return ops;
}

class Matcher
{
public:
    Matcher(std::vector<Symbol> ops, std::vector<Symbol> name)
        : ops_(std::move(ops))
        , name_(std::move(name))
        , memo_((ops_.size() + 1) * (name_.size() + 1), Unknown)
    {
        lastDot_ = name_.size();
        for (std::size_t i = 0; i < name_.size(); ++i) {
            if (name_[i].is('.'))
                lastDot_ = i;
        }
    }

    // Whether ops_[p..] matches name_[i..] exactly.
    bool match(std::size_t p, std::size_t i)
    {
        auto& memo = memo_[p * (name_.size() + 1) + i];
        if (memo == Unknown)
            memo = compute(p, i) ? Yes : No;
        return memo == Yes;
    }

private:
    enum Answer : std::uint8_t { Unknown, Yes, No };

    bool compute(std::size_t p, std::size_t i)
    {
        const bool atEnd = i == name_.size();
        if (p == ops_.size())
            return atEnd;
        const Symbol& op = ops_[p];
        switch (op.kind) {
        case Symbol::Star: // any run: stop here, or take one more character
            return match(p + 1, i) || (!atEnd && match(p, i + 1));
        case Symbol::DosStar: // any run that never takes the name's last dot
            return match(p + 1, i) || (!atEnd && i != lastDot_ && match(p, i + 1));
        case Symbol::DosQm: // one character but a dot; nothing at a dot or at the end
            if (atEnd || name_[i].is('.'))
                return match(p + 1, i);
            return match(p + 1, i + 1);
        case Symbol::DosDot: // a dot; nothing at the end
            if (atEnd)
                return match(p + 1, i);
            return name_[i].is('.') && match(p + 1, i + 1);
        case Symbol::Character:
        case Symbol::StrayByte:
            return !atEnd && name_[i] == op && match(p + 1, i + 1);
        }
        return false;
    }

    std::vector<Symbol> ops_;
    std::vector<Symbol> name_;
    std::vector<Answer> memo_;
    std::size_t lastDot_ = 0;
};

} // namespace

bool ReferenceMatches(std::string_view pattern, std::string_view name)
{
    std::vector<Symbol> ops = Rewrite(pattern);
    if (ops.empty())
        return false;
    return Matcher(std::move(ops), Decode(name)).match(0, 0);
}

} // namespace fuzz
