// SPDX-License-Identifier: GPL-3.0-or-later
// File-name wildcards with the Windows rules (long names): the pattern is rewritten
// the way FindFirstFile does it, then matched against the whole name without regard
// to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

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
};

} // namespace host
