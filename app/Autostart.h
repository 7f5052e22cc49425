// Start with Windows: a shortcut to the program in the user's Startup folder,
// which the user can also see and remove there; under the Linux launcher the
// desktop's autostart entry instead (app/LauncherLink.h).
#pragma once
#include <windows.h>
#include <string>

// The shortcut's path: <Startup folder>\quirpad.lnk, the folder made first
// with create. False when the system has no Startup folder.
bool StartupShortcutPath(std::string& path, bool create);

// The shortcut is there and starts this program file.
bool IsStartingWithWindows();

// Makes the shortcut (the program's file, started in the program's folder) or removes it.
bool SetStartWithWindows(bool on);

// The menu item's check mark from IsStartingWithWindows.
void RefreshAutostartCheck();

// The menu command: the other state than the Startup folder shows now; a warning when that fails.
void ToggleStartWithWindows(HWND window);
