// The per-monitor DPI calls of newer systems, looked up at run time, and the
// device context's LOGPIXELSY where the system has none of them.
#include "app/Dpi.h"
#include "store/SystemLibrary.h"

namespace {
using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiProc = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiProc = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// user32 from the system folder; already loaded, as the program imports it.
HMODULE User32()
{
    static HMODULE user32 = LoadSystemLibrary("user32.dll");
    return user32;
}

UINT ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}
}

UINT WindowDpi(HWND window)
{
    static auto forWindow = FindProc<GetDpiForWindowProc>(User32(), "GetDpiForWindow");
    UINT dpi = forWindow && window ? forWindow(window) : 0;
    return dpi ? dpi : ScreenDpi();
}

int SystemMetricForDpi(int index, UINT dpi)
{
    static auto forDpi = FindProc<GetSystemMetricsForDpiProc>(User32(), "GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
}

void DisplayScale::SetTabFont(HFONT font)
{
    if (tabFont)
        DeleteObject(tabFont);
    tabFont = font;
}

HFONT CreateMessageFont(UINT dpi)
{
    // The wide structure: the call exists only in its wide form.
    static auto forDpi = FindProc<SystemParametersInfoForDpiProc>(User32(), "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW wide = {};
    wide.cbSize = sizeof(wide);
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(wide), &wide, 0, dpi))
        return CreateFontIndirectW(&wide.lfMessageFont);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return nullptr;
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
    return CreateFontIndirectA(&metrics.lfMessageFont);
}
