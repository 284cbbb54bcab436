// SPDX-License-Identifier: GPL-3.0-or-later
// The summary beside the status line, kept as what it says rather than as text: what
// the last search or delete pass counted, and how many rows are ticked. It is shown in
// the current table, so a language switch shows the same summary in the new language.
#pragma once

#include <cstdint>
#include <string>

namespace host {
class Host;
}

namespace app {

class ResultList;
class WindowView;

class SummaryLine
{
public:
    // `results` is the list whose ticked rows join the summary.
    SummaryLine(host::Host& host, WindowView& view, const ResultList& results);

    // What a search has found so far, and once it ended or was stopped.
    void searching(std::uint64_t files, std::uint64_t bytes);
    void searched(std::uint64_t files, std::uint64_t bytes, double seconds, bool stopped);
    // How far a delete pass has got, and what it did.
    void deleting(std::uint64_t done, std::uint64_t total);
    void deleted(std::uint64_t removed, std::uint64_t resisted, std::uint64_t freed);
    // What a pass that moved its files into the trash did.
    void trashed(std::uint64_t moved, std::uint64_t resisted);
    // What the Clear System batch removed, what its dry run would remove, and that it
    // found no Windows folders to clear.
    void cleared(std::uint64_t files, std::uint64_t bytes);
    void previewed(std::uint64_t files, std::uint64_t bytes);
    void nothingToClear();

    // Shows the summary in the current table, with the ticked rows as they are now.
    void show();
    // The text show() shows.
    std::string text() const;

private:
    enum class Kind {
        Nothing,
        Searching,
        Searched,
        Stopped,
        Deleting,
        Deleted,
        Trashed,
        Cleared,
        Previewed,
        NothingToClear
    };
    void set(Kind kind, std::uint64_t first, std::uint64_t second, std::uint64_t third, double seconds = 0);
    std::string countsText() const;

    host::Host& host_;
    WindowView& view_;
    const ResultList& results_;
    Kind kind_ = Kind::Nothing;
    // The counts of kind_'s text, in its order; seconds for a search.
    std::uint64_t first_ = 0;
    std::uint64_t second_ = 0;
    std::uint64_t third_ = 0;
    double seconds_ = 0;
};

} // namespace app
