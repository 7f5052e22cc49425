// The main window: tab strip, edit area, tool bars, and the local commands.
#pragma once
#include <windows.h>

constexpr char MainWindowClass[] = "QUIRPAD";
constexpr char MainWindowTitle[] = "quirpad - 0.3.0321";

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void HideMainWindow(HWND window);
void ShowMainWindow(HWND window);

// The task-switch operation of user32, where the system has it.
using SwitchToThisWindowProc = void(WINAPI*)(HWND, BOOL);
extern HMODULE gUser32;
extern SwitchToThisWindowProc gSwitchToThisWindow;
