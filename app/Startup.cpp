// Start-up pieces: program folder, window class and window, hot key, task switch, message loop.
#include "app/Startup.h"
#include "app/AppState.h"
#include "app/FindDialog.h"
#include "app/MainWindow.h"
#include "app/Messages.h"
#include "store/SystemLibrary.h"
#include "res/resource.h"
#include "store/AnsiText.h"
#include <string>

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

namespace {
// Cuts a path at its last backslash, leaving the folder.
void CutToFolder(std::wstring& path)
{
    size_t slash = path.rfind(L'\\');
    path.resize(slash == std::wstring::npos ? 0 : slash);
}
}

bool ProgramFolderSurvivesCodePage(std::wstring& folder)
{
    wchar_t wide[4 * MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, wide, ARRAYSIZE(wide));
    if (length == 0 || length >= ARRAYSIZE(wide))
        return true;   // nothing to compare with
    folder.assign(wide, length);
    CutToFolder(folder);
    char narrow[MAX_PATH];
    GetProgramFolder(narrow, ARRAYSIZE(narrow));
    return AnsiToWide(narrow) == folder;
}

void WarnIfFolderUnusable(HWND window)
{
    std::wstring folder;
    if (ProgramFolderSurvivesCodePage(folder))
        return;
    // The wide box, so the folder shows with the letters that the ANSI
    // interfaces turn into others.
    std::wstring message = InterfaceText(IDS_FOLDER_UNUSABLE) + L"\n\n" + folder;
    MessageBoxW(window, message.c_str(), InterfaceText(IDS_WARNING_CAPTION, 50).c_str(), MB_OK | MB_ICONWARNING);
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
    // The program imports user32, so it is loaded already, from the system's
    // own folder: asking for it by name through the library search could find
    // a file of that name in the program's or the current folder instead.
    gUser32 = GetModuleHandleA("user32.dll");
    if (!gUser32)
        return;
    gSwitchToThisWindow = FindProc<SwitchToThisWindowProc>(gUser32, "SwitchToThisWindow");
    if (!gSwitchToThisWindow)
        gUser32 = nullptr;
}

void ReleaseTaskSwitch()
{
    // Not loaded by the program, so not released by it either.
    gSwitchToThisWindow = nullptr;
    gUser32 = nullptr;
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
