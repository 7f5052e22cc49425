// Conflict copies' names, recognised exactly: dates and times by their
// digits, an engine's device part by its letters.
#include "notebook/ConflictCopies.h"
#include <windows.h>
#include <cctype>

namespace {
// Compares only b.size() bytes of a, beginning at at; whatever follows them is ignored, so callers
// check the total length themselves where it matters.
bool SameIgnoringCase(const std::string& a, size_t at, const std::string& b)
{
    return a.size() >= at + b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str() + at, static_cast<int>(b.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The text matches the shape: '9' a digit, 'X' a letter or digit, and any
// other character itself (letter case ignored).
bool Shaped(const std::string& text, const char* shape)
{
    size_t i = 0;
    for (; shape[i]; ++i) {
        if (i >= text.size())
            return false;
        // The ctype functions are undefined for negative values, which a plain char above 0x7F
        // could give.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (shape[i] == '9' ? !isdigit(c)
                            : shape[i] == 'X' ? !(isdigit(c) || (c < 0x80 && isalpha(c)))
                                              : tolower(c) != tolower(static_cast<unsigned char>(shape[i])))
            return false;
    }
    // Text left over after the shape is a mismatch too.
    return i == text.size();
}

bool IsDropboxPart(const std::string& rest)
{
    // " (<who>'s conflicted copy YYYY-MM-DD)"
    const std::string tail = "'s conflicted copy 9999-99-99)";
    // The least length is the opening " (", one character of a name and the tail; this also keeps
    // the subtraction below from wrapping round.
    if (rest.size() < 2 + 1 + tail.size() || rest.compare(0, 2, " (") != 0)
        return false;
    const std::string who = rest.substr(2, rest.size() - 2 - tail.size());
    return who.find_first_of("()") == std::string::npos && Shaped(rest.substr(rest.size() - tail.size()), tail.c_str());
}
}

bool IsConflictCopyOf(const std::string& name, const std::string& stem, const std::string& machine,
                      const char* extension)
{
    const std::string ending = extension;
    // The length check keeps stem and ending from overlapping, so the length of rest cannot wrap
    // round.
    if (stem.empty() || name.size() < stem.size() + ending.size() || !SameIgnoringCase(name, 0, stem) ||
        !SameIgnoringCase(name, name.size() - ending.size(), ending))
        return false;
    // With stem "Plan", "Plan-PC7.txt" leaves 12 - 4 - 4 = 4 characters, "-PC7", which matches
    // machine "PC7" below. "Plan.txt" itself leaves nothing and matches no form.
    const std::string rest = name.substr(stem.size(), name.size() - stem.size() - ending.size());
    if (Shaped(rest, ".sync-conflict-99999999-999999-XXXXXXX") || Shaped(rest, " (conflicted copy 9999-99-99 999999)") ||
        IsDropboxPart(rest))
        return true;
    return !machine.empty() && rest.size() == machine.size() + 1 && rest[0] == '-' && SameIgnoringCase(rest, 1, machine);
}
