// The wrapping edit control, or for a page with a line too long to wrap, one
// that scrolls sideways, in the same place with the same font.
#include "app/LongLineView.h"
#include "app/AppState.h"
#include "app/Clipboard.h"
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
constexpr char LongLineViewProp[] = "quirpad.LongLineView";

// The text, selection, first line shown and modified state of a control,
// as a move to the other control takes them along.
struct CarriedView {
    std::string text;
    DWORD start = 0, end = 0;
    LRESULT firstCharacter = 0;
    bool modified = false;

    void Take(HWND from)
    {
        const int length = GetWindowTextLengthA(from);
        if (length > 0) {
            text.resize(length + 1);
            text.resize(GetWindowTextA(from, &text[0], length + 1));
        }
        SendMessageA(from, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // The first line shown as a character: the two controls break lines apart.
        firstCharacter = SendMessageA(from, EM_LINEINDEX, SendMessageA(from, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        modified = SendMessageA(from, EM_GETMODIFY, 0, 0) != 0;
    }
    void Give(HWND to) const
    {
        SendMessageA(to, EM_SETSEL, start, end);
        const LRESULT line = SendMessageA(to, EM_LINEFROMCHAR, firstCharacter, 0) -
                             SendMessageA(to, EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageA(to, EM_LINESCROLL, 0, line);
        SendMessageA(to, EM_SETMODIFY, modified, 0);
    }
};

// The length of the caret's source line in a control that wraps: its lines
// are screen lines, and a source line is the run of them with no line break
// between. A wrap leaves at most the spaces it broke at between one screen
// line's end and the next one's start, a line break two characters (more
// with trailing spaces; two spaces at a wrap count as a break, which errs
// only for text that such a wrap breaks anyway). Stops once past the limit.
size_t CaretLineLength(HWND edit)
{
    const LRESULT count = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    const LRESULT caret = SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0);
    auto start = [edit](LRESULT line) { return SendMessageA(edit, EM_LINEINDEX, line, 0); };
    auto length = [edit, &start](LRESULT line) {
        return static_cast<size_t>(SendMessageA(edit, EM_LINELENGTH, start(line), 0));
    };
    auto wrapped = [&](LRESULT line) {
        return start(line + 1) - (start(line) + static_cast<LRESULT>(length(line))) < 2;
    };
    size_t total = length(caret);
    for (LRESULT line = caret; line > 0 && total <= WrapLineLimit && wrapped(line - 1); --line)
        total += length(line - 1) + 1;
    for (LRESULT line = caret; line + 1 < count && total <= WrapLineLimit && wrapped(line); ++line)
        total += length(line + 1) + 1;
    return total;
}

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
    if (!wrapping) {
        wrapping = editControl;
        shown = &editControl;
        SetPropA(wrapping, LongLineViewProp, this);
        wrappingProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(wrapping, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WrappingProc)));
    }
    HWND wanted = LongestLine(text) > WrapLineLimit ? Unwrapped(wrapping) : wrapping;
    if (wanted)
        Switch(editControl, wanted, false);
}

void LongLineView::BeforeInsert(HWND& editControl, const std::string& inserted)
{
    if (editControl != wrapping || !wrapping)
        return;
    // The line the insert lands in joins the inserted text's first and last lines.
    if (LongestLine(inserted) + CaretLineLength(editControl) > WrapLineLimit)
        MoveToUnwrapped(editControl);
}

bool LongLineView::CaretLineTooLong(HWND editControl) const
{
    return editControl && editControl == wrapping &&
           static_cast<size_t>(GetWindowTextLengthA(editControl)) > WrapLineLimit &&
           CaretLineLength(editControl) > WrapLineLimit;
}

void LongLineView::MoveToUnwrapped(HWND& editControl)
{
    if (editControl == wrapping && Unwrapped(wrapping))
        Switch(editControl, unwrapped, true);
}

void LongLineView::Switch(HWND& editControl, HWND wanted, bool carry)
{
    if (!wanted || wanted == editControl)
        return;
    // Moving the text between the controls is no edit of the page; the
    // control it goes to records the edits that follow.
    UndoHistory& undo = gAppState->undo;
    UndoHistory::Quiet quiet(undo);
    undo.Attach(wanted);
    HWND from = editControl;
    HWND parent = GetParent(from);
    // The identifier goes first: neither control's emptying nor the carried
    // text is the page's change.
    SetWindowLongA(from, GWL_ID, 0);
    CarriedView carried;
    if (carry)
        carried.Take(from);
    SetWindowTextA(wanted, carry ? carried.text.c_str() : "");
    SetWindowLongA(wanted, GWL_ID, IDC_PAGE_EDIT);
    CopyFont(from, wanted);
    SendMessageA(wanted, EM_SETREADONLY, (GetWindowLongA(from, GWL_STYLE) & ES_READONLY) != 0, 0);
    if (carry)
        carried.Give(wanted);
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
    // Nothing is kept in the control put away: a later move of it costs
    // nothing. The caret goes to the start first, which Wine's control
    // empties much faster from.
    SendMessageA(from, EM_SETSEL, 0, 0);
    SetWindowTextA(from, "");
}

LRESULT CALLBACK LongLineView::WrappingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LongLineView* view = static_cast<LongLineView*>(GetPropA(window, LongLineViewProp));
    // Ctrl+V, Shift+Insert and the Paste command all paste; the paste goes to
    // whichever control shows the page once the text to come was looked at.
    const bool paste = message == WM_PASTE || (message == WM_CHAR && wParam == 0x16) ||
                       (message == WM_KEYDOWN && wParam == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) &&
                        !(GetKeyState(VK_CONTROL) & 0x8000));
    if (view && paste && view->shown && *view->shown == window &&
        !(GetWindowLongA(window, GWL_STYLE) & ES_READONLY)) {
        view->BeforeInsert(*view->shown, ClipboardText(window));
        if (*view->shown != window)
            return SendMessageA(*view->shown, WM_PASTE, 0, 0);
    }
    if (message == WM_NCDESTROY && view) {
        RemovePropA(window, LongLineViewProp);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(view->wrappingProc));
        return CallWindowProcA(view->wrappingProc, window, message, wParam, lParam);
    }
    return CallWindowProcA(view ? view->wrappingProc : DefWindowProcA, window, message, wParam, lParam);
}
