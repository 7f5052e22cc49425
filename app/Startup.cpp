// Start-up pieces: program folder, window class and window, hot key, task switch, message loop.
#include "app/Startup.h"
#include "app/AppState.h"
#include "app/FindDialog.h"
#include "app/MainWindow.h"
#include "app/Messages.h"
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

namespace {
// A rectangle that a hand-edited registry, or a monitor that has since gone,
// left off every screen or too small to use would make the window
// unreachable: it comes back at the top left of the work area. A window that
// shows at least a corner of itself stays where the user put it.
void KeepReachable(PageList& list)
{
    constexpr LONG MinWidth = 120, MinHeight = 100;   // room for the tab strip and some text
    constexpr LONG MinVisible = 100;
    if (list.width < MinWidth)
        list.width = PageList::DefaultWidth;
    if (list.height < MinHeight)
        list.height = PageList::DefaultHeight;
    auto clamp = [](LONGLONG value) {
        return static_cast<LONG>(value > 0x3FFFFFFF ? 0x3FFFFFFF : value < -0x3FFFFFFF ? -0x3FFFFFFF : value);
    };
    RECT frame = {clamp(list.x), clamp(list.y), clamp(LONGLONG(list.x) + list.width),
                  clamp(LONGLONG(list.y) + list.height)};
    RECT visible;
    HMONITOR monitor = MonitorFromRect(&frame, MONITOR_DEFAULTTONULL);
    if (monitor) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        GetMonitorInfoA(monitor, &info);
        if (IntersectRect(&visible, &frame, &info.rcWork) && visible.right - visible.left >= MinVisible &&
            visible.bottom - visible.top >= MinVisible)
            return;
    }
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    list.x = work.left;
    list.y = work.top;
    list.width = list.width < work.right - work.left ? list.width : work.right - work.left;
    list.height = list.height < work.bottom - work.top ? list.height : work.bottom - work.top;
}
}

HWND CreateMainWindow(HINSTANCE instance)
{
    PageList& list = gAppState->pageList;
    KeepReachable(list);
    return CreateWindowExA(WS_EX_CLIENTEDGE, MainWindowClass, MainWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           list.x, list.y, list.width, list.height, nullptr, nullptr, instance, nullptr);
}

void RegisterShowHotKey(HWND window)
{
    gAppState->hotKeyAtom = GlobalAddAtomA(HotKeyAtomName);
    gAppState->hotKeyRegistered = RegisterHotKey(window, gAppState->hotKeyAtom, 0, VK_SCROLL) != 0;
    if (!gAppState->hotKeyRegistered) {
        char text[300];
        LoadInterfaceText(IDS_HOTKEY_TAKEN, text, ARRAYSIZE(text));
        ShowWarning(window, text);
    }
}

void UnregisterShowHotKey(HWND window)
{
    UnregisterHotKey(window, gAppState->hotKeyAtom);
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
        // The Find dialog's keys are its own: Esc there closes it, not the window.
        if (IsFindDialogMessage(message))
            continue;
        // Offered for the main window whatever the target, so the keys also
        // work while the edit control has the focus.
        if (!TranslateAcceleratorA(window, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
