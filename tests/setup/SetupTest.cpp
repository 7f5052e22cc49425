// The real setup, run silently as a package manager runs it (/S), in a Wine
// prefix of its own (tests/setup/run.sh): the files it puts where, its
// shortcuts read through the shell's link object, the Apps & features entry,
// an upgrade over a running quirpad, and the uninstaller.
#include "Fixtures.h"
#include "Shortcuts.h"
#include "app/HotKey.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\quirpad";
constexpr DWORD SetupWaitMs = 60000;

std::string ShellFolder(int id)
{
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, id | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string DefaultFolder() { return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\quirpad"; }
std::string StartMenuShortcut() { return ShellFolder(CSIDL_PROGRAMS) + "\\quirpad.lnk"; }
std::string StartupShortcut() { return ShellFolder(CSIDL_STARTUP) + "\\quirpad.lnk"; }

std::string SetupExe()
{
    char path[MAX_PATH] = "";
    GetEnvironmentVariableA("QUIRPAD_SETUP", path, ARRAYSIZE(path));
    return path;
}

// What a .lnk file holds, read as the program itself reads its Startup shortcut.
// Every file under folder, by its path below it, with its bytes and time.
struct FileState {
    std::string bytes;
    FILETIME written;
};
using FolderState = std::map<std::string, FileState>;

void AddFiles(const std::string& folder, const std::string& below, FolderState& state)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddFiles(folder + "\\" + name, below + name + "\\", state);
        } else {
            FileState& file = state[below + name];
            test::ReadFileBytes(folder + "\\" + name, file.bytes);
            file.written = found.ftLastWriteTime;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

FolderState StateOf(const std::string& folder)
{
    FolderState state;
    AddFiles(folder, "", state);
    return state;
}

// Reports each file that differs in its bytes or time, or is there in one state only.
std::string Differences(const FolderState& before, const FolderState& after)
{
    std::string report;
    for (const auto& [name, file] : before) {
        auto other = after.find(name);
        if (other == after.end())
            report += name + " is gone\n";
        else if (other->second.bytes != file.bytes)
            report += name + " has other bytes\n";
        else if (CompareFileTime(&other->second.written, &file.written) != 0)
            report += name + " was written\n";
    }
    for (const auto& entry : after)
        if (!before.count(entry.first))
            report += entry.first + " is new\n";
    return report;
}

// The quirpad that runs in this desktop, or null.
HWND RunningWindow() { return FindWindowA("QUIRPAD", nullptr); }

DWORD ProcessOf(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

// Pages planted under the settings key with their text files, as an earlier
// run of quirpad leaves them; "README" among them.
const std::map<std::string, std::string> PlantedPages = {
    {"Main", "main page\r\nsecond line"},
    {"README", "my own readme page, not the program's"},
    {"Notes", "notes \xE4\xF6\xFC"},
};

void PlantPages(const std::string& folder)
{
    test::WriteDword(test::MainKey, "x", 40);
    for (const auto& [name, text] : PlantedPages) {
        test::WriteDword(test::PageKey(name), "FirstLine", 0);
        test::WriteFileBytes(folder + "\\" + name + ".txt", text);
    }
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SetupExe().empty()) << "QUIRPAD_SETUP names the setup to test";
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Clean();
    }
    void TearDown() override
    {
        Clean();
        CoUninitialize();
    }

    // Nothing of an earlier test left: no quirpad running, no install, no settings.
    void Clean()
    {
        if (HWND window = RunningWindow()) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, ProcessOf(window));
            if (process) {
                TerminateProcess(process, 99);
                WaitForSingleObject(process, 5000);
                CloseHandle(process);
            }
        }
        test::RemoveTree(DefaultFolder());
        DeleteFileA(StartMenuShortcut().c_str());
        DeleteFileA(StartupShortcut().c_str());
        SHDeleteKeyA(HKEY_CURRENT_USER, UninstallKey);
        test::ResetRegistry();
    }

    // The setup with switches; its exit code.
    DWORD RunSetup(const std::string& arguments) const
    {
        return test::RunToEnd(SetupExe(), scratch.Path(), arguments, SetupWaitMs);
    }

    // The uninstall command of Apps & features for a quiet removal, with
    // extra switches; done once the uninstaller's copy has removed itself.
    bool Uninstall(const std::string& folder, const std::string& extra = "")
    {
        std::string command;
        if (!test::ReadString(UninstallKey, "QuietUninstallString", command))
            return false;
        // "<folder>\uninstall.exe" /S
        size_t quote = command.find('"', 1);
        if (command.empty() || command[0] != '"' || quote == std::string::npos)
            return false;
        test::Process uninstaller;
        if (!uninstaller.Start(command.substr(1, quote - 1), scratch.Path(), command.substr(quote + 2) + extra) ||
            !uninstaller.WaitForEnd(SetupWaitMs))
            return false;
        // The uninstaller runs on from a copy in the temporary folder.
        return test::WaitUntil([&] { return !test::FileExists(folder + "\\uninstall.exe"); }, SetupWaitMs);
    }

    test::ScratchFolder scratch;
};

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The package's files, shortcuts and entry for a setup into folder, which
// holds the page files of pages and nothing else of the user's.
void ExpectInstalledIn(const std::string& folder, bool startup, const std::vector<std::string>& pages = {})
{
    for (const char* file : {"quirpad.exe", "lang\\by.dll", "lang\\ru.dll", "doc\\README.txt", "uninstall.exe"})
        EXPECT_TRUE(test::FileExists(folder + "\\" + file)) << file;
    // Beside the program only the pages, never a .txt of the package.
    std::vector<std::string> files = {"quirpad.exe", "uninstall.exe"};
    for (const std::string& page : pages)
        files.push_back(page + ".txt");
    EXPECT_EQ(Sorted(files), Sorted(test::FilesIn(folder)));
    std::string readme;
    EXPECT_TRUE(test::ReadFileBytes(folder + "\\doc\\README.txt", readme));
    EXPECT_NE(std::string::npos, readme.find("quirpad " QUIRPAD_VERSION)) << readme.substr(0, 80);
    EXPECT_NE(std::string::npos, readme.find("\r\n")) << "CR LF for Windows' editors";

    std::string program = folder + "\\quirpad.exe";
    test::Shortcut menu = test::ReadShortcut(StartMenuShortcut());
    EXPECT_TRUE(menu.read) << StartMenuShortcut();
    EXPECT_EQ(program, menu.target);
    EXPECT_EQ("/show", menu.arguments);
    EXPECT_EQ(folder, menu.folder);

    test::Shortcut autostart = test::ReadShortcut(StartupShortcut());
    EXPECT_EQ(startup, autostart.read) << StartupShortcut();
    if (startup) {
        // As "Start with Windows" makes it: the program file itself, no
        // arguments, started in the program folder.
        EXPECT_EQ(program, autostart.target);
        EXPECT_EQ("", autostart.arguments);
        EXPECT_EQ(folder, autostart.folder);
        EXPECT_EQ("quirpad", autostart.description);
        EXPECT_EQ(SW_SHOWNORMAL, autostart.show);
    }

    const std::map<std::string, std::string> strings = {
        {"DisplayName", "quirpad"},
        {"DisplayVersion", QUIRPAD_VERSION},
        {"Publisher", "tolvex"},
        {"DisplayIcon", program},
        {"InstallLocation", folder},
        {"UninstallString", "\"" + folder + "\\uninstall.exe\""},
        {"QuietUninstallString", "\"" + folder + "\\uninstall.exe\" /S"},
    };
    for (const auto& [name, expected] : strings) {
        std::string value;
        EXPECT_TRUE(test::ReadString(UninstallKey, name.c_str(), value)) << name;
        EXPECT_EQ(expected, value) << name;
    }
    for (const char* name : {"NoModify", "NoRepair"}) {
        DWORD value = 0;
        EXPECT_TRUE(test::ReadDword(UninstallKey, name, value)) << name;
        EXPECT_EQ(1u, value) << name;
    }
    DWORD size = 0;
    EXPECT_TRUE(test::ReadDword(UninstallKey, "EstimatedSize", size));
    std::string exe;
    test::ReadFileBytes(program, exe);
    EXPECT_GE(size, exe.size() / 1024) << "KB, at least the program's";
    EXPECT_LT(size, exe.size() / 1024 + 1024);
}

bool IsPageFolderEmptyOfProgram(const std::string& folder)
{
    for (const char* file : {"quirpad.exe", "lang", "doc", "uninstall.exe"})
        if (test::FileExists(folder + "\\" + file))
            return false;
    return true;
}

BOOL CALLBACK AddVisible(HWND child, LPARAM list)
{
    if (IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// The visible child windows of the setup's window, its pages' controls among them.
std::vector<HWND> VisibleControls(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(window, AddVisible, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

HWND ControlWithText(HWND window, const std::string& text)
{
    for (HWND control : VisibleControls(window))
        if (test::WindowText(control) == text)
            return control;
    return nullptr;
}

// The setup's own buttons: Next (also Install and Finish) is IDOK.
void Click(HWND button)
{
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

const std::vector<std::string> PlantedNames = {"Main", "Notes", "README"};
}

TEST_F(SetupTest, InstallsIntoTheDefaultFolderWithItsShortcutsAndEntry)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    ExpectInstalledIn(DefaultFolder(), true);
    EXPECT_FALSE(test::KeyExists(test::MainKey)) << "setup writes no settings of the program";
    EXPECT_FALSE(RunningWindow()) << "a silent install starts nothing";
}

TEST_F(SetupTest, InstallsIntoAChosenFolderWhoseNameHasLettersBeyondAscii)
{
    // Letters of the ANSI code page beyond ASCII, as a user's own folder may have.
    std::string folder = scratch.File("Notizen \xC4\xD6\xDC \xE9t\xE9");
    ASSERT_EQ(0u, RunSetup("/S /NOAUTOSTART /D=" + folder));
    ExpectInstalledIn(folder, false);
    EXPECT_FALSE(test::FileExists(DefaultFolder() + "\\quirpad.exe"));

    // The Start menu shortcut's command starts quirpad shown when none runs...
    test::Shortcut menu = test::ReadShortcut(StartMenuShortcut());
    test::Process first;
    ASSERT_TRUE(first.Start(menu.target, menu.folder, menu.arguments));
    HWND window = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (window = RunningWindow()) && test::IsInFront(window); }, 20000));
    EXPECT_EQ(first.Id(), ProcessOf(window));
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(window); }));

    // ...and shows the hidden one that runs, starting no other.
    EXPECT_EQ(0u, test::RunToEnd(menu.target, menu.folder, menu.arguments));
    EXPECT_TRUE(test::WaitUntil([&] { return test::IsInFront(window); }));
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(window, RunningWindow());

    EXPECT_EQ(0u, test::RunToEnd(menu.target, menu.folder, "/quit", 15000));
    EXPECT_TRUE(first.WaitForEnd(5000));
    EXPECT_EQ(0u, first.ExitCode());
}

TEST_F(SetupTest, UpgradeOverARunningQuirpadSavesItsTextKeepsEveryPageAndStartsTheNewOneHidden)
{
    struct Case {
        const char* folder;
        bool fromZip;
    } cases[] = {
        {"an earlier setup's folder", false},
        {"a folder unpacked from the ZIP, chosen in setup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Clean();
        std::string folder = DefaultFolder();
        std::string switches = "/S";
        std::unique_ptr<test::Program> old;
        if (c.fromZip) {
            folder = scratch.File("quirpad from the ZIP");
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
            old = std::make_unique<test::Program>(folder, true);
            switches += " /D=" + folder;
        } else {
            ASSERT_EQ(0u, RunSetup(switches));
            old = std::make_unique<test::Program>(test::Program::InstalledThere{}, folder);
        }
        PlantPages(folder);
        ASSERT_TRUE(old->Start());
        ASSERT_TRUE(old->ShowByHotKey());
        std::string shown = old->TabText(old->SelectedTab());
        ASSERT_TRUE(PlantedPages.count(shown)) << shown;
        test::TypeText("typed just before the upgrade ");
        std::string typed;
        ASSERT_TRUE(test::WaitUntil([&] {
            typed = old->EditText();
            return typed.find("typed just before the upgrade ") != std::string::npos;
        }));

        ASSERT_EQ(0u, RunSetup(switches));
        EXPECT_FALSE(old->Running()) << "setup waited for the old one to end";
        EXPECT_EQ(0u, old->ExitCode());
        for (const auto& [name, text] : PlantedPages) {
            SCOPED_TRACE(name);
            EXPECT_EQ(name == shown ? typed : text, test::FileText(folder + "\\" + name + ".txt"));
        }
        EXPECT_EQ(PlantedNames, Sorted(test::SubkeyNames(test::PagesKey))) << "the settings are kept";
        ExpectInstalledIn(folder, true, PlantedNames);

        HWND now = nullptr;
        ASSERT_TRUE(
            test::WaitUntil([&] { return (now = RunningWindow()) && ProcessOf(now) != old->ProcessId(); }, 20000));
        test::Pump(500);
        EXPECT_FALSE(IsWindowVisible(now)) << "the new one starts hidden, as the old one was";
        EXPECT_EQ(0u, test::RunToEnd(folder + "\\quirpad.exe", folder, "/quit", 15000));
    }
}

TEST_F(SetupTest, UpgradeWhoseQuitFailsChangesNothing)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    std::string folder = DefaultFolder();
    PlantPages(folder);
    test::Program old(test::Program::InstalledThere{}, folder);
    ASSERT_TRUE(old.Start());
    ASSERT_TRUE(old.ShowByHotKey());
    std::string shown = old.TabText(old.SelectedTab());
    // A folder where the shown page's file should be: its text cannot be
    // written, so quirpad cannot end and /quit ends with 1.
    std::string page = folder + "\\" + shown + ".txt";
    ASSERT_TRUE(DeleteFileA(page.c_str()));
    ASSERT_TRUE(CreateDirectoryA(page.c_str(), nullptr));
    test::TypeText("cannot be written");
    std::string typed;
    ASSERT_TRUE(test::WaitUntil([&] {
        typed = old.EditText();
        return typed.find("cannot be written") != std::string::npos;
    }));
    // Marks that a setup going on would change.
    ASSERT_TRUE(DeleteFileA(StartMenuShortcut().c_str()));
    test::WriteString(UninstallKey, "DisplayVersion", "0.0.1");
    FolderState before = StateOf(folder);

    EXPECT_NE(0u, RunSetup("/S"));
    EXPECT_EQ("", Differences(before, StateOf(folder)));
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    std::string version;
    EXPECT_TRUE(test::ReadString(UninstallKey, "DisplayVersion", version));
    EXPECT_EQ("0.0.1", version);
    EXPECT_TRUE(old.Running());
    EXPECT_EQ(typed, old.EditText());

    // The program's own warning that the text could not be saved.
    HWND warning = test::FindDialog(old.ProcessId());
    if (warning) {
        PostMessageA(warning, WM_COMMAND, IDOK, 0);
        test::WaitUntil([&] { return !test::FindDialog(old.ProcessId()); });
    }
    RemoveDirectoryA(page.c_str());
    EXPECT_TRUE(old.Close());
}

TEST_F(SetupTest, UninstallEndsQuirpadRemovesTheProgramAndKeepsPagesAndSettings)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    std::string folder = DefaultFolder();
    PlantPages(folder);
    test::Program running(test::Program::InstalledThere{}, folder);
    ASSERT_TRUE(running.Start());

    ASSERT_TRUE(Uninstall(folder));
    EXPECT_FALSE(running.Running());
    EXPECT_EQ(0u, running.ExitCode());
    EXPECT_TRUE(IsPageFolderEmptyOfProgram(folder));
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    EXPECT_FALSE(test::FileExists(StartupShortcut()));
    EXPECT_FALSE(test::KeyExists(UninstallKey));
    for (const auto& [name, text] : PlantedPages)
        EXPECT_EQ(text, test::FileText(folder + "\\" + name + ".txt")) << name;
    EXPECT_EQ(PlantedNames, Sorted(test::SubkeyNames(test::PagesKey)));
}

TEST_F(SetupTest, UninstallWithPurgeRemovesThePagesAndSettingsToo)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    std::string folder = DefaultFolder();
    PlantPages(folder);
    // Another copy's Startup shortcut is that copy's, and stays.
    test::ScratchFolder other;
    std::string otherProgram = other.File("quirpad.exe");
    ASSERT_TRUE(test::WriteShortcut(StartupShortcut(), otherProgram));

    ASSERT_TRUE(Uninstall(folder, " /PURGE"));
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(folder); }, 10000)) << "nothing left in it";
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    EXPECT_EQ(otherProgram, test::ReadShortcut(StartupShortcut()).target);
    EXPECT_FALSE(test::KeyExists(UninstallKey));
    EXPECT_FALSE(test::KeyExists(test::MainKey));
}

TEST_F(SetupTest, FinishPageNamesTheShowKeyAsQuirpadDoesAndShowsIt)
{
    struct Case {
        const char* key;
        bool stored;
        DWORD setting;
        bool showNow;
    } cases[] = {
        {"none stored: Scroll Lock", false, 0, false},
        {"Ctrl+Alt+Q", true, MakeHotKeySetting('Q', MOD_CONTROL | MOD_ALT), false},
        {"Win+Shift+Home, an extended key", true, MakeHotKeySetting(VK_HOME, MOD_WIN | MOD_SHIFT), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Clean();
        if (c.stored)
            test::WriteDword(test::MainKey, "hotkey", c.setting);
        std::string name = HotKeyName(c.setting);
        test::Process setup;
        ASSERT_TRUE(setup.Start(SetupExe(), scratch.Path(), ""));
        HWND window = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));

        // Next on the folder page, Install on the options page (once each, by
        // what each page shows), until the finish page.
        HWND showNow = nullptr;
        bool folderDone = false, optionsDone = false;
        for (int step = 0; step < 150 && !(showNow = ControlWithText(window, "Show quirpad now")); ++step) {
            HWND next = GetDlgItem(window, IDOK);
            if (!folderDone && ControlWithText(window, "Destination Folder")) {
                Click(next);
                folderDone = true;
            } else if (HWND box = optionsDone ? nullptr : ControlWithText(window, "Start quirpad when I sign in")) {
                EXPECT_EQ(BST_CHECKED, SendMessageA(box, BM_GETCHECK, 0, 0)) << "checked for a first install";
                Click(next);
                optionsDone = true;
            }
            test::Pump(200);
        }
        ASSERT_NE(nullptr, showNow) << "the finish page";
        EXPECT_EQ(BST_CHECKED, SendMessageA(showNow, BM_GETCHECK, 0, 0)) << "checked at first";
        std::string text;
        for (HWND control : VisibleControls(window))
            text += test::WindowText(control) + "\n";
        EXPECT_NE(std::string::npos, text.find("Press " + name + " to show quirpad.")) << text;
        EXPECT_NE(std::string::npos, text.find(DefaultFolder())) << text;

        if (!c.showNow) {
            PostMessageA(showNow, BM_CLICK, 0, 0);
            ASSERT_TRUE(test::WaitUntil([&] { return SendMessageA(showNow, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
        }
        Click(GetDlgItem(window, IDOK));
        ASSERT_TRUE(setup.WaitForEnd(20000));
        EXPECT_EQ(0u, setup.ExitCode());
        HWND pad = nullptr;
        if (c.showNow) {
            EXPECT_TRUE(test::WaitUntil([&] { return (pad = RunningWindow()) && test::IsInFront(pad); }, 20000))
                << "Show quirpad now ran quirpad.exe /show";
        } else {
            test::Pump(1500);
            EXPECT_EQ(nullptr, RunningWindow()) << "nothing started";
        }
    }
}
