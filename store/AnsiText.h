// Texts in the system's ANSI code page, as the program keeps them, in UTF-16.
#pragma once
#include <string>

// The text converted from the ANSI code page; false, and wide empty, when it
// does not convert.
bool AnsiToWide(const char* text, std::wstring& wide);
// The same, for callers that need no word of a failure.
std::wstring AnsiToWide(const char* text);
