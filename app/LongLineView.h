// The edit control a page is shown in: the wrapping one for every ordinary
// page, and one that scrolls sideways instead of wrapping for a page with a
// line too long to wrap. Wine's wrapping control lays out one line in a time
// that grows with the square of its length (16 KB: about a second here, 128 KB:
// most of a minute, with the window and the hot key dead meanwhile); without
// wrapping, the same line takes milliseconds.
#pragma once
#include <windows.h>
#include <string>

// The longest line a page may have and still be wrapped: about half a second
// of layout on the machines measured, a second on slower ones.
constexpr size_t WrapLineLimit = 12 * 1024;

// The length of the longest line of text, its line breaks (CR or LF) left out.
size_t LongestLine(const std::string& text);

class LongLineView {
public:
    // Makes editControl the control that text should be shown in: the same
    // window when it is already the right kind; else the other control, made
    // the first time it is needed, takes the place, font, identifier, focus
    // and visibility of the one shown so far, which is emptied and hidden.
    void Choose(HWND& editControl, const std::string& text);
    bool IsUnwrapped(HWND editControl) const { return editControl && editControl == unwrapped; }

private:
    HWND Unwrapped(HWND like);
    HWND wrapping = nullptr;    // made with the main window
    HWND unwrapped = nullptr;   // made for the first page that needs it
};
