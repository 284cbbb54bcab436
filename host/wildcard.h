// SPDX-License-Identifier: GPL-3.0-or-later
// File-name wildcards with the Windows rules (long names): the pattern is rewritten
// the way FindFirstFile does it, then matched against the whole name without regard
// to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A name in brief: the folded characters it holds (one bit each, by their low six
// bits) and its last folded character. A pattern needs every literal character it
// has and ends with its last one, so a sketch rules most patterns out before the
// name is folded and matched.
struct NameSketch
{
    std::uint64_t characters = 0;
    char32_t last = 0; // 0 for an empty name

    static std::uint64_t bit(char32_t c) { return std::uint64_t{1} << (c & 63U); }
};

// The sketch of `name` read from its bytes when they are all ASCII; false when they
// are not (fold the name then, and take FoldedName::sketch()).
bool SketchAsciiName(std::string_view name, NameSketch& sketch);

// A file name decoded once into upper-cased characters, so that many patterns can
// be tried against it without decoding it again (host/case_folding.h says how).
class FoldedName
{
public:
    FoldedName() = default;
    explicit FoldedName(std::string_view name) { assign(name); }
    void assign(std::string_view name);

    const char32_t* data() const { return chars_.data(); }
    std::size_t size() const { return chars_.size(); }
    // Index of the last '.', or size() when there is none.
    std::size_t lastDot() const { return lastDot_; }
    NameSketch sketch() const;

private:
    std::vector<char32_t> chars_;
    std::size_t lastDot_ = 0;
};

class WildcardPattern
{
public:
    explicit WildcardPattern(std::string_view pattern);

    bool matches(const FoldedName& name) const;
    bool matches(std::string_view name) const { return matches(FoldedName(name)); }
    // The character every matching name ends with; 0 when names may end with any.
    char32_t lastLiteral() const { return lastLiteral_; }
    // False when no name of this sketch can match; true says nothing either way.
    bool mayMatch(const NameSketch& name) const
    {
        return (literalCharacters_ & ~name.characters) == 0
            && (lastLiteral_ == 0 || lastLiteral_ == name.last);
    }

    const std::string& text() const { return text_; }

private:
    enum class Shape { Nothing, Literal, StarSuffix, DosStarSuffix, General };

    bool matchGeneral(const FoldedName& name) const;
    void describeOps(); // the literal runs, the required run and the shape of ops_

    std::string text_;
    std::vector<char32_t> ops_;
    Shape shape_ = Shape::Nothing;
    // Literal runs that every match must begin and end with: a cheap early reject.
    std::size_t literalPrefix_ = 0;
    std::size_t literalSuffix_ = 0;
    bool unbounded_ = false; // has a star: names longer than ops_ can match
    // The longest run of literal characters: a name without it cannot match.
    std::vector<char32_t> required_;
    // Every literal character as a sketch bit, and the last operation when it is a
    // literal (0 when it is not): what mayMatch() tests.
    std::uint64_t literalCharacters_ = 0;
    char32_t lastLiteral_ = 0;
};

// A name about to be tried against several patterns: sketched once, and folded only
// when a pattern's quick test lets it through.
class ScreenedName
{
public:
    // `name` must outlive the tests.
    void assign(std::string_view name)
    {
        name_ = name;
        folded_ = !SketchAsciiName(name, sketch_);
        if (folded_) {
            foldedName_.assign(name);
            sketch_ = foldedName_.sketch();
        }
    }
    const NameSketch& sketch() const { return sketch_; }
    bool matchedBy(const WildcardPattern& pattern)
    {
        if (!pattern.mayMatch(sketch_))
            return false;
        if (!folded_) {
            foldedName_.assign(name_);
            folded_ = true;
        }
        return pattern.matches(foldedName_);
    }

private:
    std::string_view name_;
    NameSketch sketch_;
    FoldedName foldedName_;
    bool folded_ = false;
};

} // namespace host
