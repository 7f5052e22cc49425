// Finding a text in page texts, multibyte-aware, and the walk over every page.
#include "notebook/Search.h"
#include <cstring>

namespace {
constexpr size_t None = static_cast<size_t>(-1);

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
    const char* bytes = text.data();
    size_t length = text.size();
    size_t size = what.size();
    if (size == 0 || size > length)
        return false;
    if (!leads.Any()) {
        // Every byte is a character: the first character's table picks the candidates.
        const std::vector<bool>* first = characters[0].table >= 0 ? &accepted[characters[0].table] : nullptr;
        for (size_t at = from; at + size <= length; ++at) {
            if ((!first || (*first)[static_cast<unsigned char>(bytes[at])]) &&
                MatchesAt(bytes, length, at, at == 0 ? None : at - 1)) {
                start = at;
                return true;
            }
        }
        return false;
    }
    // Character boundaries are known only from the start of the text.
    size_t before = None;
    for (size_t at = 0; at + size <= length; at += leads.CharLength(bytes, length, at)) {
        if (at >= from && MatchesAt(bytes, length, at, before)) {
            start = at;
            return true;
        }
        before = at;
    }
    return false;
}

bool TextMatcher::FindBackward(const std::string& text, size_t limit, size_t& start) const
{
    const char* bytes = text.data();
    size_t length = text.size();
    size_t size = what.size();
    if (size == 0 || size > length || limit == 0)
        return false;
    if (!leads.Any()) {
        size_t at = length - size < limit - 1 ? length - size : limit - 1;
        for (;; --at) {
            if (MatchesAt(bytes, length, at, at == 0 ? None : at - 1)) {
                start = at;
                return true;
            }
            if (at == 0)
                return false;
        }
    }
    bool found = false;
    size_t before = None;
    for (size_t at = 0; at < limit && at + size <= length; at += leads.CharLength(bytes, length, at)) {
        if (MatchesAt(bytes, length, at, before)) {
            start = at;
            found = true;
        }
        before = at;
    }
    return found;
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
