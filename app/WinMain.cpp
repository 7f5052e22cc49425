// Entry point: one instance, a hidden window, Scroll Lock to show it.
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {
// Brings the window of a running instance forward; false when there is none.
bool BringRunningForward()
{
    HWND running = FindWindowA(MainWindowClass, nullptr);
    if (!running)
        return false;
    if (IsIconic(running))
        ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

// Starts at the same moment would all find no window yet. The first start
// holds this mutex for as long as it runs; a later one waits for its window.
bool IsFirstInstance()
{
    CreateMutexA(nullptr, FALSE, "Local\\QUIRPAD");
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    for (int waited = 0; waited < 10000 && !BringRunningForward(); waited += 50)
        Sleep(50);
    return false;
}
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (BringRunningForward() || !IsFirstInstance())
        return 0;

    char folder[MAX_PATH];
    GetProgramFolder(folder, ARRAYSIZE(folder));

    gAppState = new AppState;
    AppState& app = *gAppState;
    app.instance = instance;
    app.pageList.SetVersion(MainWindowTitle);
    app.pageList.SetFolder(folder);

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    if (!RegisterMainWindowClass(instance)) {
        MessageBoxA(nullptr, "Window Registration Failed!", "Error!", MB_ICONWARNING | MB_OK);
        return 0;
    }
    app.mainWindow = CreateMainWindow(instance);
    if (!app.mainWindow) {
        MessageBoxA(nullptr, "Window Creation Failed!", "Error!", MB_ICONWARNING | MB_OK);
        return 0;
    }

    WarnIfFolderUnusable(app.mainWindow);
    RegisterShowHotKey(app.mainWindow);
    // Without the hot key the window waits on the task bar instead, where a
    // second start can restore it.
    ShowWindow(app.mainWindow, app.hotKeyRegistered ? SW_HIDE : SW_SHOWMINNOACTIVE);
    UpdateWindow(app.mainWindow);

    LoadTaskSwitch();
    BuildSystemMenu();
    app.LabelMenus();
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));

    int exitCode = RunMessageLoop(app.mainWindow, accelerators);

    UnregisterShowHotKey(app.mainWindow);
    ReleaseTaskSwitch();
    // After a session end the settings were saved already. Otherwise they are
    // written whole, so that keys changed by hand meanwhile are right again.
    if (!app.sessionEnded) {
        app.pageList.ForgetStored();
        app.pageList.Save();
    }
    app.ReleaseLanguageModule();
    delete gAppState;
    return exitCode;
}
