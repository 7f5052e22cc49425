// The steps of start-up and teardown, shared by WinMain and the tests.
#pragma once
#include <windows.h>

constexpr char HotKeyAtomName[] = "HALVO::QPD::SHOW";

// The folder of the program's file, without a trailing backslash.
void GetProgramFolder(char* folder, DWORD size);

bool RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);

// Registers Scroll Lock on the window; warns once when another program holds it.
void RegisterShowHotKey(HWND window);
void UnregisterShowHotKey(HWND window);

// Looks up SwitchToThisWindow in user32, keeping the library only if it has it.
void LoadTaskSwitch();
void ReleaseTaskSwitch();

// Runs until the quit message; returns its exit code.
int RunMessageLoop(HWND window, HACCEL accelerators);
