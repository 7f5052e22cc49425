// What the real quirpad.exe tells the Linux launcher and takes from it
// through the environment the launcher gives it: the key, in the X key
// syntax, in the key file at each start, and "Start with Windows" as the
// desktop's autostart entry copied from the launcher's file.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <shlobj.h>
#include <string>

namespace {
constexpr const char* LauncherVariables[] = {"QUIRPAD_KEY_FILE", "QUIRPAD_KEY_ANSWER", "QUIRPAD_AUTOSTART", "QUIRPAD_AUTOSTART_ENTRY",
                                            "QUIRPAD_BIND_COMMAND", "QUIRPAD_BIND_PLACE",
                                            "QUIRPAD_CAPTURE_KEY_FILE", "QUIRPAD_CAPTURE_KEY_ANSWER"};

std::string StartupShortcut()
{
    char folder[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::string(folder) + "\\quirpad.lnk";
}

// The started program inherits this process's environment, as it does the launcher's.
class LauncherLinkTest : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        DeleteFileA(StartupShortcut().c_str());
        SetEnvironmentVariableA("QUIRPAD_KEY_FILE", folder.File("key").c_str());
    }
    void TearDown() override
    {
        for (const char* name : LauncherVariables)
            SetEnvironmentVariableA(name, nullptr);
        DeleteFileA(StartupShortcut().c_str());
        ProgramTest::TearDown();
    }
};
}

TEST_F(LauncherLinkTest, EachStartWritesTheStoredKeyInTheXKeySyntax)
{
    struct Case {
        DWORD setting;
        const char* written;
    } cases[] = {
        {0, "Scroll_Lock\n"},
        {MAKELONG('Q', MOD_CONTROL | MOD_ALT), "Control+Alt+q\n"},
        {MAKELONG(VK_F9, MOD_CONTROL | MOD_SHIFT), "Control+Shift+F9\n"},
        {MAKELONG('7', MOD_ALT | MOD_WIN), "Alt+Mod4+7\n"},
        {MAKELONG(VK_NUMPAD5, MOD_CONTROL | MOD_ALT), "Control+Alt+KP_5\n"},
        {MAKELONG(VK_OEM_2, MOD_CONTROL | MOD_ALT), "Control+Alt+slash\n"},
        {MAKELONG(VK_NEXT, MOD_CONTROL | MOD_ALT), "Control+Alt+Next\n"},
        // No X name: an empty line, which the launcher reports.
        {MAKELONG(VK_LAUNCH_MAIL, MOD_CONTROL | MOD_ALT), "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        test::ResetRegistry();
        test::WriteDword(test::MainKey, "hotkey", c.setting);
        DeleteFileA(folder.File("key").c_str());
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        EXPECT_TRUE(test::WaitUntil([&] { return test::FileText(folder.File("key")) == c.written; }))
            << test::FileText(folder.File("key"));
        ASSERT_TRUE(program.Close());
    }
}

TEST_F(LauncherLinkTest, StartWithWindowsMakesAndRemovesTheAutostartEntryAndNoShortcut)
{
    // Folders the program has to make, as a fresh home lacks ~/.config/autostart.
    std::string entry = folder.File("config\\autostart\\quirpad.desktop");
    std::string content = "[Desktop Entry]\nType=Application\nExec=sh \"/x/quirpad.sh\"\n";
    test::WriteFileBytes(folder.File("entry.desktop"), content);
    SetEnvironmentVariableA("QUIRPAD_AUTOSTART", entry.c_str());
    SetEnvironmentVariableA("QUIRPAD_AUTOSTART_ENTRY", folder.File("entry.desktop").c_str());
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());

    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_AUTOSTART, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return test::FileExists(entry); }));
    EXPECT_TRUE(test::WaitUntil([&] { return test::FileText(entry) == content; })) << test::FileText(entry);
    EXPECT_FALSE(test::FileExists(StartupShortcut()));
    EXPECT_FALSE(test::FindDialog(program.ProcessId())) << "no warning";

    // The check mark follows the entry: one made by hand is turned off.
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_AUTOSTART, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(entry); }));
    test::WriteFileBytes(entry, "by hand");
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_AUTOSTART, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(entry); }));
    EXPECT_FALSE(test::FileExists(StartupShortcut()));
    ASSERT_TRUE(program.Close());
}

TEST_F(LauncherLinkTest, WhereTheKeyCannotBeBoundHotKeySaysWhatToBindAndWhere)
{
    const std::string command = "sh \"/home/u/.local/share/quirpad/program/quirpad.sh\" --show";
    const std::string place = "KDE Plasma: System Settings, Shortcuts, Add New, Command or Script";
    struct Case {
        const char* what;
        bool byHand;
        BYTE key;
        const char* says;   // in the box after OK, or null for no box
    } cases[] = {
        {"the launcher binds it", false, 'Q', nullptr},
        {"the desktop does not let it", true, 'Q', "does not let quirpad bind Ctrl+Alt+Q"},
        {"a key with no X name", false, VK_LAUNCH_MAIL, "has no name on a Linux desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetRegistry();
        SetEnvironmentVariableA("QUIRPAD_BIND_COMMAND", c.byHand ? command.c_str() : nullptr);
        SetEnvironmentVariableA("QUIRPAD_BIND_PLACE", c.byHand ? place.c_str() : nullptr);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), "Hot key")) != nullptr; }));
        SendMessageA(GetDlgItem(dialog, IDC_HOTKEY), HKM_SETHOTKEY, MAKEWORD(c.key, HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        if (c.says) {
            HWND box = nullptr;
            ASSERT_TRUE(test::WaitUntil([&] { return (box = test::FindDialog(program.ProcessId(), "Warning")) != nullptr; }));
            std::string text = test::DialogText(box);
            EXPECT_NE(std::string::npos, text.find(c.says)) << text;
            if (c.byHand) {
                EXPECT_NE(std::string::npos, text.find(command)) << text;
                EXPECT_NE(std::string::npos, text.find(place)) << text;
            }
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); })) << "the key is taken all the same";
        EXPECT_FALSE(test::FindDialog(program.ProcessId()));
        ASSERT_TRUE(program.Close());
    }
}

namespace {
// The launcher's side of a key change, as its watcher does it: a key that
// differs from the one answered last, or one whose answer is gone, is
// answered; Control+Alt+w is a GNOME shortcut's.
struct LauncherAnswers {
    std::string key, answer;
    volatile LONG stop = 0;
};

DWORD WINAPI PlayLauncher(void* data)
{
    LauncherAnswers& a = *static_cast<LauncherAnswers*>(data);
    std::string answered;
    while (!a.stop) {
        std::string key = test::FileText(a.key);
        if (!key.empty() && (key != answered || !test::FileExists(a.answer))) {
            answered = key;
            // UTF-8, as the desktop's settings give a shortcut's name.
            std::string holder = key == "Control+Alt+w\n"
                                     ? "the GNOME shortcut '\xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB8' ('gedit') has it"
                                     : "";
            test::WriteFileBytes(a.answer, key + holder + "\n");
        }
        Sleep(20);
    }
    return 0;
}
}

// The launcher answers each key in QUIRPAD_KEY_ANSWER: a key the desktop has
// for something else keeps the dialog open with the launcher's words and the
// old key; an empty answer takes the key. A thread plays the launcher.
TEST_F(LauncherLinkTest, AKeyTheDesktopHasIsRefusedInTheDialogWithTheLaunchersWords)
{
    const std::string keyFile = folder.File("key");
    const std::string answerFile = folder.File("answer");
    SetEnvironmentVariableA("QUIRPAD_KEY_ANSWER", answerFile.c_str());
    LauncherAnswers answers{keyFile, answerFile};
    HANDLE launcher = CreateThread(nullptr, 0, PlayLauncher, &answers, 0, nullptr);
    ASSERT_TRUE(launcher);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(test::WaitUntil([&] { return test::FileText(keyFile) == "Scroll_Lock\n"; }));

    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), "Hot key")) != nullptr; }));
    SendMessageA(GetDlgItem(dialog, IDC_HOTKEY), HKM_SETHOTKEY, MAKEWORD('W', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    wchar_t status[256] = L"";
    EXPECT_TRUE(test::WaitUntil([&] {
        GetDlgItemTextW(dialog, IDC_HOTKEY_STATUS, status, 256);
        return wcsstr(status, L"'\x0417\x0430\x043C\x0435\x0442\x043A\x0438' ('gedit') has it") != nullptr;
    })) << "the status line names the shortcut that has the key";
    EXPECT_NE(nullptr, wcsstr(status, L"Ctrl+Alt+W"));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
    DWORD stored = 0;
    EXPECT_FALSE(test::ReadDword(test::MainKey, "hotkey", stored) && stored != 0) << "the old key stays";

    SendMessageA(GetDlgItem(dialog, IDC_HOTKEY), HKM_SETHOTKEY, MAKEWORD('E', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); })) << "a key the launcher binds is taken";
    EXPECT_TRUE(test::ReadDword(test::MainKey, "hotkey", stored));
    EXPECT_EQ(static_cast<DWORD>(MAKELONG('E', MOD_CONTROL | MOD_ALT)), stored);
    ASSERT_TRUE(program.Close());
    answers.stop = 1;
    WaitForSingleObject(launcher, INFINITE);
    CloseHandle(launcher);
}

// The capture key has a key file and an answer of its own beside the show
// key's: written at each start (an empty line for none, which unbinds it),
// refused in the dialog with the launcher's words, and emptied when the
// dialog's capture key is cleared. A thread plays the launcher for it.
TEST_F(LauncherLinkTest, TheCaptureKeyHasItsOwnKeyFileAndTheLaunchersRefusal)
{
    const std::string keyFile = folder.File("capture.key");
    const std::string answerFile = folder.File("capture.answer");
    SetEnvironmentVariableA("QUIRPAD_CAPTURE_KEY_FILE", keyFile.c_str());
    SetEnvironmentVariableA("QUIRPAD_CAPTURE_KEY_ANSWER", answerFile.c_str());
    const DWORD ctrlAltC = MAKELONG('C', MOD_CONTROL | MOD_ALT);
    test::WriteDword(test::MainKey, "captureKey", ctrlAltC);
    LauncherAnswers answers{keyFile, answerFile};
    HANDLE launcher = CreateThread(nullptr, 0, PlayLauncher, &answers, 0, nullptr);
    ASSERT_TRUE(launcher);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(test::WaitUntil([&] { return test::FileText(keyFile) == "Control+Alt+c\n"; })) << test::FileText(keyFile);
    EXPECT_TRUE(test::WaitUntil([&] { return test::FileText(folder.File("key")) == "Scroll_Lock\n"; }))
        << "the show key's file is the show key's";

    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), "Hot key")) != nullptr; }));
    SendMessageA(GetDlgItem(dialog, IDC_CAPTURE_KEY), HKM_SETHOTKEY, MAKEWORD('W', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    wchar_t status[256] = L"";
    EXPECT_TRUE(test::WaitUntil([&] {
        GetDlgItemTextW(dialog, IDC_HOTKEY_STATUS, status, 256);
        return wcsstr(status, L"('gedit') has it") != nullptr;
    })) << "the status line names the shortcut that has the capture key";
    EXPECT_NE(nullptr, wcsstr(status, L"Ctrl+Alt+W"));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
    DWORD stored = 0;
    EXPECT_TRUE(test::ReadDword(test::MainKey, "captureKey", stored));
    EXPECT_EQ(ctrlAltC, stored) << "the old capture key stays";

    // Cleared: none, an empty line for the launcher.
    SendMessageA(GetDlgItem(dialog, IDC_CAPTURE_KEY), HKM_SETHOTKEY, 0, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); })) << "no capture key is taken";
    EXPECT_TRUE(test::WaitUntil([&] { return test::FileText(keyFile) == "\n"; })) << test::FileText(keyFile);
    EXPECT_TRUE(test::ReadDword(test::MainKey, "captureKey", stored));
    EXPECT_EQ(0u, stored);
    ASSERT_TRUE(program.Close());

    // A start with none says so too, so that a binding of an earlier run goes.
    DeleteFileA(keyFile.c_str());
    test::Program again(folder.Path());
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(test::WaitUntil([&] { return test::FileText(keyFile) == "\n"; })) << test::FileText(keyFile);
    ASSERT_TRUE(again.Close());
    answers.stop = 1;
    WaitForSingleObject(launcher, INFINITE);
    CloseHandle(launcher);
}
