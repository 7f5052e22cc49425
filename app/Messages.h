// Interface texts and the warnings that protect the user's text.
#pragma once
#include <windows.h>

// Loads string id from the current resource module into buffer; a string that
// a language module lacks comes from the program's own module.
int LoadInterfaceText(UINT id, char* buffer, int size);

// Warns with string textId that path could not be written, followed by the
// path and the system's reason for error. Shows nothing while the session ends.
void ShowWriteWarning(HWND owner, UINT textId, const char* path, DWORD error);

// A warning message box with the caption "Warning" of the interface language.
void ShowWarning(HWND owner, const char* text);

// Tells that path could not be written, as ShowWriteWarning does, and asks
// whether to close all the same and lose that text; true when the user says
// yes. Staying is the default.
bool AskToCloseUnsaved(HWND owner, const char* path, DWORD error);
