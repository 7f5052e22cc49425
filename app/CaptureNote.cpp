// The capture key's note: painted in the tool tip colours, gone after a while.
#include "app/CaptureNote.h"
#include "app/Accessibility.h"
#include "app/Dpi.h"

namespace {
// One fixed identifier: setting the timer again for a newer note replaces the pending one, so an
// earlier note's timeout can't hide the newer text early.
constexpr UINT_PTR HideTimer = 1;
// At 96 DPI: the distance from the pointer, the margin and the widest note.
constexpr int PointerGap = 16;
constexpr int Margin = 6;
constexpr int WidestNote = 360;

// The window's user data carries the font, so these free functions reach it without the
// CaptureNote object, which keeps ownership. Show stores it there before it measures or paints.
HFONT NoteFont(HWND window)
{
    return reinterpret_cast<HFONT>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The text's rectangle in the note's font, at most width wide.
RECT TextSize(HWND window, const std::wstring& text, int width)
{
    RECT size = {0, 0, width, 0};
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, NoteFont(window));
    // DT_CALCRECT draws nothing: it narrows the rectangle to a short single line, or wraps longer
    // text and extends the bottom.
    DrawTextW(dc, text.c_str(), -1, &size, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
    int length = GetWindowTextLengthW(window);
    // One character more for the terminating null that GetWindowTextW writes; the resize below
    // drops it again.
    std::wstring text(length + 1, L'\0');
    GetWindowTextW(window, &text[0], length + 1);
    text.resize(length);
    HGDIOBJ old = SelectObject(dc, NoteFont(window));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    int margin = MulDiv(Margin, GetDeviceCaps(dc, LOGPIXELSY), BaseDpi);
    InflateRect(&client, -margin, -margin);
    DrawTextW(dc, text.c_str(), -1, &client, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(window, &paint);
}
}

CaptureNote::~CaptureNote()
{
    // The window goes first, because its painting uses the font.
    if (window)
        DestroyWindow(window);
    if (font)
        DeleteObject(font);
}

LRESULT CALLBACK CaptureNote::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(window); return 0;
    // Never activated, and never in the way of a click.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_TIMER:
        // A window timer repeats until it is killed. The window is only hidden, so the next Show
        // uses it again.
        KillTimer(window, HideTimer);
        ShowWindow(window, SW_HIDE);
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void CaptureNote::Show(HINSTANCE instance, const std::wstring& text, UINT dpi)
{
    if (!window) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = CaptureNoteClass;
        RegisterClassW(&windowClass);
        // Layered and transparent: the mouse reaches the windows beneath it.
        window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                                     WS_EX_TRANSPARENT,
                                 CaptureNoteClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
        if (!window)
            return;
        SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    }
    if (!font || fontDpi != dpi) {
        if (font)
            DeleteObject(font);
        font = CreateMessageFont(dpi);
        fontDpi = dpi;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font));
    }
    SetWindowTextW(window, text.c_str());
    auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), BaseDpi); };
    RECT size = TextSize(window, text, scaled(WidestNote));
    int width = size.right + 2 * scaled(Margin), height = size.bottom + 2 * scaled(Margin);
    // Below and right of the pointer, kept on its monitor's work area.
    POINT pointer = {};
    GetCursorPos(&pointer);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int x = pointer.x + scaled(PointerGap), y = pointer.y + scaled(PointerGap);
    if (x + width > work.right)
        x = pointer.x - scaled(PointerGap) - width;
    if (y + height > work.bottom)
        y = pointer.y - scaled(PointerGap) - height;
    x = x < work.left ? work.left : x;
    y = y < work.top ? work.top : y;
    SetWindowPos(window, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window, nullptr, TRUE);
    SetTimer(window, HideTimer, CaptureNoteMs, nullptr);
    // Never focused, so a screen reader hears of it only from this.
    AnnounceAlert(window);
}
