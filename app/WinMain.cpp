// Entry point: one instance, a hidden window, a hot key to show it.
#include "app/AppState.h"
#include "app/CaptureKey.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/HotKey.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/PurgeStart.h"
#include "store/CopyRecord.h"
#include "store/PagesFolder.h"
#include "res/resource.h"
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    AppendArguments append;
    StartCommand command = ParseCommandLine(arguments, &append);
    char folder[MAX_PATH];
    GetProgramFolder(folder, ARRAYSIZE(folder));
    // Before any hand-over: the purge looks at what runs itself.
    if (command == StartCommand::Purge || command == StartCommand::PurgeByUninstaller)
        return RunPurge(folder, command == StartCommand::PurgeByUninstaller);
    int exitCode = 0;
    if (HandToRunningInstance(instance, command, exitCode, append))
        return exitCode;

    gAppState = new AppState;
    AppState& app = *gAppState;
    app.instance = instance;
    app.pageList.SetVersion(MainWindowTitle);
    // The pages folder this copy was given, or the program folder.
    std::string pages;
    app.sync.listChosen = ReadPagesFolder(folder, pages);
    app.pageList.SetFolder(app.sync.listChosen ? pages.c_str() : folder);
    app.SeparateVersionsFromPageFiles();
    app.ApplyTypingJournals();

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES | ICC_HOTKEY_CLASS};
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
    app.StartFollowingFolder();
    RegisterShowHotKey(app.mainWindow);
    RegisterCaptureKey(app.mainWindow);
    // Without the hot key the window waits on the task bar instead, where a
    // second start can restore it.
    ShowWindow(app.mainWindow, app.hotKey.registered ? SW_HIDE : SW_SHOWMINNOACTIVE);
    UpdateWindow(app.mainWindow);

    LoadTaskSwitch();
    BuildSystemMenu();
    app.LabelMenus();
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    if (command == StartCommand::Show)
        ShowMainWindow(app.mainWindow);

    exitCode = RunMessageLoop(app.mainWindow, accelerators);
    app.StopFollowingFolder();

    UnregisterShowHotKey(app.mainWindow);
    UnregisterCaptureKey(app.mainWindow);
    ReleaseTaskSwitch();
    // After a session end the settings were saved already. Otherwise they are
    // written whole, so that keys changed by hand meanwhile are right again.
    if (!app.sessionEnded) {
        app.pageList.ForgetStored();
        app.pageList.Save();
    }
    RecordThisCopy();
    app.ReleaseLanguageModule();
    delete gAppState;
    return exitCode;
}
