// The earlier texts of the current page: the kept versions and the files kept
// beside its file, a preview of each, and Restore.
#pragma once
#include "notebook/PageHistory.h"
#include <windows.h>
#include <string>

// Runs the dialog modally, owned by owner, for the current page.
void RunEarlierTextsDialog(HWND owner);

// One row of the list: the time, the size and the first line of the file.
// firstBytes is the start of the file, enough for its first line.
std::wstring DescribeEarlierText(const HistoryEntry& entry, const std::string& firstBytes, const wchar_t* besideLabel);

// Puts text in the place of the current page's text as an edit of the user's
// (the edit control's undo takes it back, and it is saved as typing is);
// the text it replaces is kept as a version first. False on a read-only page.
bool RestoreEarlierText(const std::string& text);

INT_PTR CALLBACK EarlierTextsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
