// Moving the Find dialog off the match it found, as the system's editors do.
#include "app/FindPlacement.h"

namespace {
// The selection's lines on the screen, from the first selected character to
// the end of the last one.
bool SelectionRect(HWND edit, RECT& selection)
{
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end <= start)
        return false;
    LRESULT first = SendMessageA(edit, EM_POSFROMCHAR, start, 0);
    // The end is exclusive: for a selection of 3 to 8 the last character is 7. Asking for 8 could
    // give a place on the next line, or none.
    LRESULT last = SendMessageA(edit, EM_POSFROMCHAR, end - 1, 0);
    if (first == -1 || last == -1)
        return false;
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(edit);
    // A fresh device context holds the system font, so the control's own is selected for measuring
    // and the old one put back before release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    POINT from = {static_cast<short>(LOWORD(first)), static_cast<short>(HIWORD(first))};
    POINT to = {static_cast<short>(LOWORD(last)), static_cast<short>(HIWORD(last))};
    RECT client;
    GetClientRect(edit, &client);
    // A match over several lines takes their whole width.
    selection.left = to.y == from.y ? from.x : client.left;
    // The position is the character's left edge; adding the font's widest character covers it
    // whatever its width.
    selection.right = to.y == from.y ? to.x + metrics.tmMaxCharWidth : client.right;
    selection.top = from.y;
    selection.bottom = to.y + metrics.tmHeight;
    // Converted to screen coordinates, to be comparable with the dialog's window rectangle.
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&selection), 2);
    return true;
}
}

void MoveDialogOffSelection(HWND dialog, HWND edit)
{
    RECT selection, frame, overlap;
    if (!SelectionRect(edit, selection) || !GetWindowRect(dialog, &frame) ||
        !IntersectRect(&overlap, &selection, &frame))
        return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    // The monitor is the selection's, even when the dialog stands mostly on another.
    if (!GetMonitorInfoA(MonitorFromRect(&selection, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    int height = frame.bottom - frame.top;
    int width = frame.right - frame.left;
    constexpr int Gap = 4;
    // With a work area ending at 1040 and a dialog 200 high, a selection from 500 to 520 gives top
    // 524. One from 900 to 920 would end at 1124, so top becomes 696.
    int top = selection.bottom + Gap;
    if (top + height > work.bottom)
        top = selection.top - Gap - height;
    if (top < work.top)
        top = work.top;
    int left = frame.left;
    if (left + width > work.right)
        left = work.right - width;
    // Tested after the right edge, so a dialog wider than the work area keeps its left side
    // visible.
    if (left < work.left)
        left = work.left;
    // Not activating leaves the keyboard focus where it was.
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
