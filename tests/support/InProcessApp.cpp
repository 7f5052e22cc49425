// In-process application: the same steps as WinMain, without the message loop.
#include "InProcessApp.h"
#include "TestSupport.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include <commctrl.h>

namespace test {

namespace {
// Runs in the constructor's initialiser list, because the app member is a reference and needs an
// object to bind to. The global owns the state until the destructor deletes it.
AppState& MakeApp(const std::string& folder)
{
    gAppState = new AppState;
    gAppState->instance = GetModuleHandleA(nullptr);
    gAppState->pageList.SetVersion(MainWindowTitle);
    gAppState->pageList.SetFolder(folder.c_str());
    return *gAppState;
}
}

InProcessApp::InProcessApp(const std::string& folder)
    : app(MakeApp(folder))
{
    // A window class can be registered once per process, while tests build many of these objects.
    // The flag takes the result of the registration, so a failed one is tried again next time.
    static bool registered = false;
    if (!registered) {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        registered = RegisterMainWindowClass(app.instance);
    }
    app.mainWindow = CreateMainWindow(app.instance);
    BuildSystemMenu();
    app.LabelMenus();
}

InProcessApp::~InProcessApp()
{
    DestroyWindow(app.mainWindow);
    MSG quit;
    // A WM_QUIT left in this thread's queue would end the next message loop or modal box in the
    // same test process.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    app.ReleaseLanguageModule();
    delete gAppState;
    gAppState = nullptr;
}

void InProcessApp::Type(const std::string& text) const
{
    // As typing does, through the control's own editing, which notifies the change.
    SendMessageA(app.editControl, EM_SETSEL, 0, -1);
    // TRUE lets the replacement be undone. The selection from 0 to -1 covers the whole text.
    SendMessageA(app.editControl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

DialogAnswer::DialogAnswer(int button)
    : button(button)
{
    watcher = std::thread([this] {
        while (!stop) {
            if (HWND box = FindDialog(GetCurrentProcessId())) {
                Sleep(50);   // let the box finish its own set-up
                caption = WindowText(box);
                text = DialogText(box);
                // Set after both strings are complete. The atomic store publishes them to the
                // test's thread, and Text and Caption return an empty string until then.
                seen = true;
                // Posted, not sent, so the watcher does not wait for the box to handle its answer.
                PostMessageA(box, WM_COMMAND, this->button, 0);
                return;
            }
            Sleep(20);
        }
    });
}

DialogAnswer::~DialogAnswer()
{
    // Must come before the join: if no box ever showed, the watcher would otherwise loop for good.
    stop = true;
    watcher.join();
}

std::string DialogAnswer::Text() const { return seen ? text : std::string(); }
std::string DialogAnswer::Caption() const { return seen ? caption : std::string(); }

}
