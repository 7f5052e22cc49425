// The steps of start-up and teardown, shared by WinMain and the tests.
#pragma once
#include <windows.h>
#include <string>

constexpr char HotKeyAtomName[] = "HALVO::QPD::SHOW";

// The folder of the program's file, without a trailing backslash.
void GetProgramFolder(char* folder, DWORD size);

// Whether the program folder's name is the same through the ANSI interfaces
// as in Unicode; folder gets the Unicode name. Page files cannot be kept in a
// folder whose letters the ANSI code page lacks: their paths would not name it.
bool ProgramFolderSurvivesCodePage(std::wstring& folder);
// Warns once, at start-up, when pages cannot be kept in the program folder.
void WarnIfFolderUnusable(HWND window);

bool RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);

// Registers Scroll Lock on the window; warns once when another program holds it.
void RegisterShowHotKey(HWND window);
void UnregisterShowHotKey(HWND window);

// Looks up SwitchToThisWindow in the user32 that the program imports, where it has it.
void LoadTaskSwitch();
void ReleaseTaskSwitch();

// Runs until the quit message; returns its exit code.
int RunMessageLoop(HWND window, HACCEL accelerators);
