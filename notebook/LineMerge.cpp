// The three-way line merge: two line diffs against the base give each side's
// changed runs of lines; runs of both sides that share base lines conflict.
#include "notebook/LineMerge.h"
#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {
using Lines = std::vector<std::string_view>;

// Each line keeps its own line break, so a line that only gained or lost its
// break counts as changed and a merge gives back every byte.
Lines Split(const std::string& text, std::vector<size_t>* starts = nullptr)
{
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (starts)
            starts->push_back(start);
        lines.emplace_back(text.data() + start, end - start);
        start = end;
    }
    if (starts)
        starts->push_back(text.size());
    return lines;
}

// Every distinct line gets a number, so that the diffs compare numbers.
class LineNumbers {
public:
    std::vector<int> Of(const Lines& lines)
    {
        std::vector<int> ids;
        ids.reserve(lines.size());
        for (std::string_view line : lines)
            ids.push_back(numbers.emplace(line, static_cast<int>(numbers.size())).first->second);
        return ids;
    }

private:
    std::unordered_map<std::string_view, int> numbers;
};

// Past this many differences in a part without lines unique to both sides the
// part counts as replaced whole: the greedy diff's cost grows with their square.
constexpr int MaxGreedyDifferences = 256;

class Differ {
public:
    Differ(const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& matchOfA)
        : a(a), b(b), matchOfA(matchOfA)
    {
        matchOfA.assign(a.size(), -1);
    }

    void Run() { Part(0, a.size(), 0, b.size()); }

private:
    // A part of both: the equal lines at its ends match at once; in between,
    // lines that occur once on each side anchor the rest (the longest run of
    // them in order), and the parts between anchors are diffed the same way.
    void Part(size_t aLo, size_t aHi, size_t bLo, size_t bHi)
    {
        while (aLo < aHi && bLo < bHi && a[aLo] == b[bLo])
            matchOfA[aLo++] = static_cast<int>(bLo++);
        while (aLo < aHi && bLo < bHi && a[aHi - 1] == b[bHi - 1])
            matchOfA[--aHi] = static_cast<int>(--bHi);
        if (aLo == aHi || bLo == bHi)
            return;
        std::vector<std::pair<size_t, size_t>> anchors = UniqueAnchors(aLo, aHi, bLo, bHi);
        if (anchors.empty()) {
            Greedy(aLo, aHi, bLo, bHi);
            return;
        }
        size_t nextA = aLo, nextB = bLo;
        for (const auto& anchor : anchors) {
            Part(nextA, anchor.first, nextB, anchor.second);
            matchOfA[anchor.first] = static_cast<int>(anchor.second);
            nextA = anchor.first + 1;
            nextB = anchor.second + 1;
        }
        Part(nextA, aHi, nextB, bHi);
    }

    std::vector<std::pair<size_t, size_t>> UniqueAnchors(size_t aLo, size_t aHi, size_t bLo, size_t bHi)
    {
        struct Seen {
            int inA = 0, inB = 0;
            size_t atA = 0, atB = 0;
        };
        std::unordered_map<int, Seen> seen;
        for (size_t i = aLo; i < aHi; ++i) {
            Seen& s = seen[a[i]];
            ++s.inA;
            s.atA = i;
        }
        for (size_t j = bLo; j < bHi; ++j) {
            auto found = seen.find(b[j]);
            if (found != seen.end()) {
                ++found->second.inB;
                found->second.atB = j;
            }
        }
        std::vector<std::pair<size_t, size_t>> unique;
        for (size_t i = aLo; i < aHi; ++i) {
            const Seen& s = seen[a[i]];
            if (s.inA == 1 && s.inB == 1)
                unique.emplace_back(i, s.atB);
        }
        return LongestIncreasing(unique);
    }

    // The longest run of pairs (in order of a) whose b positions increase too.
    static std::vector<std::pair<size_t, size_t>> LongestIncreasing(const std::vector<std::pair<size_t, size_t>>& pairs)
    {
        std::vector<size_t> tails;              // index into pairs of the smallest tail of each length
        std::vector<size_t> before(pairs.size());
        for (size_t k = 0; k < pairs.size(); ++k) {
            auto at = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                                       [&](size_t index, size_t value) { return pairs[index].second < value; });
            before[k] = at == tails.begin() ? SIZE_MAX : *(at - 1);
            if (at == tails.end())
                tails.push_back(k);
            else
                *at = k;
        }
        std::vector<std::pair<size_t, size_t>> run;
        for (size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = before[k])
            run.push_back(pairs[k]);
        std::reverse(run.begin(), run.end());
        return run;
    }

    // The O(ND) greedy diff, kept to few differences.
    void Greedy(size_t aLo, size_t aHi, size_t bLo, size_t bHi)
    {
        const int n = static_cast<int>(aHi - aLo), m = static_cast<int>(bHi - bLo);
        const int maxD = std::min(n + m, MaxGreedyDifferences);
        const int offset = maxD + 1;
        std::vector<int> v(2 * offset + 1, 0);
        std::vector<std::vector<int>> trace;
        for (int d = 0; d <= maxD; ++d) {
            trace.push_back(v);
            for (int k = -d; k <= d; k += 2) {
                int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                       : v[offset + k - 1] + 1;
                int y = x - k;
                while (x < n && y < m && a[aLo + x] == b[bLo + y])
                    ++x, ++y;
                v[offset + k] = x;
                if (x >= n && y >= m) {
                    Backtrack(trace, d, k, aLo, bLo, n, m, offset);
                    return;
                }
            }
        }
        // Too different: nothing matches here.
    }

    void Backtrack(const std::vector<std::vector<int>>& trace, int d, int k, size_t aLo, size_t bLo, int n, int m,
                   int offset)
    {
        int x = n, y = m;
        for (; d > 0; --d) {
            const std::vector<int>& v = trace[d];
            int prevK = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? k + 1 : k - 1;
            int prevX = v[offset + prevK];
            int prevY = prevX - prevK;
            while (x > prevX && y > prevY) {
                --x, --y;
                matchOfA[aLo + x] = static_cast<int>(bLo + y);
            }
            x = prevX;
            y = prevY;
            k = prevK;
        }
        while (x > 0 && y > 0) {
            --x, --y;
            matchOfA[aLo + x] = static_cast<int>(bLo + y);
        }
    }

    const std::vector<int>& a;
    const std::vector<int>& b;
    std::vector<int>& matchOfA;
};

std::string_view Join(const Lines& lines, size_t from, size_t to)
{
    if (from >= to)
        return std::string_view();
    const char* start = lines[from].data();
    const char* end = lines[to - 1].data() + lines[to - 1].size();
    return std::string_view(start, end - start);
}

bool SameLines(const std::vector<int>& x, size_t xFrom, size_t xTo, const std::vector<int>& y, size_t yFrom,
               size_t yTo)
{
    return xTo - xFrom == yTo - yFrom && std::equal(x.begin() + xFrom, x.begin() + xTo, y.begin() + yFrom);
}

// A run of base lines that one side replaced, [baseFrom, baseTo), with its
// own lines [sideFrom, sideTo); an empty base run is an insertion.
struct Hunk {
    size_t baseFrom, baseTo, sideFrom, sideTo;
    bool ours;
};

void AddHunks(const std::vector<int>& matchOfBase, size_t sideCount, bool ours, std::vector<Hunk>& hunks)
{
    const size_t baseCount = matchOfBase.size();
    size_t i = 0, j = 0;
    while (i < baseCount || j < sideCount) {
        if (i < baseCount && matchOfBase[i] == static_cast<int>(j)) {
            ++i, ++j;
            continue;
        }
        size_t baseTo = i;
        while (baseTo < baseCount && matchOfBase[baseTo] < 0)
            ++baseTo;
        size_t sideTo = baseTo < baseCount ? static_cast<size_t>(matchOfBase[baseTo]) : sideCount;
        hunks.push_back({i, baseTo, j, sideTo, ours});
        i = baseTo, j = sideTo;
    }
}

class Merger {
public:
    Merger(const std::string& base, const std::string& ours, const std::string& theirs, const std::string& oursLabel,
           const std::string& theirsLabel, MergeResult& result)
        : oursText(ours), theirsText(theirs), oursLabel(oursLabel), theirsLabel(theirsLabel), result(result)
    {
        baseLines = Split(base);
        oursLines = Split(ours, &result.oursLineStart);
        theirsLines = Split(theirs);
        LineNumbers numbers;
        baseIds = numbers.Of(baseLines);
        oursIds = numbers.Of(oursLines);
        theirsIds = numbers.Of(theirsLines);
        std::vector<int> oursOf, theirsOf;   // for each base line, its line in ours and theirs, or -1
        Differ(baseIds, oursIds, oursOf).Run();
        Differ(baseIds, theirsIds, theirsOf).Run();
        AddHunks(oursOf, oursLines.size(), true, hunks);
        AddHunks(theirsOf, theirsLines.size(), false, hunks);
        std::stable_sort(hunks.begin(), hunks.end(), [](const Hunk& a, const Hunk& b) {
            return a.baseFrom != b.baseFrom ? a.baseFrom < b.baseFrom : a.baseTo < b.baseTo;
        });
        result.oursLineAt.assign(oursLines.size() + 1, 0);
        result.oursLineKept.assign(oursLines.size(), false);
    }

    // Hunks of the two sides that share base lines, or insert at one place,
    // form a group; changes that only touch stay apart, and both apply.
    void Run()
    {
        result.text.reserve(std::max(oursText.size(), theirsText.size()));
        size_t i = 0, j = 0, k = 0;   // where base, ours and theirs stand
        for (size_t h = 0; h < hunks.size();) {
            size_t groupFrom = hunks[h].baseFrom, groupTo = hunks[h].baseTo;
            bool insertionAtEnd = groupFrom == groupTo;
            bool hasOurs = false, hasTheirs = false;
            long oursGrowth = 0, theirsGrowth = 0;
            size_t next = h;
            for (; next < hunks.size(); ++next) {
                const Hunk& hunk = hunks[next];
                const bool empty = hunk.baseFrom == hunk.baseTo;
                if (next > h && !(hunk.baseFrom < groupTo || (empty && insertionAtEnd && hunk.baseFrom == groupTo)))
                    break;
                if (hunk.baseTo > groupTo) {
                    groupTo = hunk.baseTo;
                    insertionAtEnd = false;
                } else if (empty && hunk.baseFrom == groupTo) {
                    insertionAtEnd = true;
                }
                long growth = static_cast<long>(hunk.sideTo - hunk.sideFrom) - static_cast<long>(hunk.baseTo - hunk.baseFrom);
                (hunk.ours ? hasOurs : hasTheirs) = true;
                (hunk.ours ? oursGrowth : theirsGrowth) += growth;
            }
            // The lines both kept, before the group.
            const size_t stable = groupFrom - i;
            TakeOurs(j, j + stable);
            i += stable, j += stable, k += stable;
            const size_t span = groupTo - groupFrom;
            const size_t oursTo = j + span + oursGrowth, theirsTo = k + span + theirsGrowth;
            Changed(hasOurs, hasTheirs, j, oursTo, k, theirsTo);
            i = groupTo, j = oursTo, k = theirsTo;
            h = next;
        }
        TakeOurs(j, oursLines.size());
        result.oursLineAt[oursLines.size()] = result.text.size();
    }

private:
    void TakeOurs(size_t from, size_t to)
    {
        for (size_t line = from; line < to; ++line) {
            result.oursLineAt[line] = result.text.size();
            result.oursLineKept[line] = true;
            result.text.append(oursLines[line].data(), oursLines[line].size());
        }
    }

    void Take(std::string_view part) { result.text.append(part.data(), part.size()); }

    // Marks stand on lines of their own.
    void EndLine()
    {
        if (!result.text.empty() && result.text.back() != '\n')
            result.text += "\r\n";
    }

    void Changed(bool hasOurs, bool hasTheirs, size_t oursFrom, size_t oursTo, size_t theirsFrom, size_t theirsTo)
    {
        if (!hasTheirs || SameLines(oursIds, oursFrom, oursTo, theirsIds, theirsFrom, theirsTo)) {
            TakeOurs(oursFrom, oursTo);
            return;
        }
        if (!hasOurs) {
            for (size_t line = oursFrom; line < oursTo; ++line)
                result.oursLineAt[line] = result.text.size();
            Take(Join(theirsLines, theirsFrom, theirsTo));
            return;
        }
        ++result.conflicts;
        EndLine();
        result.text += "<<<<<<< " + oursLabel + "\r\n";
        TakeOurs(oursFrom, oursTo);
        EndLine();
        result.text += "=======\r\n";
        Take(Join(theirsLines, theirsFrom, theirsTo));
        EndLine();
        result.text += ">>>>>>> " + theirsLabel + "\r\n";
    }

    const std::string& oursText;
    const std::string& theirsText;
    const std::string& oursLabel;
    const std::string& theirsLabel;
    MergeResult& result;
    Lines baseLines, oursLines, theirsLines;
    std::vector<int> baseIds, oursIds, theirsIds;
    std::vector<Hunk> hunks;
};
}

size_t MergeResult::MapOursOffset(size_t offset) const
{
    if (oursLineStart.size() < 2)
        return std::min(offset, text.size());
    auto after = std::upper_bound(oursLineStart.begin(), oursLineStart.end(), offset);
    size_t line = static_cast<size_t>(after - oursLineStart.begin()) - 1;
    if (line + 1 >= oursLineStart.size())
        return oursLineAt.back();
    // Within its line where the line stayed; at the start of what replaced it.
    return oursLineKept[line] ? oursLineAt[line] + (offset - oursLineStart[line]) : oursLineAt[line];
}

MergeResult MergeLines(const std::string& base, const std::string& ours, const std::string& theirs,
                       const std::string& oursLabel, const std::string& theirsLabel)
{
    MergeResult result;
    Merger(base, ours, theirs, oursLabel, theirsLabel, result).Run();
    return result;
}

MergeResult MergeWithoutBase(const std::string& ours, const std::string& theirs, const std::string& oursLabel,
                             const std::string& theirsLabel)
{
    // The common lines, in order, as the base.
    Lines oursLines = Split(ours), theirsLines = Split(theirs);
    LineNumbers numbers;
    std::vector<int> oursIds = numbers.Of(oursLines), theirsIds = numbers.Of(theirsLines);
    std::vector<int> theirsOf;
    Differ(oursIds, theirsIds, theirsOf).Run();
    std::string common;
    for (size_t line = 0; line < oursLines.size(); ++line)
        if (theirsOf[line] >= 0)
            common.append(oursLines[line].data(), oursLines[line].size());
    return MergeLines(common, ours, theirs, oursLabel, theirsLabel);
}
