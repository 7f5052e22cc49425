// The system's save, font and find dialogs, from a module loaded on first use.
#pragma once
#include <windows.h>
#include <commdlg.h>

// As GetSaveFileNameA and ChooseFontA; FALSE also when the dialog module
// cannot be had.
BOOL ShowSaveDialog(OPENFILENAMEA& dialog);
BOOL ShowFontDialog(CHOOSEFONTA& chooser);
// As FindTextA; null also when the dialog module cannot be had.
HWND ShowFindDialog(FINDREPLACEA& find);
