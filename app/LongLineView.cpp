// The wrapping edit control, or for a page with a line too long to wrap, one
// that scrolls sideways, in the same place with the same font.
#include "app/LongLineView.h"
#include "res/resource.h"
#include <cstring>

size_t LongestLine(const std::string& text)
{
    size_t longest = 0;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const char* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        if (static_cast<size_t>(lineEnd - at) > longest)
            longest = static_cast<size_t>(lineEnd - at);
        at = lineEnd + 1;
    }
    return longest;
}

namespace {
// The font of from, as a font of to's own: each control's font is deleted
// when the page's font changes (Page::ApplyFont).
void CopyFont(HWND from, HWND to)
{
    HGDIOBJ old = reinterpret_cast<HGDIOBJ>(SendMessageA(to, WM_GETFONT, 0, 0));
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(from, WM_GETFONT, 0, 0));
    LOGFONTA description;
    HFONT copy = font && GetObjectA(font, sizeof(description), &description) == sizeof(description)
                     ? CreateFontIndirectA(&description)
                     : nullptr;
    SendMessageA(to, WM_SETFONT, reinterpret_cast<WPARAM>(copy), FALSE);
    if (old)
        DeleteObject(old);
}
}

HWND LongLineView::Unwrapped(HWND like)
{
    if (!unwrapped) {
        HWND parent = GetParent(like);
        HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(like, GWL_HINSTANCE));
        // Without an identifier until it shows a page, so that it is not
        // taken for the page's control; its selection drawn as that one's.
        unwrapped = CreateWindowExA(GetWindowLongA(like, GWL_EXSTYLE), "EDIT", nullptr,
                                    WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                        ES_AUTOHSCROLL | (GetWindowLongA(like, GWL_STYLE) & ES_NOHIDESEL),
                                    0, 0, 0, 0, parent, nullptr, instance, nullptr);
        if (unwrapped)
            SendMessageA(unwrapped, EM_SETLIMITTEXT, 0, 0);
    }
    return unwrapped;
}

void LongLineView::Choose(HWND& editControl, const std::string& text)
{
    if (!editControl)
        return;
    if (!wrapping)
        wrapping = editControl;
    HWND wanted = LongestLine(text) > WrapLineLimit ? Unwrapped(wrapping) : wrapping;
    if (!wanted || wanted == editControl)
        return;
    HWND from = editControl;
    HWND parent = GetParent(from);
    // The identifier goes first: neither control's emptying is the page's change.
    SetWindowLongA(from, GWL_ID, 0);
    SetWindowTextA(wanted, "");
    SetWindowLongA(wanted, GWL_ID, IDC_PAGE_EDIT);
    CopyFont(from, wanted);
    SendMessageA(wanted, EM_SETREADONLY, (GetWindowLongA(from, GWL_STYLE) & ES_READONLY) != 0, 0);
    RECT place;
    GetWindowRect(from, &place);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
    // Shown when the control it stands in for is: a page switch takes that
    // one off the screen while the text changes, and brings this one back.
    const bool visible = (GetWindowLongA(from, GWL_STYLE) & WS_VISIBLE) != 0;
    SetWindowPos(wanted, from, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : 0));
    HWND focus = GetFocus();
    if (visible)
        SetWindowPos(from, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    editControl = wanted;
    if (focus == from || focus == parent)
        SetFocus(wanted);
    // Nothing is kept in the control put away: a later move of it costs nothing.
    SetWindowTextA(from, "");
}
