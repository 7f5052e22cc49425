// Finding a text in page texts, multibyte-aware, and the walk over every page.
#include "notebook/Search.h"
#include <algorithm>
#include <cstring>

namespace {
constexpr size_t None = static_cast<size_t>(-1);
// A long text in a one-byte code page is folded this much at a time, so no
// copy of a page of megabytes is made.
constexpr size_t PieceLength = 64 * 1024;

// A character of the code page as UTF-16: one unit, two for a surrogate pair.
int Widen(UINT codePage, const char* bytes, size_t length, wchar_t (&wide)[2])
{
    return MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), wide, 2);
}
}

LeadBytes::LeadBytes(UINT codePage)
{
    for (int byte = 0x80; byte < 0x100; ++byte) {
        lead[byte] = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != FALSE;
        any = any || lead[byte];
    }
}

size_t LeadBytes::CharactersIn(const char* text, size_t bytes) const
{
    if (!any)
        return bytes;
    size_t characters = 0;
    for (size_t at = 0; at < bytes; at += CharLength(text, bytes, at))
        ++characters;
    return characters;
}

size_t LeadBytes::BytesOf(const char* text, size_t length, size_t characters) const
{
    if (!any)
        return characters < length ? characters : length;
    size_t at = 0;
    for (; characters > 0 && at < length; --characters)
        at += CharLength(text, length, at);
    return at;
}

TextMatcher::TextMatcher(const std::string& what, bool matchCase, bool wholeWord, UINT codePage, LCID locale)
    : what(what), matchCase(matchCase), wholeWord(wholeWord), codePage(codePage), locale(locale), leads(codePage)
{
    // Each one-byte character gets the table of the bytes that match it, so
    // that a long text is looked through with one lookup per byte; the system's
    // comparison runs only while the tables are made.
    std::vector<unsigned char> tableOf(256, 0xFF);
    for (size_t at = 0; at < what.size();) {
        size_t length = leads.CharLength(what.data(), what.size(), at);
        int table = -1;
        if (length == 1) {
            unsigned char byte = static_cast<unsigned char>(what[at]);
            if (tableOf[byte] == 0xFF) {
                tableOf[byte] = static_cast<unsigned char>(accepted.size());
                std::vector<bool> bytes(256, false);
                bytes[byte] = true;
                for (int other = 1; other < 0x100 && !matchCase; ++other) {
                    char single = static_cast<char>(other);
                    if (other != byte && !leads.IsLead(static_cast<unsigned char>(other)))
                        bytes[other] = SameLetter(&single, 1, &what[at], 1);
                }
                accepted.push_back(bytes);
            }
            table = tableOf[byte];
        }
        characters.push_back({at, length, table});
        at += length;
    }
    // Each byte that matches a character of the search text folds to the
    // first byte that does; the others stay as they are, and so never equal
    // a folded character of the search text.
    for (int byte = 0; byte < 0x100; ++byte)
        foldByte[byte] = static_cast<unsigned char>(byte);
    for (const std::vector<bool>& bytes : accepted) {
        int first = static_cast<int>(std::find(bytes.begin(), bytes.end(), true) - bytes.begin());
        for (int byte = first; byte < 0x100; ++byte)
            if (bytes[byte])
                foldByte[byte] = static_cast<unsigned char>(first);
    }
    key = what;
    for (const Character& character : characters) {
        char* bytes = &key[character.offset];
        if (character.length == 1) {
            bytes[0] = static_cast<char>(foldByte[static_cast<unsigned char>(bytes[0])]);
        } else if (!matchCase) {
            unsigned short pair = FoldPair(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
            bytes[0] = static_cast<char>(pair >> 8);
            bytes[1] = static_cast<char>(pair & 0xFF);
        }
    }
}

// A double-byte letter as its capital, when the code page has that as a
// double-byte character too; any other character as it is.
unsigned short TextMatcher::FoldPair(unsigned char lead, unsigned char trail) const
{
    if (foldPairs.empty())
        foldPairs.assign(0x10000, 0);
    unsigned short& folded = foldPairs[(lead << 8) | trail];
    if (folded)
        return folded;
    folded = static_cast<unsigned short>((lead << 8) | trail);
    char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t wide[2], capital[2];
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) != 1 || !IsCharAlphaW(wide[0]) ||
        LCMapStringW(locale, LCMAP_UPPERCASE, wide, 1, capital, 2) != 1)
        return folded;
    char back[4];
    BOOL defaulted = FALSE;
    if (WideCharToMultiByte(codePage, 0, capital, 1, back, sizeof(back), nullptr, &defaulted) == 2 && !defaulted &&
        leads.IsLead(static_cast<unsigned char>(back[0])))
        folded = static_cast<unsigned short>((static_cast<unsigned char>(back[0]) << 8) |
                                             static_cast<unsigned char>(back[1]));
    return folded;
}

// The text with its letter case folded as the search text's, and, in a
// double-byte code page, where its characters start.
struct TextMatcher::Folded {
    const std::string* bytes = nullptr;   // the text itself when folding changes nothing
    std::string copy;
    std::vector<bool> starts;
};

void TextMatcher::Fold(const std::string& text, Folded& folded) const
{
    if (!leads.Any() && matchCase) {
        folded.bytes = &text;
        return;
    }
    folded.copy = text;
    folded.bytes = &folded.copy;
    if (!leads.Any()) {
        FoldBytes(folded.copy);
        return;
    }
    char* bytes = &folded.copy[0];
    size_t length = text.size();
    folded.starts.assign(length, false);
    for (size_t at = 0; at < length;) {
        folded.starts[at] = true;
        if (leads.CharLength(bytes, length, at) == 1) {
            bytes[at] = static_cast<char>(foldByte[static_cast<unsigned char>(bytes[at])]);
            at += 1;
            continue;
        }
        if (!matchCase) {
            unsigned short pair = FoldPair(static_cast<unsigned char>(bytes[at]),
                                           static_cast<unsigned char>(bytes[at + 1]));
            bytes[at] = static_cast<char>(pair >> 8);
            bytes[at + 1] = static_cast<char>(pair & 0xFF);
        }
        at += 2;
    }
}

void TextMatcher::FoldBytes(std::string& bytes) const
{
    for (char& byte : bytes)
        byte = static_cast<char>(foldByte[static_cast<unsigned char>(byte)]);
}

bool TextMatcher::FindForwardInPieces(const std::string& text, size_t from, size_t& start) const
{
    const size_t length = text.size(), size = what.size();
    std::boyer_moore_searcher<std::string::const_iterator> searcher(key.begin(), key.end());
    std::string piece;
    // Each piece holds the matches that start in its first PieceLength bytes.
    for (size_t base = from; base + size <= length; base += PieceLength) {
        piece.assign(text, base, std::min(length - base, PieceLength + size - 1));
        FoldBytes(piece);
        for (auto at = piece.cbegin();;) {
            auto found = searcher(at, piece.cend()).first;
            if (found == piece.cend())
                break;
            size_t offset = base + static_cast<size_t>(found - piece.cbegin());
            if (MatchesAt(text.data(), length, offset, offset == 0 ? None : offset - 1)) {
                start = offset;
                return true;
            }
            at = found + 1;
        }
    }
    return false;
}

bool TextMatcher::FindBackwardInPieces(const std::string& text, size_t latest, size_t& start) const
{
    const size_t length = text.size(), size = what.size();
    using Backwards = std::string::const_reverse_iterator;
    std::boyer_moore_searcher<Backwards> searcher(key.rbegin(), key.rend());
    std::string piece;
    // From the end: each piece holds the matches that start in [base, top).
    for (size_t top = latest + 1; top > 0;) {
        size_t base = top > PieceLength ? top - PieceLength : 0;
        piece.assign(text, base, top - base + size - 1);
        FoldBytes(piece);
        for (Backwards at = piece.crbegin();;) {
            Backwards found = searcher(at, piece.crend()).first;
            if (found == piece.crend())
                break;
            size_t offset = base + piece.size() - size - static_cast<size_t>(found - piece.crbegin());
            if (MatchesAt(text.data(), length, offset, offset == 0 ? None : offset - 1)) {
                start = offset;
                return true;
            }
            at = found + 1;
        }
        top = base;
    }
    return false;
}

// Whether the folded text's match at at is one by every rule.
bool TextMatcher::Accepts(const std::string& text, const Folded& folded, size_t at) const
{
    size_t before = at == 0 ? None : at - 1;
    if (leads.Any()) {
        if (!folded.starts[at])
            return false;
        if (at > 0 && !folded.starts[at - 1])
            before = at - 2;
    }
    return MatchesAt(text.data(), text.size(), at, before);
}

bool TextMatcher::SameLetter(const char* a, size_t aLength, const char* b, size_t bLength) const
{
    wchar_t wideA[2], wideB[2];
    int lengthA = Widen(codePage, a, aLength, wideA);
    int lengthB = Widen(codePage, b, bLength, wideB);
    // Only letters have a case; other characters that the comparison finds
    // equal (marks it ignores, say) are not the same character.
    if (lengthA != 1 || lengthB != 1 || !IsCharAlphaW(wideA[0]) || !IsCharAlphaW(wideB[0]))
        return false;
    return CompareStringW(locale, NORM_IGNORECASE, wideA, 1, wideB, 1) == CSTR_EQUAL;
}

bool TextMatcher::IsWordCharacter(const char* text, size_t length, size_t at) const
{
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80)
        return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
               byte == '_';
    wchar_t wide[2];
    return Widen(codePage, text + at, leads.CharLength(text, length, at), wide) > 0 && IsCharAlphaNumericW(wide[0]);
}

bool TextMatcher::MatchesAt(const char* text, size_t length, size_t at, size_t before) const
{
    size_t position = at;
    for (const Character& character : characters) {
        if (position >= length)
            return false;
        size_t here = leads.CharLength(text, length, position);
        if (here != character.length)
            return false;
        if (character.table >= 0) {
            if (!accepted[character.table][static_cast<unsigned char>(text[position])])
                return false;
        } else if (memcmp(text + position, what.data() + character.offset, here) != 0 &&
                   (matchCase || !SameLetter(text + position, here, what.data() + character.offset, here))) {
            return false;
        }
        position += here;
    }
    if (!wholeWord)
        return true;
    return (before == None || !IsWordCharacter(text, length, before)) &&
           (position >= length || !IsWordCharacter(text, length, position));
}

bool TextMatcher::FindForward(const std::string& text, size_t from, size_t& start) const
{
    size_t length = text.size();
    size_t size = what.size();
    if (size == 0 || size > length || from > length - size)
        return false;
    if (!leads.Any() && !matchCase)
        return FindForwardInPieces(text, from, start);
    Folded folded;
    Fold(text, folded);
    const std::string& bytes = *folded.bytes;
    std::boyer_moore_searcher<std::string::const_iterator> searcher(key.begin(), key.end());
    for (auto at = bytes.begin() + from;;) {
        auto found = searcher(at, bytes.end()).first;
        if (found == bytes.end())
            return false;
        size_t offset = static_cast<size_t>(found - bytes.begin());
        if (Accepts(text, folded, offset)) {
            start = offset;
            return true;
        }
        at = found + 1;
    }
}

bool TextMatcher::FindBackward(const std::string& text, size_t limit, size_t& start) const
{
    size_t length = text.size();
    size_t size = what.size();
    if (size == 0 || size > length || limit == 0)
        return false;
    size_t latest = std::min(length - size, limit - 1);
    if (!leads.Any() && !matchCase)
        return FindBackwardInPieces(text, latest, start);
    Folded folded;
    Fold(text, folded);
    const std::string& bytes = *folded.bytes;
    // The same search over the text and the search text both read backwards:
    // a match at reversed offset r starts at length - size - r.
    using Backwards = std::string::const_reverse_iterator;
    std::boyer_moore_searcher<Backwards> searcher(key.rbegin(), key.rend());
    for (Backwards at = bytes.rbegin() + (length - size - latest);;) {
        Backwards found = searcher(at, bytes.rend()).first;
        if (found == bytes.rend())
            return false;
        size_t offset = length - size - static_cast<size_t>(found - bytes.rbegin());
        if (Accepts(text, folded, offset)) {
            start = offset;
            return true;
        }
        at = found + 1;
    }
}

SearchOutcome FindInPages(const TextMatcher& matcher, bool down, const std::string& current, size_t selectStart,
                          size_t selectEnd, int currentIndex, int count, const PageReader& read, PageMatch& match)
{
    size_t at = 0;
    if (down ? matcher.FindForward(current, selectEnd, at) : matcher.FindBackward(current, selectStart, at)) {
        match = {currentIndex, at};
        return SearchOutcome::Found;
    }
    for (int step = 1; step < count; ++step) {
        int index = down ? (currentIndex + step) % count : (currentIndex - step + count) % count;
        std::string text;
        if (!read(index, text))
            continue;
        if (down ? matcher.FindForward(text, 0, at) : matcher.FindBackward(text, None, at)) {
            match = {index, at};
            return SearchOutcome::Found;
        }
    }
    // Around, back to where the search began.
    auto isSelection = [&](size_t start) {
        return start == selectStart && selectEnd - selectStart == matcher.Length();
    };
    if (down ? !matcher.FindForward(current, 0, at) : !matcher.FindBackward(current, None, at))
        return SearchOutcome::NotFound;
    // Searching down, a match may still begin inside the selection; searching
    // up, the last match begins at the selection at the latest.
    if (isSelection(at) && !(down && matcher.FindForward(current, at + 1, at) && at < selectEnd))
        return SearchOutcome::OnlySelected;
    match = {currentIndex, at};
    return SearchOutcome::Found;
}
