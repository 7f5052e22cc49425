// Prints what the running program's message boxes and dialogs say, for the
// launcher's tests: for each visible window of its process but the main
// one, the caption, then the text of each control, one line each, in UTF-8.
// Exit code 1 when no instance runs or none of its windows is open.
#include "app/MainWindow.h"
#include <cstdio>
#include <string>

namespace {
DWORD programProcess = 0;
HWND mainWindow = nullptr;
bool printed = false;

void PrintText(HWND window)
{
    // The stored text, as a screen reader gets it (WM_GETTEXT through the code page would not).
    WCHAR text[2048] = L"";
    GetWindowTextW(window, text, ARRAYSIZE(text));
    char utf8[ARRAYSIZE(text) * 3];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, ARRAYSIZE(utf8), nullptr, nullptr);
    if (length > 1)
        printf("%s\n", utf8);
}

BOOL CALLBACK OnChild(HWND child, LPARAM)
{
    PrintText(child);
    return TRUE;
}

BOOL CALLBACK OnTopWindow(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (window == mainWindow || process != programProcess || !IsWindowVisible(window))
        return TRUE;
    PrintText(window);
    EnumChildWindows(window, OnChild, 0);
    printed = true;
    return TRUE;
}
}

int main()
{
    mainWindow = FindWindowA(MainWindowClass, nullptr);
    if (!mainWindow)
        return 1;
    GetWindowThreadProcessId(mainWindow, &programProcess);
    EnumWindows(OnTopWindow, 0);
    return printed ? 0 : 1;
}
