// Page texts for the benchmark: ordinary prose in CR LF lines, each text
// recognisable by its first bytes, its length and its last line.
#pragma once
#include <string>

namespace bench {

constexpr size_t KB = 1024;
constexpr size_t MB = 1024 * 1024;

// Exactly size bytes: a head line naming the text, lines of 20 to 90
// characters, and a last line of its own without a line end.
std::string MakeText(const std::string& name, size_t size);

// What an edit control must hold to hold a text: cheap to check from outside
// while the text is megabytes long.
struct TextMark {
    size_t length = 0;
    std::string head;   // the first bytes
    size_t tailLength = 0;   // of the last line
};
TextMark MarkOf(const std::string& text);

// "1 KB", "1 MB", "8 MB".
std::string SizeName(size_t size);

}
