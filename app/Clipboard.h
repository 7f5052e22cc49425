// The clipboard's text, as the capture key adds it and a paste inserts it.
#pragma once
#include <windows.h>
#include <string>

// The clipboard's text in the code page: CF_UNICODETEXT converted, or CF_TEXT
// as it is; empty for a clipboard without text. A paste inserts the same text.
std::string ClipboardText(HWND owner);
// The same, with the count of characters that the code page cannot hold
// (each given as '?'); false when another program held the clipboard open
// all the while it was waited for.
bool ReadClipboardText(HWND owner, std::string& text, size_t& lost);
// Whether a paste would find text there.
bool ClipboardHasText();
