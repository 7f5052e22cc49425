// Where the Find dialog stands: out of the way of the match it selected.
#pragma once
#include <windows.h>

// When dialog's rectangle covers the selection of edit, moves the dialog
// below the selection's lines, or above them where there is no room below,
// within the work area; otherwise it stays where it is, wherever the user put it.
void MoveDialogOffSelection(HWND dialog, HWND edit);
