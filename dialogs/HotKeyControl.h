// The system's hot key control with the program's own key names: the control
// draws what the system calls a key, under Wine the X server's names
// ("Scroll_Lock", "Control_L"), where the program's texts say "Scroll Lock"
// and "Ctrl+Alt+Q".
#pragma once
#include <windows.h>

// Makes control, a hot key control, draw and answer WM_GETTEXT with the
// program's name of the key it holds (HotKeyName); while it holds no key it
// draws as before. Undone when the control is destroyed.
void ShowOwnKeyNames(HWND control);
