// SPDX-License-Identifier: GPL-3.0-or-later
// Windows wildcard rewriting and matching ([MS-FSA] 2.1.4.4), long names only.
#include "host/wildcard.h"

#include <algorithm>
#include <cstdint>

#include "host/case_folding.h"

namespace host {
namespace {

// Operators live above the Unicode range; invalid bytes just above them.
// "?" is always rewritten to DOS_QM, so a plain one-character operator never occurs.
constexpr char32_t kStar = 0x110001;
constexpr char32_t kDosStar = 0x110003;
constexpr char32_t kDosQm = 0x110004;
constexpr char32_t kDosDot = 0x110005;
static_assert(kDosDot < os::kInvalidByteBase, "operators and undecodable bytes never meet");

bool IsOperator(char32_t c)
{
    return c >= kStar && c <= kDosDot;
}

} // namespace

void FoldedName::assign(std::string_view name)
{
    chars_.clear();
    os::AppendFolded(name, chars_);
    lastDot_ = chars_.size();
    for (std::size_t i = chars_.size(); i-- > 0;) {
        if (chars_[i] == U'.') {
            lastDot_ = i;
            break;
        }
    }
}

NameSketch FoldedName::sketch() const
{
    NameSketch sketch;
    for (const char32_t c : chars_)
        sketch.characters |= NameSketch::bit(c);
    sketch.last = chars_.empty() ? 0 : chars_.back();
    return sketch;
}

bool SketchAsciiName(std::string_view name, NameSketch& sketch)
{
    std::uint64_t characters = 0;
    unsigned seen = 0;
    for (const char byte : name) {
        const auto b = static_cast<unsigned char>(byte);
        seen |= b;
        // Folded as DecodeFolded folds ASCII; no branch, as most names are ASCII.
        characters |= NameSketch::bit(b - (static_cast<unsigned>(b - 'a') < 26U ? 'a' - 'A' : 0U));
    }
    if (seen >= 0x80)
        return false;
    const auto last = name.empty() ? 0U : static_cast<unsigned char>(name.back());
    sketch = {characters, last - (last - 'a' < 26U ? 'a' - 'A' : 0U)};
    return true;
}

namespace {

bool IsStar(char32_t op)
{
    return op == kStar || op == kDosStar;
}

// Folds each run of adjacent stars of the rewritten mask into one, which matches the same
// names: two stars in a row take any run of characters that one of them could take alone (a
// STAR anything, a DOS_STAR anything but the name's last dot), so the run is a STAR when it
// holds one and a DOS_STAR otherwise. Without this a mask of many stars costs time in
// proportion to their number for every character of every name.
void FoldStarRuns(std::vector<char32_t>& ops)
{
    std::size_t kept = 0;
    for (const char32_t op : ops) {
        if (kept > 0 && IsStar(op) && IsStar(ops[kept - 1])) {
            if (op == kStar)
                ops[kept - 1] = kStar;
            continue;
        }
        ops[kept++] = op;
    }
    ops.resize(kept);
}

// The mask as FindFirstFile rewrites it: trailing dots and spaces dropped, "*.*" as
// "*", DOS_STAR, DOS_QM and DOS_DOT where the rules put them. Empty when the mask
// can match nothing.
std::vector<char32_t> RewriteMask(std::string_view pattern)
{
    const bool endedInDot = !pattern.empty() && pattern.back() == '.';
    while (!pattern.empty() && (pattern.back() == '.' || pattern.back() == ' '))
        pattern.remove_suffix(1);
    if (pattern.empty())
        return {};

    std::vector<char32_t> raw;
    os::AppendFolded(pattern, raw);
    // A mask never reaches into another directory. Separators are looked for among the
    // characters: the second byte of a double-byte character may be the byte of a "\".
    if (std::find_if(raw.begin(), raw.end(), [](char32_t c) { return c == U'/' || c == U'\\'; }) != raw.end())
        return {};
    if (raw == std::vector<char32_t>{U'*', U'.', U'*'})
        return {kStar};
    std::vector<char32_t> ops;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char32_t next = i + 1 < raw.size() ? raw[i + 1] : 0;
        switch (raw[i]) {
        case U'*':
            ops.push_back(next == U'.' ? kDosStar : kStar);
            break;
        case U'?':
            ops.push_back(kDosQm);
            break;
        case U'.':
            ops.push_back(next == U'*' || next == U'?' ? kDosDot : U'.');
            break;
        default:
            ops.push_back(raw[i]);
        }
    }
    if (endedInDot && ops.back() == kStar)
        ops.back() = kDosStar;
    FoldStarRuns(ops);
    return ops;
}

} // namespace

WildcardPattern::WildcardPattern(std::string_view pattern)
    : text_(pattern)
    , ops_(RewriteMask(pattern))
{
    if (!ops_.empty())
        describeOps();
}

void WildcardPattern::describeOps()
{
    while (literalPrefix_ < ops_.size() && !IsOperator(ops_[literalPrefix_]))
        ++literalPrefix_;
    while (literalSuffix_ < ops_.size() && !IsOperator(ops_[ops_.size() - 1 - literalSuffix_]))
        ++literalSuffix_;
    unbounded_
        = std::any_of(ops_.begin(), ops_.end(), [](char32_t op) { return op == kStar || op == kDosStar; });
    for (const char32_t op : ops_) {
        if (!IsOperator(op))
            literalCharacters_ |= NameSketch::bit(op);
    }
    lastLiteral_ = IsOperator(ops_.back()) ? 0 : ops_.back();

    for (std::size_t i = 0; i < ops_.size();) {
        std::size_t j = i;
        while (j < ops_.size() && !IsOperator(ops_[j]))
            ++j;
        if (j - i > required_.size())
            required_.assign(
                ops_.begin() + static_cast<std::ptrdiff_t>(i), ops_.begin() + static_cast<std::ptrdiff_t>(j));
        i = j + 1;
    }

    if (literalPrefix_ == ops_.size())
        shape_ = Shape::Literal;
    else if (literalSuffix_ + 1 == ops_.size() && ops_[0] == kStar)
        shape_ = Shape::StarSuffix;
    else if (literalSuffix_ + 1 == ops_.size() && ops_[0] == kDosStar)
        shape_ = Shape::DosStarSuffix;
    else
        shape_ = Shape::General;
}

bool WildcardPattern::matches(const FoldedName& name) const
{
    const char32_t* chars = name.data();
    const std::size_t n = name.size();
    const std::size_t k = literalSuffix_;
    switch (shape_) {
    case Shape::Nothing:
        return false;
    case Shape::Literal:
        return n == ops_.size() && std::equal(ops_.begin(), ops_.end(), chars);
    case Shape::StarSuffix:
        // The last character first: most names fail there, without a call to compare.
        return n >= k && (k == 0 || chars[n - 1] == ops_.back())
            && std::equal(ops_.end() - static_cast<std::ptrdiff_t>(k), ops_.end(), chars + n - k);
    case Shape::DosStarSuffix:
        // The star may not swallow the name's last dot.
        return n >= k && (k == 0 || chars[n - 1] == ops_.back())
            && (name.lastDot() == n || name.lastDot() >= n - k)
            && std::equal(ops_.end() - static_cast<std::ptrdiff_t>(k), ops_.end(), chars + n - k);
    case Shape::General:
        break;
    }
    if (n < literalPrefix_ + literalSuffix_ || (!unbounded_ && n > ops_.size()))
        return false;
    if (!std::equal(ops_.begin(), ops_.begin() + static_cast<std::ptrdiff_t>(literalPrefix_), chars))
        return false;
    if (!std::equal(ops_.end() - static_cast<std::ptrdiff_t>(k), ops_.end(), chars + n - k))
        return false;
    // Adjacent literals consume adjacent equal characters, so the run must occur as it is.
    if (!required_.empty() && std::search(chars, chars + n, required_.begin(), required_.end()) == chars + n)
        return false;
    return matchGeneral(name);
}

namespace {

// State sets for patterns of up to 63 operators: one machine word, no allocation.
class SmallStates
{
public:
    explicit SmallStates(std::size_t) { }
    void clear() { bits_ = 0; }
    void set(std::size_t s) { bits_ |= std::uint64_t{1} << s; }
    bool test(std::size_t s) const { return (bits_ >> s) & 1U; }
    bool empty() const { return bits_ == 0; }

private:
    std::uint64_t bits_ = 0;
};

class LargeStates
{
public:
    explicit LargeStates(std::size_t size)
        : bits_(size, 0)
    {
    }
    void clear() { std::fill(bits_.begin(), bits_.end(), 0); }
    void set(std::size_t s) { bits_[s] = 1; }
    bool test(std::size_t s) const { return bits_[s] != 0; }
    bool empty() const { return std::find(bits_.begin(), bits_.end(), 1) == bits_.end(); }

private:
    std::vector<char> bits_;
};

// Runs the expression as a set of states over the name, one character at a time.
template <typename States>
bool RunExpression(const std::vector<char32_t>& ops, const FoldedName& name)
{
    const char32_t* chars = name.data();
    const std::size_t n = name.size();
    const std::size_t m = ops.size();
    States current(m + 1);
    States next(m + 1);

    // Adds the states reachable at `pos` without consuming a character; every such
    // step moves forward, so one ascending pass reaches them all.
    auto close = [&](States& states, std::size_t pos) {
        const bool atEnd = pos == n;
        for (std::size_t s = 0; s < m; ++s) {
            if (!states.test(s))
                continue;
            const char32_t op = ops[s];
            if (op == kStar || op == kDosStar || (op == kDosQm && (atEnd || chars[pos] == U'.'))
                || (op == kDosDot && atEnd))
                states.set(s + 1);
        }
    };

    current.set(0);
    close(current, 0);
    for (std::size_t pos = 0; pos < n; ++pos) {
        next.clear();
        const char32_t c = chars[pos];
        for (std::size_t s = 0; s < m; ++s) {
            if (!current.test(s))
                continue;
            switch (const char32_t op = ops[s]) {
            case kStar:
                next.set(s);
                break;
            case kDosStar:
                if (pos != name.lastDot())
                    next.set(s);
                break;
            case kDosQm:
                if (c != U'.')
                    next.set(s + 1);
                break;
            case kDosDot:
                if (c == U'.')
                    next.set(s + 1);
                break;
            default:
                if (op == c)
                    next.set(s + 1);
            }
        }
        if (next.empty())
            return false;
        close(next, pos + 1);
        std::swap(current, next);
    }
    return current.test(m);
}

} // namespace

bool WildcardPattern::matchGeneral(const FoldedName& name) const
{
    return ops_.size() < 64 ? RunExpression<SmallStates>(ops_, name) : RunExpression<LargeStates>(ops_, name);
}

} // namespace host
