// The three-way merge of a page's texts by lines: the text both sides started
// from, the one shown here and the one the file holds now.
#pragma once
#include <string>
#include <vector>

// Lines that both sides changed differently are kept both, in this form:
//   <<<<<<< <ours label>      the lines shown here
//   =======
//   >>>>>>> <theirs label>    after the lines of the file
struct MergeResult {
    std::string text;
    int conflicts = 0;        // places kept between marks
    // Where each line of ours starts in text; one entry past the last line
    // gives the end. A line that the other side replaced maps to the start
    // of what replaced it.
    std::vector<size_t> oursLineAt;
    std::vector<bool> oursLineKept;      // the line stands in text as it was
    std::vector<size_t> oursLineStart;   // where each line of ours starts in ours; then its end

    // A position in ours (a caret, a selection end) as it stands in text.
    size_t MapOursOffset(size_t offset) const;
};

MergeResult MergeLines(const std::string& base, const std::string& ours, const std::string& theirs,
                       const std::string& oursLabel, const std::string& theirsLabel);

// Two texts without a common one (a sync engine's conflict copy beside its
// page): what both hold counts as the base, so each side's lines stay and
// only different lines in the same place are kept between marks.
MergeResult MergeWithoutBase(const std::string& ours, const std::string& theirs, const std::string& oursLabel,
                             const std::string& theirsLabel);
