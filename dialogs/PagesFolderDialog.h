// The pages folder dialog: the user names the folder that is to hold the
// page files (typed, pasted or browsed for), and the pages move there.
#pragma once
#include <windows.h>

// Runs the dialog modally, owned by owner. On OK the shown text is saved,
// the pages move to the folder given and the user is told what moved.
void RunPagesFolderDialog(HWND owner);

INT_PTR CALLBACK PagesFolderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
