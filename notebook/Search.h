// Finding a text in page texts: the match of one search text in a buffer, in
// any ANSI code page, and the walk over every page that the Find command makes.
// Nothing here touches a window or a file.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// Whether a byte starts a double-byte character, for one code page.
class LeadBytes {
public:
    explicit LeadBytes(UINT codePage);
    bool Any() const { return any; }
    bool IsLead(unsigned char byte) const { return lead[byte]; }
    // Length of the character at text[at]: a lead byte at the very end stands alone.
    size_t CharLength(const char* text, size_t length, size_t at) const
    {
        return lead[static_cast<unsigned char>(text[at])] && at + 1 < length ? 2 : 1;
    }
    // The number of characters in the first bytes bytes of text, and back.
    size_t CharactersIn(const char* text, size_t bytes) const;
    size_t BytesOf(const char* text, size_t length, size_t characters) const;

private:
    bool lead[256] = {};
    bool any = false;
};

// One search text with its options. A match starts and ends on character
// boundaries and has the search text's length in bytes; with matchCase off,
// letters are compared by the locale's rules after reading both in the code
// page. With wholeWord, the characters around a match are no word characters
// (letters, digits and the underscore). The letter case is folded out of the
// text first and the folded text is looked through with a Boyer-Moore search,
// so that no search text, however nearly it matches everywhere, costs more
// than one pass over the text; each place found is then checked by the rules.
class TextMatcher {
public:
    TextMatcher(const std::string& what, bool matchCase, bool wholeWord, UINT codePage, LCID locale);

    size_t Length() const { return what.size(); }
    // The first match that starts at from or later; false when there is none.
    bool FindForward(const std::string& text, size_t from, size_t& start) const;
    // The last match that starts before limit; false when there is none.
    bool FindBackward(const std::string& text, size_t limit, size_t& start) const;

private:
    struct Folded;
    void Fold(const std::string& text, Folded& folded) const;
    void FoldBytes(std::string& bytes) const;
    bool FindForwardInPieces(const std::string& text, size_t from, size_t& start) const;
    bool FindBackwardInPieces(const std::string& text, size_t latest, size_t& start) const;
    unsigned short FoldPair(unsigned char lead, unsigned char trail) const;
    bool Accepts(const std::string& text, const Folded& folded, size_t at) const;
    bool MatchesAt(const char* text, size_t length, size_t at, size_t before) const;
    bool SameLetter(const char* a, size_t aLength, const char* b, size_t bLength) const;
    bool IsWordCharacter(const char* text, size_t length, size_t at) const;

    struct Character {
        size_t offset;
        size_t length;
        int table;   // index into accepted for a one-byte character, else -1
    };
    std::string what;
    bool matchCase;
    bool wholeWord;
    UINT codePage;
    LCID locale;
    LeadBytes leads;
    std::vector<Character> characters;
    // For each distinct one-byte character of the search text, the bytes that match it.
    std::vector<std::vector<bool>> accepted;
    // The letter-case folding: each one-byte character to the first byte of
    // the bytes that match it, double-byte letters to their capital (made
    // when first met), and the search text folded so.
    unsigned char foldByte[256];
    mutable std::vector<unsigned short> foldPairs;
    std::string key;
};

struct PageMatch {
    int page = -1;
    size_t start = 0;
};

enum class SearchOutcome { Found, OnlySelected, NotFound };

// Reads the text of page index; false when it has none that can be read.
using PageReader = std::function<bool(int index, std::string& text)>;

// The next match after the selection [selectStart, selectEnd) of the current
// page (before it, searching up), then in the other pages in tab order
// (backwards, up), read one at a time only as far as needed, then in the
// current page from its other end back to the selection. The current page's
// text is given, not read. OnlySelected: the one match is the selection itself.
SearchOutcome FindInPages(const TextMatcher& matcher, bool down, const std::string& current, size_t selectStart,
                          size_t selectEnd, int currentIndex, int count, const PageReader& read, PageMatch& match);
