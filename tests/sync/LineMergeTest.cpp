// The three-way line merge on its own: which side's lines win, what is kept
// between marks, and where the caret goes.
#include "notebook/LineMerge.h"
#include <gtest/gtest.h>

namespace {
// Feeds small texts to MergeLines and MergeWithoutBase and compares the merged text, the number of
// conflicts and the mapped caret offsets, without the program or any file. The mark lines contain
// the labels "HERE" and "Main.txt", which the tests pass as arguments, so labels and constants
// have to change together.
const char Mine[] = "<<<<<<< HERE\r\n";
const char Between[] = "=======\r\n";
const char Theirs[] = ">>>>>>> Main.txt\r\n";

// Joins the parts as they stand, so each part that is not empty must bring its own line break. An
// empty side puts two mark lines directly after each other.
std::string Marked(const std::string& ours, const std::string& theirs)
{
    return Mine + ours + Between + theirs + Theirs;
}
}

TEST(LineMergeTest, EachSidesChangesAreKeptAndOnlyOverlapsAreMarked)
{
    // The field conflicts counts the marked places, not the lines in them.
    struct Case {
        const char* what;
        std::string base, ours, theirs, merged;
        int conflicts;
    } cases[] = {
        {"ours only", "a\r\nb\r\n", "a\r\nB\r\n", "a\r\nb\r\n", "a\r\nB\r\n", 0},
        {"theirs only", "a\r\nb\r\n", "a\r\nb\r\n", "A\r\nb\r\n", "A\r\nb\r\n", 0},
        {"both, apart", "a\r\nb\r\nc\r\nd\r\n", "A\r\nb\r\nc\r\nd\r\n", "a\r\nb\r\nc\r\nD\r\n", "A\r\nb\r\nc\r\nD\r\n",
         0},
        {"both the same", "a\r\nb\r\n", "a\r\nx\r\n", "a\r\nx\r\n", "a\r\nx\r\n", 0},
        {"a line deleted there, another changed here", "a\r\nb\r\nc\r\n", "a\r\nb\r\nC\r\n", "b\r\nc\r\n",
         "b\r\nC\r\n", 0},
        {"both changed one line", "a\r\nb\r\nc\r\n", "a\r\nmine\r\nc\r\n", "a\r\ntheirs\r\nc\r\n",
         "a\r\n" + Marked("mine\r\n", "theirs\r\n") + "c\r\n", 1},
        {"both added at the end", "a\r\n", "a\r\nmine\r\n", "a\r\ntheirs\r\n", "a\r\n" + Marked("mine\r\n", "theirs\r\n"),
         1},
        // The marks stand on lines of their own, and every byte of both stays.
        {"the last line without a break", "a\r\nb", "a\r\nb mine", "a\r\nb theirs",
         "a\r\n" + Marked("b mine\r\n", "b theirs\r\n"), 1},
        {"one side changed only the line break", "a\r\nb", "a\r\nb\r\n", "A\r\nb", "A\r\nb\r\n", 0},
        {"changed here, emptied there", "a\r\nb\r\n", "a\r\nB\r\n", "", Marked("a\r\nB\r\n", ""), 1},
        {"both from nothing", "", "mine", "theirs", Marked("mine\r\n", "theirs\r\n"), 1},
        {"lines of a single line break", "a\n\nb\n", "a\n\nb\nc\n", "z\na\n\nb\n", "z\na\n\nb\nc\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A side's change wins where the other side still has the base's lines. When "a, B" meets
        // an emptied text, the deletion covers both lines, so the unchanged "a" goes between the
        // marks as well. A line's break counts as part of it: "b" with a break added is a change
        // of its own, and merges with "A" from the other side.
        MergeResult result = MergeLines(c.base, c.ours, c.theirs, "HERE", "Main.txt");
        EXPECT_EQ(c.merged, result.text);
        EXPECT_EQ(c.conflicts, result.conflicts);
    }
}

TEST(LineMergeTest, ACaretStaysOnItsLineThroughTheMerge)
{
    const std::string base = "one\r\ntwo\r\nthree\r\n";
    const std::string ours = "one\r\ntwo!\r\nthree\r\n";
    const std::string theirs = "zero\r\none\r\ntwo\r\nTHREE\r\n";
    MergeResult result = MergeLines(base, ours, theirs, "HERE", "Main.txt");
    // The offsets below are worked out on exactly this text, so there is no point in going on with
    // another.
    ASSERT_EQ("zero\r\none\r\ntwo!\r\nTHREE\r\n", result.text);
    // "zero" and its break put 6 bytes in front, so 0 becomes 6, and 9, just after "two!", becomes
    // 15. Offset 13 lies inside "three", which the other side replaced; it goes to 17, where
    // "THREE" starts, and not to 19.
    struct Case {
        size_t inOurs;
        size_t inMerged;
    } cases[] = {
        {0, 6},                      // the start of a line both kept
        {9, 15},                     // after "two!", on a line changed here
        {ours.size(), result.text.size()},
        {ours.find("three") + 2, result.text.find("THREE")},   // a line replaced there: its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inOurs);
        EXPECT_EQ(c.inMerged, result.MapOursOffset(c.inOurs));
    }
}

TEST(LineMergeTest, TwoTextsWithoutABaseKeepTheLinesOfBoth)
{
    struct Case {
        const char* what;
        std::string ours, theirs, merged;
        int conflicts;
    } cases[] = {
        {"lines added on each side", "a\r\nb\r\nc\r\n", "a\r\nx\r\nb\r\nc\r\ny\r\n", "a\r\nx\r\nb\r\nc\r\ny\r\n", 0},
        {"a line only here stays", "a\r\nmine\r\nb\r\n", "a\r\nb\r\n", "a\r\nmine\r\nb\r\n", 0},
        {"different lines in one place", "x\r\nA line", "x\r\nB line", "x\r\n" + Marked("A line\r\n", "B line\r\n"),
         1},
        {"the same text", "same\r\n", "same\r\n", "same\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no base, a line that only one text has cannot be told from a deletion, so it is
        // kept: "mine" stays although the other text lacks it. Only different lines at the same
        // place are a conflict.
        MergeResult result = MergeWithoutBase(c.ours, c.theirs, "HERE", "Main.txt");
        EXPECT_EQ(c.merged, result.text);
        EXPECT_EQ(c.conflicts, result.conflicts);
    }
}

TEST(LineMergeTest, ManyRepeatedLinesStillMergeEveryByte)
{
    // No line is unique: the greedy diff runs, and past its bound the part
    // counts as replaced, which is a conflict, never a loss.
    std::string base, ours, theirs;
    // Even lines are "=" and odd ones "-", 1000 of each, so no line can serve as a fixed point for
    // matching.
    for (int i = 0; i < 2000; ++i)
        base += i % 2 ? "-\r\n" : "=\r\n";
    // The two additions stand at opposite ends with 2000 common lines between them, so they must
    // not meet in a conflict.
    ours = "mine\r\n" + base;
    theirs = base + "theirs\r\n";
    MergeResult result = MergeLines(base, ours, theirs, "HERE", "Main.txt");
    EXPECT_EQ("mine\r\n" + base + "theirs\r\n", result.text);
    EXPECT_EQ(0, result.conflicts);

    std::string scrambled;
    // Here "=" comes only at every third line, so the order differs from the base throughout.
    for (int i = 0; i < 2000; ++i)
        scrambled += i % 3 ? "-\r\n" : "=\r\n";
    result = MergeLines(base, scrambled, theirs, "HERE", "Main.txt");
    // Our text must be found in one unbroken piece. The number of conflicts is left unchecked,
    // because this part is about keeping the bytes of both sides.
    EXPECT_NE(std::string::npos, result.text.find(scrambled));
    EXPECT_NE(std::string::npos, result.text.find("theirs\r\n"));
}
