// The edit control's context menu: the program's own, with undo and redo
// beside the control's usual items, in the interface language.
#pragma once
#include <windows.h>

// The menu for edit as it stands, each item greyed when it would do nothing;
// the caller destroys it.
HMENU BuildEditMenu(HWND edit);
// Shows the menu at where (screen coordinates in the low and high words, or
// -1 for a menu key: then at the caret) and carries out the item chosen.
void ShowEditMenu(HWND edit, LPARAM where);
