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
constexpr const char* LauncherVariables[] = {"QUIRPAD_KEY_FILE", "QUIRPAD_AUTOSTART", "QUIRPAD_AUTOSTART_ENTRY",
                                            "QUIRPAD_BIND_COMMAND", "QUIRPAD_BIND_PLACE"};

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
