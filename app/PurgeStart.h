// "quirpad.exe /purge": the uninstaller's removal of this copy's pages and
// settings (notebook/Purge.h). Refused while this folder's quirpad runs;
// typed by hand it asks first, and the uninstaller, which has asked already,
// passes "/uninstalling" with it. What stays is named, in a box by hand and
// on the standard output for the uninstaller.
#pragma once
#include <windows.h>

// The purge's exit code (notebook/Purge.h).
int RunPurge(const char* programFolder, bool fromUninstaller);
