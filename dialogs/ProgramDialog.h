// What every dialog of the program has in common: a Unicode window, so that
// its caption and its controls answer WM_GETTEXT with the interface text in
// any code page (the frame paints what the window answers), and a place over
// the main window.
#pragma once
#include <windows.h>

// Runs dialog template templateId of the program's module modally, owned by
// owner, with proc as its procedure and param as WM_INITDIALOG's lParam, as
// DialogBoxParam does. The procedure takes and sends messages as before; only
// the window and its controls are made wide. Once it has handled WM_INITDIALOG
// the dialog is centred on owner within the work area.
INT_PTR RunProgramDialog(UINT templateId, HWND owner, DLGPROC proc, LPARAM param = 0);

// Moves window so that it is centred on over (on the work area of over's
// monitor when over is null, hidden or minimised), kept inside that work area.
void CentreOnWindow(HWND window, HWND over);
