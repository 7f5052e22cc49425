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

// Posted to the main window when an edit made the caret's line too long to
// wrap: the page then moves to the control that does not wrap.
constexpr UINT LongLineMoveMessage = WM_APP + 0x3A;

class LongLineView {
public:
    // Makes editControl the control that text should be shown in: the same
    // window when it is already the right kind; else the other control, made
    // the first time it is needed, takes the place, font, identifier, focus
    // and visibility of the one shown so far, which is emptied and hidden.
    // The first call also learns the wrapping control, whose pastes are
    // looked at from then on (BeforeInsert).
    void Choose(HWND& editControl, const std::string& text);
    bool IsUnwrapped(HWND editControl) const { return editControl && editControl == unwrapped; }

    // Before inserted takes the place of the selection of the shown control
    // (a paste, a restore): when a line could then be longer than the limit,
    // the page moves at once to the control that does not wrap, with its
    // text, selection, first line shown, modified state and focus.
    void BeforeInsert(HWND& editControl, const std::string& inserted);
    // After an edit of the wrapping control (typing): true when the caret's
    // line is now longer than the limit. Looks at that line alone.
    bool CaretLineTooLong(HWND editControl) const;
    // The move that CaretLineTooLong asks for, posted as LongLineMoveMessage.
    void MoveToUnwrapped(HWND& editControl);

private:
    HWND Unwrapped(HWND like);
    // The one move between the two controls. With carry, the shown text,
    // selection, first line and modified state go along; a page's state kept
    // outside the control goes with editControl, which names the new one.
    void Switch(HWND& editControl, HWND wanted, bool carry);
    static LRESULT CALLBACK WrappingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND wrapping = nullptr;    // made with the main window
    HWND unwrapped = nullptr;   // made for the first page that needs it
    HWND* shown = nullptr;      // the application's shown control, for the pastes
    WNDPROC wrappingProc = nullptr;
};
