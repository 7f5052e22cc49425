// The hot key dialog: the user presses the keys that are to show the window.
#pragma once
#include <windows.h>

// Runs the dialog modally, owned by owner. The chosen key is registered and
// stored when the user confirms it; a key that another program holds is refused
// and the dialog stays open.
void RunHotKeyDialog(HWND owner);

INT_PTR CALLBACK HotKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
