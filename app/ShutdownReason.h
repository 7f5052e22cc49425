// The reason shown on the shut-down screen while the program holds a log-off up.
#pragma once
#include <windows.h>

// Gives Windows the reason that the text of pageName could not be saved.
// Nothing on systems without shut-down reasons.
void BlockShutdown(HWND window, const char* pageName);
// Takes a reason given earlier back.
void AllowShutdown(HWND window);
