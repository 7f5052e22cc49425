// The main window's display scale. The program gives every pixel size it
// chooses at 96 DPI; the window's DPI scales it. Systems without per-monitor
// DPI calls give the screen's LOGPIXELSY instead.
#pragma once
#include <windows.h>

constexpr UINT BaseDpi = 96;
// Sent when the window has moved to a monitor of another DPI; the headers
// declare it only for newer target systems.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

class DisplayScale {
public:
    UINT Dpi() const { return dpi; }
    void Set(UINT value) { dpi = value ? value : BaseDpi; }
    // A size given at 96 DPI, at this scale (rounded half away from zero).
    int Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi), BaseDpi); }
    // The step of the drawn images for this scale, in halves of the 96-DPI
    // size: 2, 3 or 4. The largest step that is not bigger than the scale,
    // so an image never overflows the place scaled for it.
    int ImageStep() const { return dpi >= 2 * BaseDpi ? 4 : dpi * 2 >= 3 * BaseDpi ? 3 : 2; }
    // A 96-DPI image size at that step.
    int StepSize(int pixels) const { return pixels * ImageStep() / 2; }

    // The tab strip's font; the scale owns it and frees the one it replaces.
    void SetTabFont(HFONT font);

    DisplayScale() = default;
    DisplayScale(const DisplayScale&) = delete;
    DisplayScale& operator=(const DisplayScale&) = delete;
    ~DisplayScale() { SetTabFont(nullptr); }

private:
    UINT dpi = BaseDpi;
    HFONT tabFont = nullptr;
};

// The DPI of the window's monitor; 96 when nothing tells.
UINT WindowDpi(HWND window);
// GetSystemMetricsForDpi where user32 has it; else the metric at the
// system's own DPI, scaled from it to dpi.
int SystemMetricForDpi(int index, UINT dpi);
// The system's message font at dpi (SystemParametersInfoForDpi where user32
// has it, else the system's, scaled from its own DPI); null when none.
HFONT CreateMessageFont(UINT dpi);
