// Find: the system's own Find dialog, modeless and owned by the main window,
// and the search again with the last text and options.
#pragma once
#include <windows.h>

// Opens the dialog, or brings it forward, with the selection (on one line)
// as the text to find.
void OpenFindDialog(HWND window);
// The last search again, down or up; nothing when there was none yet.
void FindAgain(HWND window, bool down);

// For the message loop: true when the dialog took the message, which must
// then go no further (not to the accelerators: Esc there closes the dialog).
bool IsFindDialogMessage(MSG& message);

// The dialog's registered message to its owner, and its handler.
bool IsFindMessage(UINT message);
LRESULT OnFindMessage(HWND window, LPARAM lParam);

// The dialog hides with the main window and comes back with it.
void HideFindDialog();
void RestoreFindDialog();
