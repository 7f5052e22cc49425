// Texts in the system's ANSI code page, as the program keeps them, in UTF-16.
#pragma once
#include <cstddef>
#include <string>

// The text converted from the ANSI code page; false, and wide empty, when it
// does not convert.
bool AnsiToWide(const char* text, std::wstring& wide);
// The same, for callers that need no word of a failure.
std::wstring AnsiToWide(const char* text);

// Whether the code page gives back these bytes as they are: a single-byte code
// page gives back every byte; a double-byte one not a lone lead byte, an
// invalid pair or a lead byte that takes the line break after it, which an
// edit control would hold as other bytes.
bool SurvivesCodePage(const std::string& text);

// Whether the code page holds the character as itself (no stand-in, no
// look-alike).
bool CodePageHolds(wchar_t character);

// The UTF-16 text in the code page, each character that it cannot hold as
// itself given as the system's stand-in ('?'); the count of such characters.
size_t WideToCodePage(const wchar_t* wide, size_t length, std::string& text);

// Bytes from outside (a pipe, a file) as text of the code page: UTF-16 with
// its byte-order mark and UTF-8 (with or without its mark) converted, bytes
// of the code page taken as they are. What cannot become such text exactly
// is refused with the reason.
enum class InputText { Taken, Empty, NotInCodePage, NotText };
InputText InputAsCodePage(const std::string& bytes, std::string& text);
