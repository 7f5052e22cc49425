// The main window: tab strip, edit area, tool bars, and the local commands.
#pragma once
#include <windows.h>
#include "version.h"

constexpr char MainWindowClass[] = "QUIRPAD";
constexpr char MainWindowTitle[] = "quirpad - " QUIRPAD_VERSION_TEXT;

// What a later start asks of the running instance's main window.
constexpr UINT WM_QUIRPAD_SHOW = WM_APP + 1;            // show it as the hot key does
constexpr UINT WM_QUIRPAD_QUIT = WM_APP + 2;            // end as by the close button
// WM_QUIRPAD_QUIT's wParam for an end only with every text saved. The answer
// is QuitAnswerEnding when the window ends; any other says that a text could
// not be saved, and one from 0xC000 on is a global atom of that page's name,
// which the asking process reads and deletes.
constexpr WPARAM QuitOnlyIfSaved = 1;
constexpr LRESULT QuitAnswerEnding = 0;
constexpr LRESULT QuitAnswerCannotSave = 1;
constexpr UINT WM_QUIRPAD_KEEP_REACHABLE = WM_APP + 3;  // it has been shown: bring it onto a screen
// Do what the capture key does; the answer is CaptureAnswerAdded once the
// clipboard's text is in the page file (an instance without it answers 0).
constexpr UINT WM_QUIRPAD_CAPTURE = WM_APP + 4;
constexpr LRESULT CaptureAnswerAdded = 1;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void HideMainWindow(HWND window);
void ShowMainWindow(HWND window);

// The task-switch operation of user32, where the system has it.
using SwitchToThisWindowProc = void(WINAPI*)(HWND, BOOL);
extern HMODULE gUser32;
extern SwitchToThisWindowProc gSwitchToThisWindow;
