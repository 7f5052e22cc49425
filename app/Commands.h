// The system menu with the page and language menus, and the command dispatcher.
#pragma once
#include <windows.h>

void BuildSystemMenu();
// The menus' pictures at the size for the window's DPI, in place of those it had.
void SetMenuBitmaps();

// Handles the commands of the menus; wParam is compared whole, so a value
// with a nonzero high word matches nothing. True when handled.
bool DispatchCommand(HWND window, WPARAM wParam, LPARAM lParam);

// Disables and grays, or enables, CMD_PAGE_DELETE in the page menu.
void EnableDeleteCommand(bool enable);

// Appends ".txt" to path unless it holds ".txt" anywhere (multibyte-aware,
// letter case counts). path has room for at least four more characters.
// True when it appended it.
bool AppendTextExtension(char* path);
