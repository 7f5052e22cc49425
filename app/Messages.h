// Interface texts and the warnings that protect the user's text.
#pragma once
#include <windows.h>
#include <string>

// Loads string id from the current resource module into buffer; a string that
// a language module lacks comes from the program's own module.
int LoadInterfaceText(UINT id, char* buffer, int size);

// Warns with string textId that path could not be written, followed by the
// path and the system's reason for error. Shows nothing while the session ends.
void ShowWriteWarning(HWND owner, UINT textId, const char* path, DWORD error);

// Puts insert in the place of the first "%s" of text; false when text has none.
// Composed, never formatted: the text may come from a language module, whose
// other "%" signs must stay as they are.
bool InsertAtMarker(std::string& text, const std::string& insert);

// A warning message box with the caption "Warning" of the interface language.
void ShowWarning(HWND owner, const char* text);

// Tells that path could not be written, as ShowWriteWarning does, and asks
// whether to close all the same and lose that text; true when the user says
// yes. Staying is the default.
bool AskToCloseUnsaved(HWND owner, const char* path, DWORD error);
