// "Start with Windows": the shortcut in the Startup folder that the real
// quirpad.exe makes and removes, and the check mark that follows the folder.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "Shortcuts.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <string>

namespace {
// Tests the autostart command by what it leaves in the user's Startup folder. The first two tests
// post the command to a separate quirpad process and wait for the shortcut to appear, vanish or
// start the program; the third runs the application inside the test process, so that it can read
// the check mark in the system menu. All of them share this one shortcut path, which the fixture
// clears before and after each test.
std::string StartupShortcut()
{
    char folder[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::string(folder) + "\\quirpad.lnk";
}

// Ignores letter case, as Windows paths do: "C:\Quirpad.exe" and "c:\quirpad.exe" are the same
// file.
bool Same(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The Wine prefix is shared by every test of a run: no shortcut outlives a test.
class AutostartTest : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Shell links are COM objects, so COM has to be up on this thread before a test handles
        // one; TearDown gives it back.
        CoInitialize(nullptr);
        DeleteFileA(StartupShortcut().c_str());
    }
    void TearDown() override
    {
        DeleteFileA(StartupShortcut().c_str());
        CoUninitialize();
        ProgramTest::TearDown();
    }
};
}

TEST_F(AutostartTest, CheckingMakesAShortcutThatStartsTheProgramInItsFolderAndUncheckingRemovesIt)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(test::FileExists(StartupShortcut()));

    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_AUTOSTART, 0);
    // The posted command returns at once, so the test waits, and for a shortcut that can be read
    // rather than for a file that merely exists.
    ASSERT_TRUE(test::WaitUntil([] { return test::ReadShortcut(StartupShortcut()).read; }));
    test::Shortcut made = test::ReadShortcut(StartupShortcut());
    EXPECT_TRUE(Same(folder.File("quirpad.exe"), made.target)) << made.target;
    EXPECT_TRUE(Same(folder.Path(), made.folder)) << made.folder;
    EXPECT_FALSE(test::FindDialog(program.ProcessId())) << "no warning";

    // The same command again: with the shortcut present it removes it.
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_AUTOSTART, 0);
    EXPECT_TRUE(test::WaitUntil([] { return !test::FileExists(StartupShortcut()); }));
    ASSERT_TRUE(program.Close());
    // Looked at once more after the close, since an exit must not bring the shortcut back.
    EXPECT_FALSE(test::FileExists(StartupShortcut()));
}

TEST_F(AutostartTest, WhatTheShortcutStartsIsTheProgramHiddenInItsOwnFolder)
{
    {
        // This block ends the first program before the shortcut starts another, so the window
        // found by class name below is the new one's.
        test::Program program(folder.Path(), true);
        ASSERT_TRUE(program.Start());
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_AUTOSTART, 0);
        ASSERT_TRUE(test::WaitUntil([] { return test::ReadShortcut(StartupShortcut()).read; }));
        ASSERT_TRUE(program.Close());
    }
    // The language modules are found under the current directory only: a
    // start elsewhere would fall back to English and store language 0.
    test::WriteDword(test::MainKey, "language", 2);
    // What a log-on does with the Startup folder: open each shortcut, from
    // another current directory.
    test::ScratchFolder elsewhere;
    SHELLEXECUTEINFOA run = {};
    run.cbSize = sizeof(run);
    // Asks for the process handle, which may still be null after a success; that is why the
    // process is reached through its window and hProcess is closed only if set.
    run.fMask = SEE_MASK_NOCLOSEPROCESS;
    std::string shortcut = StartupShortcut();
    run.lpFile = shortcut.c_str();
    run.lpDirectory = elsewhere.Path().c_str();
    // Asks for a normal window, so a hidden start cannot come from this call.
    run.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExA(&run));
    HWND window = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (window = FindWindowA("QUIRPAD", nullptr)) != nullptr; }, 20000));
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The window can be found while it is still being set up; its pin tool bar shows that it has
    // come further before its visibility is judged.
    test::WaitUntil([&] { return GetDlgItem(window, IDC_PIN_TOOLBAR) != nullptr; });
    EXPECT_FALSE(IsWindowVisible(window)) << "starts hidden";

    PostMessageA(window, WM_CLOSE, 0, 0);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    ASSERT_TRUE(process);
    // The stored language is read only after the process has ended, so that a value written on the
    // way out counts too.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 10000));
    CloseHandle(process);
    if (run.hProcess)
        CloseHandle(run.hProcess);
    DWORD language = 0;
    EXPECT_TRUE(test::ReadDword(test::MainKey, "language", language));
    EXPECT_EQ(2u, language) << "started in the program's folder, where lang\\ru.dll is";
}

TEST_F(AutostartTest, TheCheckMarkShowsWhatTheStartupFolderHoldsAtEveryOpening)
{
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    char self[MAX_PATH];
    // The application runs inside the test, so the shortcut must point to the test's own
    // executable, not to quirpad.exe.
    GetModuleFileNameA(nullptr, self, ARRAYSIZE(self));
    struct Case {
        const char* folderHolds;
        void (*arrange)();
        bool checked;
    };
    // Static because arrange is a plain function pointer: only a lambda without captures converts
    // to one, and such a lambda can still use a static.
    static HWND window;
    window = app.mainWindow;
    // The order matters, as each row starts from the folder the row before left: the third deletes
    // what the second made, and the fifth issues the command while another program's shortcut has
    // the name.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the shortcut made by the menu command",
         [] { SendMessageA(window, WM_SYSCOMMAND, CMD_AUTOSTART, 0); }, true},
        {"nothing, the shortcut removed by hand", [] { DeleteFileA(StartupShortcut().c_str()); }, false},
        {"a shortcut of another program under that name",
         [] { EXPECT_TRUE(test::WriteShortcut(StartupShortcut(), "C:\\windows\\notepad.exe")); }, false},
        {"the shortcut made again by the command", [] { SendMessageA(window, WM_SYSCOMMAND, CMD_AUTOSTART, 0); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderHolds);
        c.arrange();
        // Whichever of the two the system sends when the menu opens.
        for (bool popup : {false, true}) {
            // Sets the mark to the wrong state first, so that the right one can only come from the
            // handling of the message below.
            CheckMenuItem(app.systemMenu, CMD_AUTOSTART, MF_BYCOMMAND | (c.checked ? MF_UNCHECKED : MF_CHECKED));
            // TRUE in the high word says that the menu opening is the window's system menu.
            if (popup)
                SendMessageA(app.mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(app.systemMenu),
                             MAKELPARAM(0, TRUE));
            else
                SendMessageA(app.mainWindow, WM_INITMENU, reinterpret_cast<WPARAM>(app.systemMenu), 0);
            UINT state = GetMenuState(app.systemMenu, CMD_AUTOSTART, MF_BYCOMMAND);
            EXPECT_EQ(c.checked, (state & MF_CHECKED) != 0) << (popup ? "WM_INITMENUPOPUP" : "WM_INITMENU");
        }
    }
    test::Shortcut made = test::ReadShortcut(StartupShortcut());
    // The last row's command has replaced the shortcut to notepad.exe.
    EXPECT_TRUE(Same(self, made.target)) << made.target;
}
