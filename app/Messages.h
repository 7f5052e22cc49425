// Interface texts and the warnings that protect the user's text.
#pragma once
#include <windows.h>
#include <string>

// Loads string id from the current resource module into buffer, as UTF-16:
// every text of a language module reaches the screen through the wide calls,
// so it reads as written whatever the system's code page is. A string that a
// language module lacks, or that cannot be read from it, comes from the
// program's own module.
int LoadInterfaceText(UINT id, wchar_t* buffer, int size);
// The same as a string, at most size - 1 units long.
std::wstring InterfaceText(UINT id, int size = 300);

// Sets the caption of an ANSI window, a dialog of the program, in UTF-16: its
// own procedure would take the text in the code page, so the default
// procedure's wide form is given it, which keeps the text as it is.
void SetCaption(HWND window, const std::wstring& text);

// Warns with string textId that path could not be written, followed by the
// path and the system's reason for error. Shows nothing while the session ends.
void ShowWriteWarning(HWND owner, UINT textId, const char* path, DWORD error);

// Puts insert in the place of the first "%s" of text; false when text has none.
// Composed, never formatted: the text may come from a language module, whose
// other "%" signs must stay as they are.
bool InsertAtMarker(std::wstring& text, const std::wstring& insert);

// A warning message box with the caption "Warning" of the interface language.
void ShowWarning(HWND owner, const std::wstring& text);

// Tells that path could not be written, as ShowWriteWarning does, and asks
// whether to close all the same and lose that text; true when the user says
// yes. Staying is the default.
bool AskToCloseUnsaved(HWND owner, const char* path, DWORD error);

// The system's reason for error, in UTF-16.
std::wstring SystemReason(DWORD error);
