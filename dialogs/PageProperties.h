// The page properties dialog: names a new page or renames the current one, and chooses its font.
#pragma once
#include <windows.h>

INT_PTR CALLBACK PagePropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void LoadPropertiesTexts(HWND dialog);

// The dialog's own check of a name, for a page that /append makes: true when
// the dialog would refuse it (see IsRefusedName in PageProperties.cpp).
bool IsRefusedPageName(const char* name, bool adding);
