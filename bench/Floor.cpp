// The least a Win32 program does here. Without arguments: one hidden window
// and a message loop, the floor of start-up and exit. With "show": the same
// window with an edit control, shown by the Scroll Lock hot key and hidden by
// Esc the way quirpad does it, the floor of showing and hiding.
#include <windows.h>
#include <cstring>

namespace {
HWND gEdit = nullptr;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (gEdit && wParam != SIZE_MINIMIZED)
            MoveWindow(gEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_HOTKEY:
        ShowWindow(window, SW_SHOWNORMAL);
        SetFocus(gEdit);
        SwitchToThisWindow(window, TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    bool show = strcmp(arguments, "show") == 0;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "QuirpadBenchFloor";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "floor", WS_OVERLAPPEDWINDOW, 120, 60, 350, 450,
                                  nullptr, nullptr, instance, nullptr);
    if (show) {
        gEdit = CreateWindowExA(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 0, 0,
                                window, reinterpret_cast<HMENU>(1041), instance, nullptr);
        RegisterHotKey(window, 1, 0, VK_SCROLL);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (show && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            ShowWindow(window, SW_MINIMIZE);
            ShowWindow(window, SW_HIDE);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
