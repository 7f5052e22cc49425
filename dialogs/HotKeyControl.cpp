// A subclass of the hot key control that draws the key under the program's name for it.
#include "dialogs/HotKeyControl.h"
#include "app/HotKey.h"
#include "store/AnsiText.h"
#include <commctrl.h>
#include <string>

namespace {
constexpr UINT_PTR SubclassId = 1;

// The program's name of the key the control holds; empty while it holds
// none, or only the modifiers the user is still holding down.
std::wstring ShownName(HWND control)
{
    WORD value = static_cast<WORD>(DefSubclassProc(control, HKM_GETHOTKEY, 0, 0));
    if (!LOBYTE(value))
        return std::wstring();
    return AnsiToWide(HotKeyName(HotKeyFromControl(value)).c_str());
}

// Drawn as the control draws its text: on the edit colours its parent gives,
// in its font, a border's width from its top left corner, with the caret
// after the name.
void Draw(HWND control, HDC dc, const std::wstring& name)
{
    int saved = SaveDC(dc);
    RECT client;
    GetClientRect(control, &client);
    bool enabled = IsWindowEnabled(control) != FALSE;
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(control), enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(control)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    int x = GetSystemMetrics(SM_CXBORDER), y = GetSystemMetrics(SM_CYBORDER);
    TextOutW(dc, x, y, name.c_str(), static_cast<int>(name.size()));
    SIZE extent = {};
    GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &extent);
    SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
    if (GetFocus() == control)
        SetCaretPos(x + extent.cx, y);
}

LRESULT CALLBACK OwnNamesProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        std::wstring name = ShownName(control);
        if (name.empty())
            break;
        PAINTSTRUCT paint;
        HDC dc = message == WM_PAINT ? BeginPaint(control, &paint) : reinterpret_cast<HDC>(wParam);
        Draw(control, dc, name);
        if (message == WM_PAINT)
            EndPaint(control, &paint);
        return 0;
    }
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        std::wstring name = ShownName(control);
        if (name.empty())
            break;
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(name.size());
        if (wParam == 0)
            return 0;
        size_t copied = name.size() < wParam ? name.size() : wParam - 1;
        wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
        name.copy(buffer, copied);
        buffer[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, OwnNamesProc, SubclassId);
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}
}

void ShowOwnKeyNames(HWND control)
{
    SetWindowSubclass(control, OwnNamesProc, SubclassId, 0);
}
