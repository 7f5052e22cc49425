// What the uninstaller's "Also remove my pages and settings" removes, by the
// program's own naming rules ("quirpad.exe /purge"): the files of the pages
// the settings list, the files kept beside them, the earlier texts in the
// folder's history, and the settings when no other copy uses them. Nothing
// else in the folder is touched, whatever its name.
#pragma once

// The exit codes of "quirpad.exe /purge".
constexpr int PurgeDone = 0;
constexpr int PurgeSettingsKept = 3;   // another copy uses the settings
constexpr int PurgeIncomplete = 4;     // a file of the program's could not be deleted

int PurgeCopy(const char* programFolder);
