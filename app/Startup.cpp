// Start-up pieces: program folder, window class and window, hot key, task switch, message loop.
#include "app/Startup.h"
#include "app/AppState.h"
#include "app/MainWindow.h"
#include "res/resource.h"

void GetProgramFolder(char* folder, DWORD size)
{
    DWORD length = GetModuleFileNameA(nullptr, folder, size);
    if (length >= size)
        length = size - 1;
    folder[length] = '\0';
    for (DWORD i = length; i-- > 0;) {
        if (folder[i] == '\\') {
            folder[i] = '\0';
            break;
        }
    }
}

bool RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_QUIRPAD), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = MainWindowClass;
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_QUIRPAD), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    return RegisterClassExA(&windowClass) != 0;
}

// A window that shows at least a corner of itself stays where the user put it.
bool KeepReachable(LONG& x, LONG& y, LONG& width, LONG& height)
{
    constexpr LONG MinWidth = 120, MinHeight = 100;   // room for the tab strip and some text
    constexpr LONG MinVisible = 100;
    bool changed = false;
    if (width < MinWidth) {
        width = PageList::DefaultWidth;
        changed = true;
    }
    if (height < MinHeight) {
        height = PageList::DefaultHeight;
        changed = true;
    }
    auto clamp = [](LONGLONG value) {
        return static_cast<LONG>(value > 0x3FFFFFFF ? 0x3FFFFFFF : value < -0x3FFFFFFF ? -0x3FFFFFFF : value);
    };
    RECT frame = {clamp(x), clamp(y), clamp(LONGLONG(x) + width), clamp(LONGLONG(y) + height)};
    RECT visible;
    HMONITOR monitor = MonitorFromRect(&frame, MONITOR_DEFAULTTONULL);
    if (monitor) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        GetMonitorInfoA(monitor, &info);
        if (IntersectRect(&visible, &frame, &info.rcWork) && visible.right - visible.left >= MinVisible &&
            visible.bottom - visible.top >= MinVisible)
            return changed;
    }
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left;
    y = work.top;
    width = width < work.right - work.left ? width : work.right - work.left;
    height = height < work.bottom - work.top ? height : work.bottom - work.top;
    return true;
}

void KeepWindowReachable(HWND window)
{
    RECT frame;
    if (!IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &frame))
        return;
    LONG x = frame.left, y = frame.top, width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (!KeepReachable(x, y, width, height))
        return;
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    PageList& list = gAppState->pageList;
    list.x = x;
    list.y = y;
    list.width = width;
    list.height = height;
}

HWND CreateMainWindow(HINSTANCE instance)
{
    PageList& list = gAppState->pageList;
    KeepReachable(list.x, list.y, list.width, list.height);
    return CreateWindowExA(WS_EX_CLIENTEDGE, MainWindowClass, MainWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           list.x, list.y, list.width, list.height, nullptr, nullptr, instance, nullptr);
}

void LoadTaskSwitch()
{
    gUser32 = LoadLibraryA("user32");
    if (!gUser32)
        return;
    gSwitchToThisWindow = reinterpret_cast<SwitchToThisWindowProc>(
        reinterpret_cast<void*>(GetProcAddress(gUser32, "SwitchToThisWindow")));
    if (!gSwitchToThisWindow) {
        FreeLibrary(gUser32);
        gUser32 = nullptr;
    }
}

void ReleaseTaskSwitch()
{
    if (gUser32)
        FreeLibrary(gUser32);
}

int RunMessageLoop(HWND window, HACCEL accelerators)
{
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Offered for the main window whatever the target, so the keys also
        // work while the edit control has the focus.
        if (!TranslateAcceleratorA(window, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
