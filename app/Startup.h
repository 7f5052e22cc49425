// The steps of start-up and teardown, shared by WinMain and the tests.
#pragma once
#include <windows.h>

// The folder of the program's file, without a trailing backslash.
void GetProgramFolder(char* folder, DWORD size);

bool RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);

// A window rectangle that shows too little of itself on every monitor (one
// gone since, or a hand-edited registry) comes back at the top left of the
// work area; one too small to use gets the default size. True when changed.
bool KeepReachable(LONG& x, LONG& y, LONG& width, LONG& height);
// The same for the shown main window, which is moved and its rectangle kept.
void KeepWindowReachable(HWND window);

// Looks up SwitchToThisWindow in user32, keeping the library only if it has it.
void LoadTaskSwitch();
void ReleaseTaskSwitch();

// Runs until the quit message; returns its exit code.
int RunMessageLoop(HWND window, HACCEL accelerators);
