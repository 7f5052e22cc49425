// Test texts with marks, so that a case shows where it starts and what it finds.
#pragma once
#include <sstream>
#include <string>

namespace find {

constexpr size_t None = static_cast<size_t>(-1);

// A text with its marks taken out: '|' where the caret stands (the search
// starts there, or stays before it searching up), '[' and ']' around the
// match or selection. Without '[' no match is expected.
struct Marked {
    std::string text;
    size_t at = 0;
    size_t start = None;
    size_t end = None;
};

// One search on a marked text, with the dialog's options.
struct SearchCase {
    const char* marked;
    const char* what;
    bool matchCase;
    bool wholeWord;
    bool down;
    std::string Describe() const
    {
        std::ostringstream text;
        text << marked << " / " << what << (matchCase ? ", match case" : "") << (wholeWord ? ", whole word" : "")
             << (down ? ", down" : ", up");
        return text.str();
    }
};

inline Marked Parse(const std::string& marked)
{
    Marked result;
    for (char c : marked) {
        if (c == '|')
            result.at = result.text.size();
        else if (c == '[')
            result.start = result.text.size();
        else if (c == ']')
            result.end = result.text.size();
        else
            result.text += c;
    }
    return result;
}

}
