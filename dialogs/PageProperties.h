// The page properties dialog: names a new page or renames the current one, and chooses its font.
#pragma once
#include <windows.h>

INT_PTR CALLBACK PagePropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void LoadPropertiesTexts(HWND dialog);

