// Finding a text in page texts, in-process: the matcher in several code pages
// and the walk over the pages.
#include "MarkedText.h"
#include "notebook/Search.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using find::Marked;
using find::None;
using find::Parse;

// A UTF-8 text in a code page.
std::string InCodePage(const char* utf8, UINT codePage)
{
    // Both conversions count the ending null, because the input length is given as -1: "cat" comes
    // back as 4 wide characters and then 4 bytes. The buffers bound the input at 255 UTF-16 units
    // and the null, which is ample for the short texts of the cases.
    wchar_t wide[256];
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, ARRAYSIZE(wide));
    char bytes[512];
    int size = WideCharToMultiByte(codePage, 0, wide, length, bytes, ARRAYSIZE(bytes), nullptr, nullptr);
    // The null is dropped again, so that the size is that of the text alone. If the first
    // conversion fails, length is 0, the second one fails too and the result is an empty string.
    return std::string(bytes, size > 0 ? size - 1 : 0);
}

// Folds the matcher's answer and its out parameter into one value, so that a case needs only one
// expected offset. The bool decides: on a failed search the result is None whatever the matcher
// left in start.
size_t Find(const TextMatcher& matcher, bool down, const std::string& text, size_t at)
{
    size_t start = None;
    bool found = down ? matcher.FindForward(text, at, start) : matcher.FindBackward(text, at, start);
    return found ? start : None;
}
}

TEST(SearchTest, MatchCaseWholeWordAndDirectionInOneByteText)
{
    // In row three the caret is at 7; "Cat" at 19 has the wrong case, so the match is at 28 to 31.
    // Searching up, a match may end right at the caret: "aa[aa]|" gives 2, not 0. The word test
    // looks past the caret: in "cat category cat|egory" the last "cat" ends at the caret but an
    // "e" follows, so the first word is found. In the row with "|x" only "cat_cat" is passed over,
    // since the search starts after the words before it.
    const find::SearchCase cases[] = {
        {"The |[cat] sat", "cat", false, false, true},
        {"The cat| sat on the [Cat] mat", "cat", false, false, true},
        {"The cat| sat on the Cat mat, [cat]egory", "cat", true, false, true},
        {"The cat| sat on the Cat mat, category [cat].", "cat", true, true, true},
        {"The cat| sat on the Catmat, category, [CAT]", "cat", false, true, true},
        {"cat_ 2cat cat9 |x cat_cat [cat]", "cat", false, true, true},
        {"|[cat]", "cat", true, true, true},
        {"dog| dog dog", "cat", false, false, true},
        {"The cat sat| on the Cat", "cat", true, true, true},
        {"a|[aa]a", "aa", true, false, true},
        {"[cat] Cat| cat", "cat", true, false, false},
        {"cat [Cat]| cat", "cat", false, false, false},
        {"[cat] category cat|egory", "cat", false, true, false},
        {"|cat", "cat", false, false, false},
        {"x[cat]|", "cat", false, false, false},
        {"aa[aa]|", "aa", false, false, false},
    };
    for (const find::SearchCase& c : cases) {
        SCOPED_TRACE(c.Describe());
        Marked text = Parse(c.marked);
        TextMatcher matcher(c.what, c.matchCase, c.wholeWord, 1252, MAKELCID(0x409, SORT_DEFAULT));
        EXPECT_EQ(text.start, Find(matcher, c.down, text.text, text.at));
        // Rows without '[' leave start and end at None, so there is no marked length to compare.
        if (text.start != None) {
            EXPECT_EQ(text.end - text.start, matcher.Length());
        }
    }
}

TEST(SearchTest, LetterCaseFollowsTheCodePage)
{
    // In code page 1251 capital and small letters are not one fixed distance apart: 0x20 for А and
    // а, 0x10 for Ё and ё, 1 for Ў and ў. The rows with Ё and Ў therefore fail if case is folded
    // by a constant. The last two rows keep accents significant: ignoring case must not make "e"
    // equal "é".
    struct Case {
        UINT codePage;
        LANGID language;
        const char* text;   // UTF-8, turned into the code page
        const char* what;
        bool matchCase;
        bool found;
    } cases[] = {
        {1251, 0x419, "Позвонить ПЕТРОВУ завтра", "петрову", false, true},
        {1251, 0x419, "Позвонить ПЕТРОВУ завтра", "петрову", true, false},
        {1251, 0x419, "ёлка и ЁЛКА", "ЁЛКА", true, true},
        {1251, 0x419, "Ёлка", "ёлка", false, true},
        {1251, 0x423, "Беларусь: ЎЗЫ", "ўзы", false, true},
        {1252, 0x409, "Ärger über Öl", "ärger", false, true},
        {1252, 0x409, "Ärger über Öl", "ÜBER", false, true},
        {1252, 0x409, "cafe", "café", false, false},
        {1252, 0x409, "résumé", "RESUME", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ": " << c.what << " in " << c.text
                                        << (c.matchCase ? ", match case" : ""));
        std::string text = InCodePage(c.text, c.codePage);
        std::string what = InCodePage(c.what, c.codePage);
        // A search text that did not survive the conversion would make the rest of the case
        // meaningless.
        ASSERT_FALSE(what.empty());
        TextMatcher matcher(what, c.matchCase, false, c.codePage, MAKELCID(c.language, SORT_DEFAULT));
        size_t start = Find(matcher, true, text, 0);
        EXPECT_EQ(c.found, start != None);
        // The second condition protects substr, which throws when the offset lies past the end, as
        // None does. The failed expectation above has then already reported the case.
        if (c.found && start != None) {
            std::string found = text.substr(start, what.size());
            // Rows found with match case off must differ from the search text in at least one
            // letter's case. A new row such as "cat" in "cat" with matchCase false would fail
            // here, although the matcher is right.
            EXPECT_EQ(c.matchCase, found == what) << "the same bytes only when the case must match";
        }
    }
}

TEST(SearchTest, NoMatchStartsOrEndsInsideADoubleByteCharacter)
{
    struct Case {
        UINT codePage;
        const char* what;
        // Some literals are split, as in "\x83\x41" "A", because a hex escape takes in every hex
        // digit that follows it: unsplit, the A would become part of the number.
        const char* text;   // bytes of the code page
        bool down;
        // A byte offset, not a character count: the "A" after one katakana is expected at 2.
        size_t expected;
    } cases[] = {
        // Shift-JIS: 83 41 and 83 42 are two katakana; 41 alone is "A".
        {932, "A", "\x83\x41\x83\x42", true, None},
        {932, "A", "\x83\x41\x83\x42", false, None},
        {932, "\x41\x83", "\x83\x41\x83\x42", true, None},
        {932, "\x42", "\x83\x41\x83\x42", true, None},
        {932, "A", "\x83\x41" "A", true, 2},
        {932, "A", "A\x83\x41", false, 0},
        {932, "\x83\x42", "\x83\x41\x83\x42", true, 2},
        {932, "\x83\x42", "\x83\x41\x83\x42", false, 2},
        // A lead byte whose character sits after a one-byte one.
        {932, "\x83\x41", "x\x83\x41", true, 1},
        // GBK: D6 D0 and CE C4 are two characters; D0 CE is not one of them.
        {936, "\xD0\xCE", "\xD6\xD0\xCE\xC4", true, None},
        {936, "\xD0\xCE", "\xD6\xD0\xCE\xC4", false, None},
        {936, "\xCE\xC4", "\xD6\xD0\xCE\xC4", true, 2},
        {936, "\xC4", "\xD6\xD0\xCE\xC4" "x", true, None},
    };
    for (const Case& c : cases) {
        // The texts are raw bytes that would not print readably, so a case is named by its index
        // in the table.
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", case " << (&c - cases)
                                        << (c.down ? ", down" : ", up"));
        std::string text = c.text;
        TextMatcher matcher(c.what, true, false, c.codePage, MAKELCID(0x409, SORT_DEFAULT));
        // None lies past the end of every text here, and searching up from it has to mean
        // searching from the end: the row expecting 2 in a text of four bytes depends on that.
        EXPECT_EQ(c.expected, Find(matcher, c.down, text, c.down ? 0 : None));
        // Ignoring case must keep the same character limits. Folding byte by byte would take the
        // trail byte 41 for the letter A and turn the character 83 41 into 83 61, a different one.
        TextMatcher ignoringCase(c.what, false, false, c.codePage, MAKELCID(0x409, SORT_DEFAULT));
        EXPECT_EQ(c.expected, Find(ignoringCase, c.down, text, c.down ? 0 : None)) << "match case off";
    }
}

TEST(SearchTest, DoubleByteTextCountsCharactersAndFindsWholeWords)
{
    LeadBytes leads(932);
    // Without lead bytes the six bytes below would count as six characters, so nothing after this
    // would hold.
    ASSERT_TRUE(leads.Any());
    std::string text = "a\x83\x41" "b\x83\x42";   // a, katakana, b, katakana
    EXPECT_EQ(4u, leads.CharactersIn(text.data(), text.size()));
    // Goes from characters to bytes and back. For 0 to 4 characters the byte counts are 0, 1, 3, 4
    // and 6, so a cut inside a katakana would show as a wrong count.
    for (size_t characters = 0; characters <= 4; ++characters)
        EXPECT_EQ(characters, leads.CharactersIn(text.data(), leads.BytesOf(text.data(), text.size(), characters)));
    EXPECT_EQ(3u, leads.BytesOf(text.data(), text.size(), 2));

    // A katakana beside a match is a letter: it joins the word.
    TextMatcher word("b", true, true, 932, MAKELCID(0x411, SORT_DEFAULT));
    // In the first text "b" is at byte 3 with a katakana on both sides, so it is no whole word. In
    // the second a space parts it from the katakana, and it is found at byte 3 as well.
    size_t start = None;
    EXPECT_FALSE(word.FindForward(text, 0, start));
    EXPECT_TRUE(word.FindForward(std::string("\x83\x41 b"), 0, start));
    EXPECT_EQ(3u, start);

    LeadBytes single(1252);
    EXPECT_FALSE(single.Any());
}

TEST(SearchTest, SearchTextsThatNearlyMatchEverywhere)
{
    // Long runs of one character with the search text's near copies all
    // through them: each place the search skips must be one no match starts at.
    const std::string as(254, 'a');
    // 127 characters of two bytes make 254 bytes, the same length as the run of "a" above.
    const std::string katakana = [] {
        std::string text;
        for (int i = 0; i < 127; ++i)
            text += "\x83\x41";
        return text;
    }();
    // Repeats a unit of several bytes, which the count constructor of std::string cannot do.
    auto run = [](const std::string& unit, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += unit;
        return text;
    };
    // In the first row the search text is 254 times "a" and then "b", so at each of the 50000
    // places before the match all but the last byte agree. Around the 65536 limit, one match of
    // 255 bytes starts 100 bytes before it and ends 155 after it, one starts right on it, and one
    // starts at 65281 and ends exactly there.
    struct Case {
        const char* name;
        UINT codePage;
        std::string text;
        std::string what;
        bool matchCase;
        bool wholeWord;
        size_t down;   // the match searching down from the start
        // Differs from down only where the search text fits at many places: in 9000 times "a", a
        // text of 254 bytes matches first at 0 and last at 8746.
        size_t up;     // the match searching up from the end
    } cases[] = {
        {"last byte differs", 1252, std::string(50000, 'a') + as + "b" + std::string(300, 'a'), as + "b", true, false,
         50000, 50000},
        {"first byte differs", 1252, std::string(50000, 'a') + "b" + as + std::string(300, 'a'), "b" + as, true, false,
         50000, 50000},
        {"first byte differs, nowhere", 1252, std::string(50000, 'a'), "b" + as, true, false, None, None},
        {"letter case", 1252, std::string(9000, 'A') + "B" + std::string(254, 'A') + "a", "b" + as, false, false,
         9000, 9000},
        {"letter case must match", 1252, std::string(9000, 'A') + "B" + std::string(254, 'A'), "b" + as, true, false,
         None, None},
        // Over the pieces a long text is looked through in, 64 KB each.
        {"across the first piece's end", 1252, std::string(65536 - 100, 'a') + "B" + as + std::string(70000, 'a'),
         "b" + as, false, false, 65536 - 100, 65536 - 100},
        {"at the second piece's start", 1252, std::string(65536, 'a') + "B" + as + std::string(70000, 'a'),
         "b" + as, false, false, 65536, 65536},
        {"in the last bytes of the first piece", 1252, std::string(65535 - 254, 'a') + as + "B",
         as + "b", false, false, 65535 - 254, 65535 - 254},
        {"runs of the search text", 1252, std::string(9000, 'a'), as, true, false, 0, 9000 - 254},
        {"whole word inside a run", 1252, std::string(9000, 'a'), as, true, true, None, None},
        {"whole word after a run", 1252, std::string(9000, 'a') + " " + as + " x", as, true, true, 9001, 9001},
        {"double-byte, last character differs", 932, run("\x83\x41", 5000) + "\x83\x42", katakana + "\x83\x42",
         true, false, 10000 - 254, 10000 - 254},
        {"double-byte, one byte off the characters", 932, "x" + run("\x83\x41", 5000), std::string("\x41\x83"),
         true, false, None, None},
        {"double-byte, after a one-byte character", 932, "x" + run("\x83\x41", 5000) + "\x83\x42",
         katakana + "\x83\x42", true, false, 10001 - 254, 10001 - 254},
        // Fullwidth A and a.
        {"double-byte letter case", 932, run("\x82\x60", 5000), run("\x82\x81", 127), false, false, 0,
         10000 - 254},
        {"double-byte letter case must match", 932, run("\x82\x60", 5000), run("\x82\x81", 127), true, false,
         None, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextMatcher matcher(c.what, c.matchCase, c.wholeWord, c.codePage, MAKELCID(0x409, SORT_DEFAULT));
        EXPECT_EQ(c.down, Find(matcher, true, c.text, 0));
        EXPECT_EQ(c.up, Find(matcher, false, c.text, None));
        // For a row without a match, c.up + 1 would wrap around to 0 and merely repeat the first
        // search.
        if (c.down != None) {
            // A match found searching up must end by the starting offset, so starting at the first
            // match cannot return that match. Searching down has to start one byte past the last
            // match's start, or it would find it again. In the double-byte rows that byte is the
            // middle of a character, for example 9747 with the last match at 9746.
            EXPECT_EQ(None, Find(matcher, false, c.text, c.down)) << "none before the first";
            EXPECT_EQ(None, Find(matcher, true, c.text, c.up + 1)) << "none after the last";
        }
    }
}

namespace {
// Stands in for the notebook's pages and notes which of them the search asks for. The reader keeps
// a pointer to this object, so the Walk must outlive it and must not be moved while it is in use.
struct Walk {
    std::vector<std::string> pages;
    std::vector<int> read;   // the pages read, in order
    PageReader Reader()
    {
        return [this](int index, std::string& text) {
            read.push_back(index);
            text = pages[index];
            return true;
        };
    }
};
}

TEST(SearchTest, WalkReadsPagesInTabOrderOnlyUntilAMatch)
{
    // In "next pages" the match on page 2 ends the walk, so page 3 is not read although it holds
    // "zebra" too. In "a match holding the selection" the match covers 0 to 5 and the selection 0
    // to 3; since they differ the outcome is Found, while a match equal to the selection gives
    // OnlySelected.
    struct Case {
        const char* name;
        bool down;
        int current;
        // Four pages; the current one marked with '[' and ']' around its selection.
        std::vector<std::string> pages;
        SearchOutcome outcome;
        // Compared only when the outcome is Found, as is start; the -1 and 0 of the other rows are
        // fillers.
        int page;
        // Counted without the marks: in "[zebra] zebra" the second word is at 6.
        size_t start;
        // The current page is not in any of these lists, even where the walk comes back around to
        // it, because its text is handed to the search directly.
        std::vector<int> read;
    } cases[] = {
        {"rest of the current page", true, 0, {"[zebra] zebra", "zebra", "zebra", "zebra"}, SearchOutcome::Found, 0,
         6, {}},
        {"next pages", true, 0, {"[]a", "b", "a zebra", "zebra"}, SearchOutcome::Found, 2, 2, {1, 2}},
        {"up, previous pages", false, 0, {"a[]", "zebra", "a zebra", "b"}, SearchOutcome::Found, 2, 2, {3, 2}},
        {"around to the first page", true, 3, {"b", "a zebra", "zebra", "[]"}, SearchOutcome::Found, 1, 2, {0, 1}},
        {"back to the start of the current page", true, 1, {"a", "zebra [zebra]", "b", "c"}, SearchOutcome::Found, 1,
         0, {2, 3, 0}},
        {"up, back to the end of the current page", false, 1, {"a", "[zebra] zebra", "b", "c"},
         SearchOutcome::Found, 1, 6, {0, 3, 2}},
        {"only the selection", true, 1, {"a", "a [zebra] b", "b", "c"}, SearchOutcome::OnlySelected, -1, 0,
         {2, 3, 0}},
        {"up, only the selection", false, 1, {"a", "a [zebra] b", "b", "c"}, SearchOutcome::OnlySelected, -1, 0,
         {0, 3, 2}},
        {"nowhere", true, 1, {"a", "[]a b", "b", "c"}, SearchOutcome::NotFound, -1, 0, {2, 3, 0}},
        {"a match holding the selection", true, 1, {"a", "[zeb]ra", "b", "c"}, SearchOutcome::Found, 1, 0,
         {2, 3, 0}},
    };
    TextMatcher matcher("zebra", true, false, 1252, MAKELCID(0x409, SORT_DEFAULT));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk walk;
        walk.pages = c.pages;
        Marked current = Parse(c.pages[c.current]);
        // The stored copy is replaced by a text without "zebra". A search that read the current
        // page through the reader would miss its match there and leave an extra index in
        // walk.read.
        walk.pages[c.current] = "<read from the edit control>";
        PageMatch match;
        SearchOutcome outcome = FindInPages(matcher, c.down, current.text, current.start, current.end, c.current,
                                            static_cast<int>(walk.pages.size()), walk.Reader(), match);
        EXPECT_EQ(static_cast<int>(c.outcome), static_cast<int>(outcome));
        if (c.outcome == SearchOutcome::Found) {
            EXPECT_EQ(c.page, match.page);
            EXPECT_EQ(c.start, match.start);
        }
        // Compares order as well as content, so a page read twice, too early or after the match
        // fails the case.
        EXPECT_EQ(c.read, walk.read);
    }
}
