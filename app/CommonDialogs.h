// The system's save and font dialogs, from a module loaded on first use.
#pragma once
#include <windows.h>
#include <commdlg.h>

// As GetSaveFileNameA and ChooseFontA; FALSE also when the dialog module
// cannot be had.
BOOL ShowSaveDialog(OPENFILENAMEA& dialog);
BOOL ShowFontDialog(CHOOSEFONTA& chooser);
