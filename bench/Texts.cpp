/*
 * Builds repeatable page texts of a wanted size and the short marks by which they are recognised.
 * MakeText starts a new Lcg from the same state each time, so equal arguments give equal text.
 */
#include "Texts.h"
#include <windows.h>
#include <cstdio>

namespace bench {

namespace {
const char* const Words[] = {
    "the", "note", "of", "a", "meeting", "on", "Tuesday", "with", "and", "to", "call", "back", "about",
    "invoice", "number", "remember", "milk", "bread", "plan", "for", "next", "week", "is", "ready",
    "draft", "reply", "server", "moved", "password", "changed", "ask", "Anna", "review", "list", "in",
    "order", "done", "later", "maybe", "phone", "address", "street", "42", "2024", "version", "build",
};

// A fixed sequence, so every run measures the same text.
class Lcg {
public:
    unsigned Next()
    {
        state = state * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after short
        // cycles; the result is 0 to 32767.
        return (state >> 16) & 0x7fff;
    }
private:
    unsigned state = 20240601u;
};
}

std::string MakeText(const std::string& name, size_t size)
{
    const std::string head = "page " + name + ", " + SizeName(size) + "\r\n";
    const std::string last = "last line of " + name;
    std::string text = head;
    text.reserve(size + 128);
    Lcg random;
    while (text.size() < size) {
        // Draws 20 to 90; the line then ends with the word that reaches this length.
        size_t lineLength = 20 + random.Next() % 71;
        size_t start = text.size();
        while (text.size() - start < lineLength) {
            if (text.size() > start)
                text += ' ';
            text += Words[random.Next() % ARRAYSIZE(Words)];
        }
        text += "\r\n";
    }
    // Leaves room for the last line and the CR LF before it: 1024 bytes named "a" are cut to 1008,
    // then gain 2 and 14.
    size_t body = size > head.size() + last.size() + 2 ? size - last.size() - 2 : head.size();
    text.resize(body);
    if (text.back() == '\r')
        text.back() = '.';   // no half line end before the last line
    text += "\r\n" + last;
    return text;
}

TextMark MarkOf(const std::string& text)
{
    TextMark mark;
    mark.length = text.size();
    mark.head = text.substr(0, 32);
    size_t end = text.rfind("\r\n");
    // Skips the CR LF itself: "abc\r\nde" gives 7 - 3 - 2 = 2.
    mark.tailLength = end == std::string::npos ? text.size() : text.size() - end - 2;
    return mark;
}

std::string SizeName(size_t size)
{
    char name[32];
    if (size >= MB)
        snprintf(name, ARRAYSIZE(name), "%u MB", static_cast<unsigned>(size / MB));
    else
        snprintf(name, ARRAYSIZE(name), "%u KB", static_cast<unsigned>(size / KB));
    return name;
}

}
