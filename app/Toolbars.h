// The rebar with the page tool bar, the pin tool bar, and pinning.
#pragma once
#include <windows.h>

HWND CreateRebar(HWND parent);          // also creates the page tool bar
HWND CreatePageToolbar(HWND parent);
HWND CreatePinToolbar(HWND parent);
void SubclassWindow(HWND window, WNDPROC procedure);
LRESULT CALLBACK PageToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PinToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
