// The program's dialogs as wide windows centred on the main window.
#include "dialogs/ProgramDialog.h"
#include "app/AppState.h"
#include <algorithm>

namespace {
// The dialog's own procedure and parameter, kept with the open dialog.
struct Hosted {
    DLGPROC proc;
    LPARAM param;
};
constexpr wchar_t HostedProperty[] = L"quirpad.dialog";

// The procedure DialogBoxParamW is given: a wide one, so the dialog window and
// its controls are wide. It hands every message to the dialog's procedure;
// the messages before WM_INITDIALOG (WM_SETFONT) are the dialog manager's.
INT_PTR CALLBACK HostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        Hosted* hosted = reinterpret_cast<Hosted*>(lParam);
        SetPropW(dialog, HostedProperty, hosted);
        INT_PTR result = hosted->proc(dialog, message, wParam, hosted->param);
        CentreOnWindow(dialog, GetWindow(dialog, GW_OWNER));
        return result;
    }
    Hosted* hosted = static_cast<Hosted*>(GetPropW(dialog, HostedProperty));
    if (!hosted)
        return FALSE;
    INT_PTR result = hosted->proc(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        RemovePropW(dialog, HostedProperty);
    return result;
}
}

INT_PTR RunProgramDialog(UINT templateId, HWND owner, DLGPROC proc, LPARAM param)
{
    Hosted hosted = {proc, param};
    return DialogBoxParamW(gAppState->instance, MAKEINTRESOURCEW(templateId), owner, HostProc,
                           reinterpret_cast<LPARAM>(&hosted));
}

void CentreOnWindow(HWND window, HWND over)
{
    bool onWindow = over && IsWindowVisible(over) && !IsIconic(over);
    MONITORINFO monitor = {sizeof(monitor)};
    HMONITOR where = onWindow ? MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST)
                              : MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(where, &monitor))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    const RECT& work = monitor.rcWork;
    RECT centre = work;
    if (onWindow)
        GetWindowRect(over, &centre);
    RECT own;
    GetWindowRect(window, &own);
    LONG width = own.right - own.left, height = own.bottom - own.top;
    LONG left = (centre.left + centre.right - width) / 2;
    LONG top = (centre.top + centre.bottom - height) / 2;
    // Inside the work area; its top left corner when it is the larger.
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
