// The rebar with the page tool bar, the pin tool bar, their drawing in the dark
// theme, and pinning.
#pragma once
#include <windows.h>

HWND CreateRebar(HWND parent);          // also creates the page tool bar
HWND CreatePageToolbar(HWND parent);
HWND CreatePinToolbar(HWND parent);
// The rebar and both tool bars destroyed and made anew: they take the
// window's scale and the theme's colours as they are made.
void RemakeToolbars(HWND parent);
// Custom draw of the tool bars and the rebar's band (NM_CUSTOMDRAW) in the
// dark theme; CDRF_DODEFAULT where the control draws as it always has.
LRESULT ToolbarCustomDraw(NMHDR& header);
void SubclassWindow(HWND window, WNDPROC procedure);
LRESULT CALLBACK PageToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PinToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
