// The real setup, run silently as a package manager runs it (/S), in a Wine
// prefix of its own (tests/setup/run.sh): the files it puts where, its
// shortcuts read through the shell's link object, the Apps & features entry,
// an upgrade over a running quirpad, and the uninstaller.
#include "Fixtures.h"
#include "Shortcuts.h"
#include "app/HotKey.h"
#include "notebook/TypingJournal.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Both the setup and these tests use this key below HKEY_CURRENT_USER. A second install gets the
// same name with "-2" after it. Clean names only this key, so the tests that make a second install
// uninstall it themselves, through the entry argument of Uninstall.
constexpr char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\quirpad";
// In milliseconds, the limit for one whole run of the setup or the uninstaller. One test also uses
// it as the longest wait for the finish page, since the copying of files happens before that page.
constexpr DWORD SetupWaitMs = 60000;

// CSIDL_FLAG_CREATE makes a folder that is not there yet, as may be in a fresh prefix, so a path
// comes back instead of an error. SHGFP_TYPE_CURRENT asks for the folder's present place, not its
// default one, so a redirected folder is followed.
std::string ShellFolder(int id)
{
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, id | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The default install lies inside the user's own profile, as its entry lies in the user's own part
// of the registry.
std::string DefaultFolder() { return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\quirpad"; }
std::string StartMenuShortcut() { return ShellFolder(CSIDL_PROGRAMS) + "\\quirpad.lnk"; }
std::string StartupShortcut() { return ShellFolder(CSIDL_STARTUP) + "\\quirpad.lnk"; }

// An unset variable leaves the path empty, which SetUp turns into a failure that names the
// variable.
std::string SetupExe()
{
    char path[MAX_PATH] = "";
    GetEnvironmentVariableA("QUIRPAD_SETUP", path, ARRAYSIZE(path));
    return path;
}

// What a .lnk file holds, read as the program itself reads its Startup shortcut.
// Every file under folder, by its path below it, with its bytes and time.
struct FileState {
    // Compared whole. Together with the time this tells a file that was changed from one that was
    // written again with the same content.
    std::string bytes;
    // The last write time as the folder listing gives it, in UTC. Differences only asks whether
    // two of them are equal.
    FILETIME written;
};
using FolderState = std::map<std::string, FileState>;

// Calls itself for subfolders. The argument below is the path so far, empty or ending in a
// backslash, so by.dll in lang gets the key "lang\by.dll". Folders get no entry of their own, so
// an empty folder that comes or goes does not show in a state.
void AddFiles(const std::string& folder, const std::string& below, FolderState& state)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A folder that is not there adds nothing: its state is an empty map, not an error.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        // Both names are in the listing of a folder. Going into "." would list the same folder
        // again without end.
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The search of this folder stays open while the subfolder is listed by a search of
            // its own, so the two do not disturb each other.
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
    // The map sorts by name, so the order in which the file system lists the files does not matter
    // to a comparison.
    FolderState state;
    AddFiles(folder, "", state);
    return state;
}

// The state without the typing journals: a running pad writes its own as it
// goes, whatever a setup does.
FolderState WithoutJournals(FolderState state)
{
    // The loop head moves nothing on: erase gives the entry after the one removed, std::next the
    // one after an entry kept. An iterator to an erased entry must not be used again.
    for (auto entry = state.begin(); entry != state.end();) {
        // The last part of the path. For "history\Main\a.txt" this is "a.txt". A name without a
        // backslash gives npos, and npos + 1 is 0, so the whole name is taken.
        const std::string name = entry->first.substr(entry->first.find_last_of('\\') + 1);
        entry = IsJournalFileName(name.c_str()) ? state.erase(entry) : std::next(entry);
    }
    return state;
}

// Reports each file that differs in its bytes or time, or is there in one state only.
std::string Differences(const FolderState& before, const FolderState& after)
{
    // An empty report means equal states. The tests therefore compare it with "", and a failure
    // prints the files that differ.
    std::string report;
    // A file gets one line at most, for the first difference found. One with other bytes is not
    // reported as written too, and "was written" means that the bytes are the same but the time is
    // not.
    for (const auto& [name, file] : before) {
        auto other = after.find(name);
        if (other == after.end())
            report += name + " is gone\n";
        else if (other->second.bytes != file.bytes)
            report += name + " has other bytes\n";
        else if (CompareFileTime(&other->second.written, &file.written) != 0)
            report += name + " was written\n";
    }
    // The first loop goes through before only, so files that came since need a pass of their own.
    for (const auto& entry : after)
        if (!before.count(entry.first))
            report += entry.first + " is new\n";
    return report;
}

// The quirpad that runs in this desktop, or null.
HWND RunningWindow() { return FindWindowA("QUIRPAD", nullptr); }

// Upgrade tests compare this id with that of the pad they started, to tell a new process from the
// old one when both have a window of the same class.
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

// Gives each page both halves of what a page is: a key among the settings, which lists it, and a
// text file in folder. The folder must be there already. The tests call this while no pad runs, so
// that the next one started finds the pages.
void PlantPages(const std::string& folder)
{
    // A setting outside the pages' keys. The test with a portable copy reads it back to see that a
    // setup or purge left the main key alone.
    test::WriteDword(test::MainKey, "x", 40);
    for (const auto& [name, text] : PlantedPages) {
        test::WriteDword(test::PageKey(name), "FirstLine", 0);
        test::WriteFileBytes(folder + "\\" + name + ".txt", text);
    }
}

// Tests share one user's registry, shell folders and default install folder, so each begins and
// ends with Clean and two of them cannot run at the same time in one prefix. What a test puts into
// scratch is its own and is not touched by Clean.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so no test tries to start a
        // program with an empty path.
        ASSERT_FALSE(SetupExe().empty()) << "QUIRPAD_SETUP names the setup to test";
        // The shortcuts are read and written through a COM object, which needs COM started on this
        // thread first. TearDown ends it again.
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
        // FindWindowA finds hidden windows as well, so a pad that an upgrade started in the
        // background is ended too.
        if (HWND window = RunningWindow()) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, ProcessOf(window));
            if (process) {
                // Ended by force, since a pad left by a failed test may be unable to quit by
                // itself, as one whose page cannot be written. The exit code 99 tells such an end
                // from a normal one, which gives 0.
                TerminateProcess(process, 99);
                // The wait must come before the removal of the folders: Windows does not delete
                // the program file of a process that still runs.
                WaitForSingleObject(process, 5000);
                CloseHandle(process);
            }
        }
        // Removes whatever is in the default folder, planted pages included. Tests that call Clean
        // between two rounds rely on this to make the next setup a first install.
        test::RemoveTree(DefaultFolder());
        // Both shortcuts go by their names, whatever they lead to, as several tests plant one that
        // starts another copy.
        DeleteFileA(StartMenuShortcut().c_str());
        DeleteFileA(StartupShortcut().c_str());
        // Deletes the key with all that is below it. When there is no such key the call fails, and
        // that is as good, so its result is not looked at.
        SHDeleteKeyA(HKEY_CURRENT_USER, UninstallKey);
        test::ResetRegistry();
    }

    // The setup with switches; its exit code.
    DWORD RunSetup(const std::string& arguments) const
    {
        // The switches are passed on as they stand. The tests give the folders of /D= and /PAGES=
        // without quotes though their names may hold spaces, and so put that switch last.
        return test::RunToEnd(SetupExe(), scratch.Path(), arguments, SetupWaitMs);
    }

    // The uninstall command of Apps & features for a quiet removal, with
    // extra switches before its last, _?=; its files are gone when it ends.
    bool Uninstall(const std::string& folder, const std::string& extra = "", const std::string& entry = UninstallKey)
    {
        std::string command;
        // The command is taken from the registry and not put together here, so a wrong entry makes
        // the uninstall fail, as it would for the user. Without the entry nothing is run and the
        // result is false.
        if (!test::ReadString(entry, "QuietUninstallString", command))
            return false;
        // "<folder>\uninstall.exe" /S _?=<folder>
        size_t quote = command.find('"', 1);
        // The search for the closing quote began at 1, behind the opening one. A command that does
        // not begin with a quoted program is not run.
        if (command.empty() || command[0] != '"' || quote == std::string::npos)
            return false;
        std::string arguments = command.substr(quote + 2);
        // The folder after _?= has no quotes and reaches to the end of the line, so nothing may
        // follow it. With " /PURGE", which brings its own space, "/S _?=C:\q" becomes "/S /PURGE
        // _?=C:\q". When " _?=" is not found, min turns npos into the length and extra goes to the
        // end.
        arguments.insert(std::min(arguments.find(" _?="), arguments.size()), extra);
        // Read before the uninstaller starts, because the list itself is among the files it
        // removes.
        std::vector<std::string> installed = RecordedFiles(folder);
        // The folder may hold files of others, so what is left behind can only be judged against
        // the names that were there before.
        const std::vector<std::string> temporary = TemporaryEntries();
        test::Process uninstaller;
        // The program's path is what stands between the two quotes: characters 1 to 18 of the
        // example, thus a length of quote - 1.
        if (!uninstaller.Start(command.substr(1, quote - 1), scratch.Path(), arguments) ||
            !uninstaller.WaitForEnd(SetupWaitMs))
            return false;
        // Kept in a member because the return value tells something else: a purge that had to keep
        // pages ends with a code other than 0, and Uninstall still returns true when the
        // uninstaller itself is gone.
        lastUninstallExit = uninstaller.ExitCode();
        // An empty list would let the loop below pass without having looked at one file.
        EXPECT_FALSE(installed.empty()) << "setup listed what it installed";
        // The list names files by their path below folder. uninstall.exe is left out here, since
        // it may go a moment later and is waited for below.
        for (const std::string& file : installed)
            EXPECT_TRUE(file == "uninstall.exe" || !test::FileExists(folder + "\\" + file))
                << file << " is removed when the uninstaller ends";
        // Windows moves the uninstaller that runs out of the folder; under
        // Wine a copy of it deletes it a moment after it has ended.
        bool gone = test::WaitUntil([&] { return !test::FileExists(folder + "\\uninstall.exe"); }, 10000);
        // The whole sorted lists must be equal, so a file that any other process leaves there in
        // the meantime would count as well. The wait allows for helpers that remove themselves
        // only after the uninstaller has ended.
        EXPECT_TRUE(test::WaitUntil([&] { return TemporaryEntries() == temporary; }, 15000))
            << "nothing of the uninstaller's left in the temporary folder";
        return gone;
    }

    // The names in the temporary folder, sorted.
    static std::vector<std::string> TemporaryEntries()
    {
        // Names only, without looking into subfolders: something left behind shows by its topmost
        // name.
        char folder[MAX_PATH] = "";
        GetTempPathA(ARRAYSIZE(folder), folder);
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        // GetTempPathA gives a path that ends in a backslash, so only the star is added, where
        // AddFiles has to add both.
        HANDLE search = FindFirstFileA((std::string(folder) + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
                names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        // The order of a listing depends on the file system. Sorted, two lists with the same names
        // are equal.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The files that setup's list beside the uninstaller names.
    static std::vector<std::string> RecordedFiles(const std::string& folder)
    {
        // A full path is needed here: the profile functions look for a bare file name in the
        // Windows folder.
        std::string record = folder + "\\uninstall.ini";
        std::vector<std::string> files;
        // A missing file or key gives 0 and so an empty list, which Uninstall reports as a
        // failure.
        int count = static_cast<int>(GetPrivateProfileIntA("installed", "count", 0, record.c_str()));
        // The keys are numbers from 1 to count, both included: with count=3 the names are read
        // from "1", "2" and "3".
        for (int i = 1; i <= count; ++i) {
            char name[MAX_PATH] = "";
            GetPrivateProfileStringA("installed", std::to_string(i).c_str(), "", name, MAX_PATH, record.c_str());
            files.push_back(name);
        }
        return files;
    }

    test::ScratchFolder scratch;
    // Starts at a value that no test expects, so that an Uninstall that gave up before running
    // anything is not taken for one that ended with 0.
    DWORD lastUninstallExit = ~0u;   // of the last Uninstall
};

// The file in which a copy of quirpad notes what it wrote in a folder.
bool IsPadsRecord(const std::string& name)
{
    // The beginning has 19 characters and ".lst" has 4, so a length over 23 means that at least
    // one character stands between them. A file named just "quirpad written by .lst" is not taken
    // for a record.
    return name.rfind("quirpad written by ", 0) == 0 && name.size() > 23 && name.substr(name.size() - 4) == ".lst";
}

// Pages as an earlier run left them (PlantPages), then written by the pad
// in folder, as a line added to each: its own from then on.
void PadWritesPlantedPages(const std::string& folder, bool installed)
{
    // With installed the folder holds what the setup put there, and the pad is run as that
    // install. Otherwise it is run as a copy in a plain folder, which is how the test with a ZIP
    // folder needs it.
    std::unique_ptr<test::Program> pad = installed ? std::make_unique<test::Program>(test::Program::InstalledThere{}, folder)
                                                   : std::make_unique<test::Program>(folder);
    // A failed ASSERT here marks the test as failed and leaves this function, but the test that
    // called it goes on with its next line.
    ASSERT_TRUE(pad->Start());
    // A second process hands the line to the pad that runs and must end with 0. From then on the
    // pad has a record of writing these pages, and a purge removes them. Pages that were only
    // planted have no such record.
    for (const auto& page : PlantedPages)
        ASSERT_EQ(0u, test::RunToEnd(folder + "\\quirpad.exe", folder, "/append " + page.first + " added", 20000));
    // Closed before the caller goes on, so that the pages and the record are in their files when
    // the caller takes the folder's state or runs the uninstaller.
    ASSERT_TRUE(pad->Close());
}

// Takes a copy, so the result of a call can be passed in directly and a caller's own list keeps
// its order.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The package's files, shortcuts and entry for a setup into folder, which
// holds the page files of pages and nothing else of the user's.
void ExpectInstalledIn(const std::string& folder, bool startup, const std::vector<std::string>& pages = {},
                       bool padWrote = false)
{
    // Checked one by one first, subfolders included, so that a failure names the missing file. The
    // comparison further down then finds whatever is there beyond these.
    for (const char* file : {"quirpad.exe", "lang\\by.dll", "lang\\ru.dll", "doc\\README.txt", "uninstall.exe"})
        EXPECT_TRUE(test::FileExists(folder + "\\" + file)) << file;
    // Beside the program only the pages, never a .txt of the package, and
    // the pad's record of what it wrote when it wrote there.
    std::vector<std::string> files = {"quirpad.exe", "uninstall.exe", "uninstall.ini"};
    for (const std::string& page : pages)
        files.push_back(page + ".txt");
    // The list is compared as a whole, so a file too many fails as surely as one too few.
    std::vector<std::string> found = test::FilesIn(folder, true);
    // The record's name has a part that is not known here, so it is found by its pattern and taken
    // out before the exact comparison. It must be there if, and only if, the caller says that a
    // pad wrote in the folder.
    auto record = std::find_if(found.begin(), found.end(), IsPadsRecord);
    EXPECT_EQ(padWrote, record != found.end()) << "the pad's record";
    if (record != found.end())
        found.erase(record);
    EXPECT_EQ(Sorted(files), Sorted(found));
    std::string readme;
    EXPECT_TRUE(test::ReadFileBytes(folder + "\\doc\\README.txt", readme));
    // The two literals are joined to one string, so the README must name the very version that the
    // tests were built with. On failure only its first 80 characters are printed.
    EXPECT_NE(std::string::npos, readme.find("quirpad " QUIRPAD_VERSION)) << readme.substr(0, 80);
    EXPECT_NE(std::string::npos, readme.find("\r\n")) << "CR LF for Windows' editors";

    std::string program = folder + "\\quirpad.exe";
    // Read through the shell and compared field by field, not byte by byte, since only these
    // fields matter to what a click on it does.
    test::Shortcut menu = test::ReadShortcut(StartMenuShortcut());
    EXPECT_TRUE(menu.read) << StartMenuShortcut();
    EXPECT_EQ(program, menu.target);
    EXPECT_EQ("/show", menu.arguments);
    EXPECT_EQ(folder, menu.folder);

    test::Shortcut autostart = test::ReadShortcut(StartupShortcut());
    // Without startup the shortcut must be missing: reading it has to fail. Its fields are looked
    // at only when it is expected.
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

    // These must match to the letter. Uninstall takes the quiet command apart by its quotes and
    // its last switch, so a change in the form of that string has to be made there too.
    const std::map<std::string, std::string> strings = {
        {"DisplayName", "quirpad"},
        {"DisplayVersion", QUIRPAD_VERSION},
        {"Publisher", "tolvex"},
        {"DisplayIcon", program},
        {"InstallLocation", folder},
        {"UninstallString", "\"" + folder + "\\uninstall.exe\""},
        {"QuietUninstallString", "\"" + folder + "\\uninstall.exe\" /S _?=" + folder},
    };
    for (const auto& [name, expected] : strings) {
        std::string value;
        EXPECT_TRUE(test::ReadString(UninstallKey, name.c_str(), value)) << name;
        EXPECT_EQ(expected, value) << name;
    }
    // With both values at 1, Apps & features offers neither a change nor a repair.
    for (const char* name : {"NoModify", "NoRepair"}) {
        DWORD value = 0;
        EXPECT_TRUE(test::ReadDword(UninstallKey, name, value)) << name;
        EXPECT_EQ(1u, value) << name;
    }
    // Every installed file counts, the uninstaller and its list among them.
    DWORD size = 0, expectedSize = 0;
    EXPECT_TRUE(test::ReadDword(UninstallKey, "EstimatedSize", size));
    // The pages and the pad's record are not in this list: the size is that of the program alone,
    // so it stays the same however much the user has written.
    for (const char* file :
         {"quirpad.exe", "lang\\by.dll", "lang\\ru.dll", "doc\\README.txt", "uninstall.exe", "uninstall.ini"}) {
        std::string bytes;
        test::ReadFileBytes(folder + "\\" + file, bytes);
        // Rounds up file by file, then adds: 1 byte gives (1 + 1023) / 1024 = 1 KB, 1024 bytes
        // give 1, 1025 give 2. Two files of 1 byte thus count as 2 KB, not 1, and the setup's sum
        // must be made in the same way to be equal.
        expectedSize += static_cast<DWORD>((bytes.size() + 1023) / 1024);
    }
    EXPECT_EQ(expectedSize, size) << "KB";
    std::string readmeEntry, date;
    EXPECT_TRUE(test::ReadString(UninstallKey, "Readme", readmeEntry));
    EXPECT_EQ(folder + "\\doc\\README.txt", readmeEntry);
    // Both links lead to the installed README and not to a web page, so they work without a
    // network.
    for (const char* link : {"HelpLink", "URLInfoAbout"}) {
        std::string value;
        EXPECT_TRUE(test::ReadString(UninstallKey, link, value)) << link;
        EXPECT_EQ(readmeEntry, value) << link;
    }
    EXPECT_EQ(std::vector<std::string>{"README.txt"}, test::FilesIn(folder + "\\doc")) << "one README";
    SYSTEMTIME today;
    // The entry holds the local day, so UTC would give another date for some hours of the day in
    // most time zones.
    GetLocalTime(&today);
    char expectedDate[16];
    // Four digits of the year, then two each for month and day, filled up with zeros: March 5 ends
    // in "0305". That makes eight characters, well within the buffer.
    snprintf(expectedDate, sizeof(expectedDate), "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    EXPECT_TRUE(test::ReadString(UninstallKey, "InstallDate", date));
    EXPECT_EQ(expectedDate, date);
}

// Looks for the program's own names only and lets pages and other files be, so it also holds for a
// folder that the uninstaller kept for its pages. FileExists is asked for the folders lang and doc
// as well.
bool IsPageFolderEmptyOfProgram(const std::string& folder)
{
    for (const char* file : {"quirpad.exe", "lang", "doc", "uninstall.exe"})
        if (test::FileExists(folder + "\\" + file))
            return false;
    return true;
}

// Called once for each child window. The vector to fill comes through the LPARAM, and TRUE makes
// the enumeration go on.
BOOL CALLBACK AddVisible(HWND child, LPARAM list)
{
    // IsWindowVisible is true only when the window's parents are visible too, so the controls of a
    // wizard page that is hidden do not count. The tests rely on this to know which page is up.
    if (IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// The visible child windows of the setup's window, its pages' controls among them.
std::vector<HWND> VisibleControls(HWND window)
{
    std::vector<HWND> controls;
    // The call returns only after the last child, so the callback may safely write into this local
    // vector. It also reaches children of children, where the controls of a page are.
    EnumChildWindows(window, AddVisible, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// The text must match in full. As only visible controls count, a text that stands on a single page
// serves the tests as the sign that this page is shown.
HWND ControlWithText(HWND window, const std::string& text)
{
    for (HWND control : VisibleControls(window))
        if (test::WindowText(control) == text)
            return control;
    return nullptr;
}

// A message box of the setup's over its window, or null.
HWND SetupMessageBox(DWORD setupId, HWND window)
{
    // Message boxes have the system's dialog class, and so does the setup's own window. That one
    // is therefore left out by its handle.
    for (HWND candidate : test::ProcessWindows(setupId, "#32770"))
        if (candidate != window && IsWindowVisible(candidate))
            return candidate;
    return nullptr;
}

// The setup's own buttons: Next (also Install and Finish) is IDOK.
void Click(HWND button)
{
    // Sends the parent what a real click would make the button send. It is posted, not sent: a
    // click that opens a message box or starts the install would otherwise hold the test until
    // that is over, and the test could not answer the box.
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// The names of PlantedPages in sorted order, to compare with a Sorted list. A page added there has
// to be added here too.
const std::vector<std::string> PlantedNames = {"Main", "Notes", "README"};

// Next on the folder page, then on the options page (once each, by what each
// page shows) after options has seen its box; the finish page's "Show quirpad
// now", or null.
// What the last folder page walked past said of the space needed.
std::string lastSpaceRequired;

// A small state machine over what the window shows. The three functions are the caller's part:
// options gets the check box, answer any message box, pages the edit box of the pages folder. Only
// options must be given. The result is null when the finish page does not come within 150 steps.
HWND WalkToFinishPage(HWND window, const std::function<void(HWND)>& options,
                      const std::function<void(HWND)>& answer = nullptr,
                      const std::function<void(HWND)>& pages = nullptr)
{
    HWND showNow = nullptr;
    // A page may still be visible for a step after its Next was clicked. The flags keep it from
    // being clicked again, which could press the button of the page that follows, as Next is the
    // same control on all of them.
    bool folderDone = false, optionsDone = false, pagesDone = false;
    DWORD setupId = 0;
    GetWindowThreadProcessId(window, &setupId);
    // The finish page is looked for before each step, so the walk ends without clicking Finish.
    // That is left to the caller, who can first set or read the box.
    for (int step = 0; step < 150 && !(showNow = ControlWithText(window, "Show quirpad now")); ++step) {
        HWND next = GetDlgItem(window, IDOK);
        // Without answer a box is not looked for and stays open. The walk then runs out of steps
        // and returns null, so a question that a test does not expect makes it fail.
        HWND box = answer ? SetupMessageBox(setupId, window) : nullptr;
        if (box) {
            test::Pump(200);
            answer(box);
            // Waits until the answered box is gone, or the next step would find the same one and
            // answer it twice.
            test::WaitUntil([&] { return !IsWindow(box); });
        } else if (!folderDone && ControlWithText(window, "Destination Folder")) {
            // Kept for the test that compares the figure with the size in the entry. It is read
            // before Next, while the page is still visible.
            for (HWND control : VisibleControls(window))
                if (test::WindowText(control).rfind("Space required: ", 0) == 0)
                    lastSpaceRequired = test::WindowText(control);
            Click(next);
            folderDone = true;
        } else if (HWND box = optionsDone ? nullptr : ControlWithText(window, "Start quirpad when I sign in")) {
            // The caller sees the box as the setup proposes it and may change it. Next comes after
            // that, as the setup takes the choice when the page is left.
            options(box);
            Click(next);
            optionsDone = true;
        } else if (!pagesDone && optionsDone && ControlWithText(window, "Pages folder")) {
            // Its one box holds the pages folder.
            for (HWND control : VisibleControls(window)) {
                char type[16] = "";
                GetClassNameA(control, type, ARRAYSIZE(type));
                if (pages && lstrcmpiA(type, "Edit") == 0)
                    pages(control);
            }
            Click(next);
            pagesDone = true;
        }
        // Gives the setup time to react and to show its next page before the window is looked at
        // again.
        test::Pump(200);
    }
    return showNow;
}

// Writes each file below folder, making its folders.
void WriteFiles(const std::string& folder, const std::map<std::string, std::string>& files)
{
    // The folder itself must be there. Only the folders below it that the names need are made.
    for (const auto& [name, bytes] : files) {
        // Makes the folders from the outside in: for "history\Main\mine.txt" first "history", then
        // "history\Main". Where one is there already the call fails, and that does no harm.
        for (size_t slash = name.find('\\'); slash != std::string::npos; slash = name.find('\\', slash + 1))
            CreateDirectoryA((folder + "\\" + name.substr(0, slash)).c_str(), nullptr);
        test::WriteFileBytes(folder + "\\" + name, bytes);
    }
}

// Files of the user's own beside quirpad, each with a name that a rule by
// pattern alone would take for one of the program's.
const std::map<std::string, std::string> UsersFiles = {
    {"thesis.txt", "Chapter one\r\nIt was a dark night.\r\n"},
    {"shopping.txt", "milk, bread"},
    {"UPPER.TXT", "A NAME IN CAPITALS"},
    {"backup.txt.tmp", "half of a backup"},
    {"doc\\README.txt", "my own readme, not quirpad's"},
    {"sub\\inner.txt", "a text in a subfolder"},
    {"Main.txt.bak", "my own copy of the Main page"},
    {"Main (changed elsewhere my copy).txt", "no date in its name"},
    {"history\\notes.txt", "my notes on history"},
    {"history\\Main\\mine.txt", "mine, in the history folder"},
};

// What quirpad keeps of the planted pages besides their files: files kept
// beside them, versions in the history (also of a page deleted since), and
// what a cut-off save left.
const std::map<std::string, std::string> ProgramsOwnFiles = {
    {"Main (changed elsewhere 2026-05-01 09-30).txt", "a write of another program"},
    {"Notes (earlier file 2026-05-01 09-30 2).txt", "an earlier file of that name"},
    {"Main.txt.tmp", "a save cut off"},
    {"history\\Main\\2026-01-02 03-04-05.txt", "Phone 555-0142, call Monday"},
    {"history\\Main\\2026-01-02 03-04-05 (2).txt", "a second version in that second"},
    {"history\\Gone\\2025-12-01 10-00-00.txt", "a deleted page's version"},
    {"history\\Gone\\ver1A2.tmp", "a version being written"},
};

// The state of folder without the files below the subfolder below.
FolderState WithoutFolder(FolderState state, const std::string& below)
{
    for (auto at = state.begin(); at != state.end();)
        at = at->first.compare(0, below.size() + 1, below + "\\") == 0 ? state.erase(at) : std::next(at);
    return state;
}
}

TEST_F(SetupTest, InstallsIntoTheDefaultFolderWithItsShortcutsAndEntry)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    // A first install without /NOAUTOSTART puts quirpad into Startup, hence true.
    ExpectInstalledIn(DefaultFolder(), true);
    EXPECT_FALSE(test::KeyExists(test::MainKey)) << "setup writes no settings of the program";
    EXPECT_FALSE(RunningWindow()) << "a silent install starts nothing";
}

TEST_F(SetupTest, InstallsIntoAChosenFolderWhoseNameHasLettersBeyondAscii)
{
    // Letters of the ANSI code page beyond ASCII, as a user's own folder may have.
    std::string folder = scratch.File("Notizen \xC4\xD6\xDC \xE9t\xE9");
    // The spaces in the name show that /D= takes all the rest of the line without quotes.
    ASSERT_EQ(0u, RunSetup("/S /NOAUTOSTART /D=" + folder));
    ExpectInstalledIn(folder, false);
    // With a folder chosen, nothing may go to the default one as well.
    EXPECT_FALSE(test::FileExists(DefaultFolder() + "\\quirpad.exe"));

    // The Start menu shortcut's command starts quirpad shown when none runs...
    test::Shortcut menu = test::ReadShortcut(StartMenuShortcut());
    test::Process first;
    ASSERT_TRUE(first.Start(menu.target, menu.folder, menu.arguments));
    HWND window = nullptr;
    // The window is stored while waiting, since it exists only some time after the start. Being in
    // front is asked for too, because /show must bring it up and not just create it.
    ASSERT_TRUE(test::WaitUntil([&] { return (window = RunningWindow()) && test::IsInFront(window); }, 20000));
    // The window must belong to the process that the shortcut started.
    EXPECT_EQ(first.Id(), ProcessOf(window));
    test::PressKeys({VK_ESCAPE});
    // Escape hides the window but leaves the process running, which is the state that the next
    // step starts from.
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(window); }));

    // ...and shows the hidden one that runs, starting no other.
    EXPECT_EQ(0u, test::RunToEnd(menu.target, menu.folder, menu.arguments));
    // The second process has already ended with 0 here. It can only have passed the request on,
    // and the window that comes to the front is the first one's.
    EXPECT_TRUE(test::WaitUntil([&] { return test::IsInFront(window); }));
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(window, RunningWindow());

    // A further process that asks the first to end. The exit code 0 of the first, read below,
    // shows that it went by itself.
    EXPECT_EQ(0u, test::RunToEnd(menu.target, menu.folder, "/quit", 15000));
    EXPECT_TRUE(first.WaitForEnd(5000));
    EXPECT_EQ(0u, first.ExitCode());
}

TEST_F(SetupTest, UpgradeOverARunningQuirpadSavesItsTextKeepsEveryPageAndStartsTheNewOneHidden)
{
    // A ZIP copy that never had "Start with Windows" checked stays out of
    // Startup: an upgrade keeps the user's choice.
    struct Case {
        // For each way that quirpad came into the folder, startup says whether a Startup shortcut
        // is expected after the upgrade.
        const char* folder;
        bool fromZip;
        bool startup;
    } cases[] = {
        {"an earlier setup's folder", false, true},
        {"a folder unpacked from the ZIP, chosen in setup", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // SetUp ran once for both cases, so the second has to remove the install, the settings and
        // the pad that the first one left.
        Clean();
        std::string folder = DefaultFolder();
        std::string switches = "/S";
        std::unique_ptr<test::Program> old;
        if (c.fromZip) {
            folder = scratch.File("quirpad from the ZIP");
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
            old = std::make_unique<test::Program>(folder, true);
            // The ZIP's README, which the setup's is.
            CreateDirectoryA((folder + "\\doc").c_str(), nullptr);
            ASSERT_TRUE(CopyFileA((test::ProgramDir() + "\\doc\\README.txt").c_str(),
                                  (folder + "\\doc\\README.txt").c_str(), FALSE));
            switches += " /D=" + folder;
        } else {
            ASSERT_EQ(0u, RunSetup(switches));
            old = std::make_unique<test::Program>(test::Program::InstalledThere{}, folder);
        }
        // Planted before the old pad starts, since it is to show one of these pages.
        PlantPages(folder);
        ASSERT_TRUE(old->Start());
        ASSERT_TRUE(old->ShowByHotKey());
        std::string shown = old->TabText(old->SelectedTab());
        // Which page is selected at the start is not fixed here. Its name is asked for, and it
        // must be one whose planted text is known.
        ASSERT_TRUE(PlantedPages.count(shown)) << shown;
        test::TypeText("typed just before the upgrade ");
        std::string typed;
        // Typed keys arrive in the other process with a delay. The full text is kept in typed, to
        // compare the page's file with it after the upgrade.
        ASSERT_TRUE(test::WaitUntil([&] {
            typed = old->EditText();
            return typed.find("typed just before the upgrade ") != std::string::npos;
        }));

        ASSERT_EQ(0u, RunSetup(switches));
        EXPECT_FALSE(old->Running()) << "setup waited for the old one to end";
        // The code 0 shows that the old pad ended in the normal way, with its text saved, and was
        // not killed.
        EXPECT_EQ(0u, old->ExitCode());
        for (const auto& [name, text] : PlantedPages) {
            SCOPED_TRACE(name);
            // The page typed into must hold just what its edit box last showed. The other pages
            // must be as they were planted.
            EXPECT_EQ(name == shown ? typed : text, test::FileText(folder + "\\" + name + ".txt"));
        }
        EXPECT_EQ(PlantedNames, Sorted(test::SubkeyNames(test::PagesKey))) << "the settings are kept";
        ExpectInstalledIn(folder, c.startup, PlantedNames, true);

        HWND now = nullptr;
        // A window alone is not enough: it must be that of another process than the old one, which
        // the upgrade has ended.
        ASSERT_TRUE(
            test::WaitUntil([&] { return (now = RunningWindow()) && ProcessOf(now) != old->ProcessId(); }, 20000));
        // A window that shows itself a little late would be missed without this pause.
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
    // The file has to go first, as a folder cannot take the name of a file that is there.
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
    // Taken at the last moment before the setup runs. Journals are left out on both sides because
    // the pad that goes on running may write to them at any time.
    FolderState before = WithoutJournals(StateOf(folder));

    // The program's own code for "quirpad runs and cannot save".
    EXPECT_EQ(3u, RunSetup("/S"));
    EXPECT_EQ("", Differences(before, WithoutJournals(StateOf(folder))));
    // Deleted above: a setup that had gone on to its shortcuts would have made it again. The
    // version "0.0.1" serves in the same way for the entry.
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    std::string version;
    EXPECT_TRUE(test::ReadString(UninstallKey, "DisplayVersion", version));
    EXPECT_EQ("0.0.1", version);
    EXPECT_TRUE(old.Running());
    // The text that could not be saved must still be in the window, as there is no file that holds
    // it.
    EXPECT_EQ(typed, old.EditText());

    // The program may warn that the text could not be saved, but never asks
    // whether to close without it: the setup's quit only asks whether it can.
    HWND warning = test::FindDialog(old.ProcessId());
    // No warning is fine too, so its absence is not a failure. If there is one it is closed here,
    // as the check further down wants no dialog of the pad's open.
    if (warning) {
        EXPECT_EQ(std::string::npos, test::DialogText(warning).find("lose this text")) << test::DialogText(warning);
        PostMessageA(warning, WM_COMMAND, IDOK, 0);
        test::WaitUntil([&] { return !test::FindDialog(old.ProcessId()); });
    }

    // Run with its pages, the setup names the page in its message.
    test::Process setup;
    // Without /S the same failure is shown to the user as a message box, where the silent run only
    // has its exit code.
    ASSERT_TRUE(setup.Start(SetupExe(), scratch.Path(), ""));
    HWND window = nullptr, box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));
    // The box is looked for before each click, so the walk stops at the message and does not press
    // on behind it. None of the three pages is the finish page, which must not be reached here.
    for (int step = 0; step < 150 && !(box = SetupMessageBox(setup.Id(), window)); ++step) {
        if (ControlWithText(window, "Destination Folder") || ControlWithText(window, "Start quirpad when I sign in") ||
            ControlWithText(window, "Pages folder"))
            Click(GetDlgItem(window, IDOK));
        test::Pump(300);
    }
    ASSERT_NE(nullptr, box);
    std::string message = test::DialogText(box);
    // The page's name comes from the selected tab, so the setup must have learned it from the
    // running pad.
    EXPECT_NE(std::string::npos, message.find("cannot save the page \"" + shown + "\"")) << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(nullptr, test::FindDialog(old.ProcessId())) << "no question of quirpad's stays behind";
    test::Pump(1000);
    // Leaves the wizard after its failure. The states are then compared once more, since the run
    // with pages must change as little as the silent one.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(setup.WaitForEnd(20000));
    EXPECT_EQ("", Differences(before, WithoutJournals(StateOf(folder))));
    EXPECT_EQ(typed, old.EditText());

    // Only with the folder out of the way can the pad write the page, and so end when it is
    // closed.
    RemoveDirectoryA(page.c_str());
    EXPECT_TRUE(old.Close());
}

TEST_F(SetupTest, UninstallEndsQuirpadRemovesTheProgramAndKeepsPagesAndSettings)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    std::string folder = DefaultFolder();
    PlantPages(folder);
    test::Program running(test::Program::InstalledThere{}, folder);
    // Started after the pages were planted and left running, so that the uninstaller has a pad to
    // end.
    ASSERT_TRUE(running.Start());

    ASSERT_TRUE(Uninstall(folder));
    EXPECT_FALSE(running.Running());
    // The uninstaller must ask the pad to end and wait for it. A killed process would not have the
    // code 0.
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
    // A purge takes only pages that the install has a record of writing, so planted ones alone
    // would be kept. The pad therefore writes to each first.
    PadWritesPlantedPages(folder, true);
    // Another copy's Startup shortcut is that copy's, and stays.
    test::ScratchFolder other;
    std::string otherProgram = other.File("quirpad.exe");
    // Takes the place of the shortcut that the setup made. The uninstaller then has to look where
    // it leads, and not only at its name.
    ASSERT_TRUE(test::WriteShortcut(StartupShortcut(), otherProgram));

    ASSERT_TRUE(Uninstall(folder, " /PURGE"));
    EXPECT_EQ(0u, lastUninstallExit);
    // The folder itself goes only when the uninstaller's file is out of it, which may be a moment
    // after its end.
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(folder); })) << "nothing left in it";
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    EXPECT_EQ(otherProgram, test::ReadShortcut(StartupShortcut()).target);
    EXPECT_FALSE(test::KeyExists(UninstallKey));
    EXPECT_FALSE(test::KeyExists(test::MainKey));
}

TEST_F(SetupTest, FinishPageNamesTheShowKeyAsQuirpadDoesAndShowsIt)
{
    struct Case {
        // key is the name shown in a failure, setting is what is stored when stored is true, and
        // showNow says whether the finish page's box stays checked.
        const char* key;
        bool stored;
        DWORD setting;
        bool showNow;
    } cases[] = {
        {"none stored: Scroll Lock", false, 0, false},
        {"Ctrl+Alt+Q", true, MakeHotKeySetting('Q', MOD_CONTROL | MOD_ALT), false},
        {"Win+Shift+Home, an extended key", true, MakeHotKeySetting(VK_HOME, MOD_WIN | MOD_SHIFT), true},
        // Keys quirpad refuses, so that Scroll Lock stands in.
        {"Q alone, refused", true, 0x51, false},
        {"Shift+F alone, refused", true, MakeHotKeySetting('F', MOD_SHIFT), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Clean();
        // Stored after Clean, which resets the settings, and before the setup starts, which has to
        // read it for its finish page.
        if (c.stored)
            test::WriteDword(test::MainKey, "hotkey", c.setting);
        // The expected name comes from the program's own functions. A refused setting is replaced
        // by 0, the same as none stored, so those cases expect the name of Scroll Lock.
        std::string name = HotKeyName(IsAllowedHotKey(c.setting) ? c.setting : 0);
        test::Process setup;
        ASSERT_TRUE(setup.Start(SetupExe(), scratch.Path(), ""));
        HWND window = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));

        // Next on the folder page, Install on the options page, until the finish page.
        HWND showNow = WalkToFinishPage(window, [](HWND box) {
            EXPECT_EQ(BST_CHECKED, SendMessageA(box, BM_GETCHECK, 0, 0)) << "checked for a first install";
        });
        ASSERT_NE(nullptr, showNow) << "the finish page";
        EXPECT_EQ(BST_CHECKED, SendMessageA(showNow, BM_GETCHECK, 0, 0)) << "checked at first";
        std::string text;
        // All visible texts are put together, so the checks do not depend on which control holds
        // which sentence.
        for (HWND control : VisibleControls(window))
            text += test::WindowText(control) + "\n";
        EXPECT_NE(std::string::npos, text.find("Press " + name + " to show quirpad.")) << text;
        // The folder page's figure is what the installed files take (the
        // entry's size, in KB, counts each of them), give or take the rounding.
        double shown = 0;
        char unit[8] = "";
        // Takes the figure apart: "Space required: 1.5 MB" gives 1.5 and "MB", two values. The
        // width 7 leaves room for the terminating zero in the 8 characters of unit.
        ASSERT_EQ(2, sscanf(lastSpaceRequired.c_str(), "Space required: %lf %7s", &shown, unit)) << lastSpaceRequired;
        // Brings the figure to the KB of the entry: 1.5 MB becomes 1536. Any unit but MB is taken
        // as KB.
        const double shownKB = std::string(unit) == "MB" ? shown * 1024 : shown;
        DWORD installedKB = 0;
        ASSERT_TRUE(test::ReadDword(UninstallKey, "EstimatedSize", installedKB));
        // The page shows a rounded figure, and the entry's size is rounded up for each file. So 5
        // percent are allowed between them, about 77 KB at 1536.
        EXPECT_NEAR(installedKB, shownKB, installedKB * 0.05) << lastSpaceRequired << " for " << installedKB << " KB";
        EXPECT_NE(std::string::npos, text.find(DefaultFolder())) << text;

        if (!c.showNow) {
            PostMessageA(showNow, BM_CLICK, 0, 0);
            // The click was posted and takes effect later. Finish must not be clicked before the
            // box has changed, or quirpad would be started.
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
            // That nothing happens cannot be waited for, so the test gives a pad this long to
            // appear before it looks.
            test::Pump(1500);
            EXPECT_EQ(nullptr, RunningWindow()) << "nothing started";
        }
    }
}

TEST_F(SetupTest, UninstallLeavesEveryFileOfTheUsersAndPurgeTakesOnlyThePagesTheirKeptFilesAndHistory)
{
    for (bool purge : {false, true}) {
        SCOPED_TRACE(purge ? "with /PURGE" : "without /PURGE");
        Clean();
        // A folder unpacked from the ZIP is quirpad's, and the user keeps
        // files of their own in it.
        std::string folder = scratch.File(purge ? "Documents purged" : "Documents");
        // Each round has a folder of its own, because Clean does not touch scratch and the files
        // of the first round would still be there in the second.
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        test::Program zip(folder);
        WriteFiles(folder, UsersFiles);
        PlantPages(folder);
        WriteFiles(folder, ProgramsOwnFiles);
        // Last of the four, so that the pad finds its pages, their histories and the user's files
        // all in place when it writes its record.
        PadWritesPlantedPages(folder, false);
        // Taken before the setup runs. Installing and uninstalling must lead back to just this
        // state, times included, less what is erased from it below.
        FolderState expected = StateOf(folder);
        // The copy that came from the ZIP is replaced by the setup's, and the uninstaller then
        // removes that.
        expected.erase("quirpad.exe");
        if (purge) {
            // What the pad wrote, the files kept beside its pages and the
            // versions in their history folders; a deleted page's history,
            // which it has no record of, stays.
            for (auto at = expected.begin(); at != expected.end();) {
                const std::string& name = at->first;
                // A name is expected to go if it is the record, one of ProgramsOwnFiles, a page's
                // own file, or in a page's history folder without being the user's.
                // "history\Main\mine.txt" fits the folder but is in UsersFiles, so it stays.
                bool pages = IsPadsRecord(name) || ProgramsOwnFiles.count(name) != 0;
                for (const auto& page : PlantedPages)
                    pages = pages || name == page.first + ".txt" ||
                            (name.rfind("history\\" + page.first + "\\", 0) == 0 && !UsersFiles.count(name));
                // Overrides the rule above: the versions of Gone are in ProgramsOwnFiles too, but
                // there is no such page among the planted ones, so a purge keeps them.
                if (name.rfind("history\\Gone\\", 0) == 0)
                    pages = false;
                at = pages ? expected.erase(at) : std::next(at);
            }
        }

        ASSERT_EQ(0u, RunSetup("/S /NOAUTOSTART /D=" + folder));
        // The user already has a file of the README's name there, so the setup must put its own
        // under another name, and the entry must lead to that one.
        EXPECT_EQ(UsersFiles.at("doc\\README.txt"), test::FileText(folder + "\\doc\\README.txt"));
        EXPECT_NE(std::string::npos, test::FileText(folder + "\\doc\\quirpad README.txt").find("quirpad " QUIRPAD_VERSION))
            << "the documentation beside the user's own README";
        std::string readme;
        EXPECT_TRUE(test::ReadString(UninstallKey, "Readme", readme));
        EXPECT_EQ(folder + "\\doc\\quirpad README.txt", readme);

        ASSERT_TRUE(Uninstall(folder, purge ? " /PURGE" : ""));
        EXPECT_EQ(0u, lastUninstallExit);
        // The times count here as well, so a user's file that was moved away and back by copying
        // would show.
        EXPECT_EQ("", Differences(expected, StateOf(folder)));
        EXPECT_FALSE(test::KeyExists(UninstallKey));
        if (purge)
            EXPECT_FALSE(test::KeyExists(test::MainKey)) << "no other copy uses the settings";
        else
            EXPECT_EQ(PlantedNames, Sorted(test::SubkeyNames(test::PagesKey)));
    }
}

TEST_F(SetupTest, AFolderQuirpadCannotUseIsRefusedOrLeftAloneBeforeAnythingIsWritten)
{
    // A folder of the user's: a silent setup goes into its new subfolder quirpad.
    std::string documents = scratch.File("My documents");
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    WriteFiles(documents, UsersFiles);
    FolderState users = StateOf(documents);
    // The folder has files but no quirpad, and a silent setup cannot ask. So it takes a subfolder,
    // and still ends with 0.
    ASSERT_EQ(0u, RunSetup("/S /D=" + documents));
    EXPECT_EQ("", Differences(users, WithoutFolder(StateOf(documents), "quirpad")));
    ExpectInstalledIn(documents + "\\quirpad", true);
    // Removes the entry and the shortcuts of the first part, so that the checks after the refusal
    // below cannot find old ones. The subfolder is in scratch and has to be removed apart.
    Clean();

    // ...and refuses it when that subfolder is the user's too.
    test::RemoveTree(documents + "\\quirpad");
    WriteFiles(documents, {{"quirpad\\plans.txt", "my plans"}});
    users = StateOf(documents);
    // 4 is the setup's code for a folder that it refuses. It stands for the file in place of a
    // folder in a later test too.
    EXPECT_EQ(4u, RunSetup("/S /D=" + documents));
    EXPECT_EQ("", Differences(users, StateOf(documents)));
    EXPECT_FALSE(test::KeyExists(UninstallKey));
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    EXPECT_FALSE(test::FileExists(StartupShortcut()));

    // A name the ANSI code page cannot carry: quirpad could neither read nor
    // save a page there.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the Cyrillic folder name needs code page 1252, not " << GetACP();
    // Each char of the scratch path is made a wide one as it is, which keeps a path in ASCII
    // unchanged. The Cyrillic part is given by its code points, so it does not depend on how this
    // source is encoded.
    std::wstring folder = std::wstring(scratch.Path().begin(), scratch.Path().end()) +
                          L"\\\x0417\x0430\x043C\x0435\x0442\x043A\x0438\\quirpad";
    const std::string setupPath = SetupExe();
    std::wstring setup(setupPath.begin(), setupPath.end());
    test::Process run;
    // The wide form of Start is needed here: the folder's name would be lost in a command line of
    // the code page.
    ASSERT_TRUE(run.Start(setup, L"C:\\", L"/S /D=" + folder));
    ASSERT_TRUE(run.WaitForEnd(SetupWaitMs));
    EXPECT_EQ(4u, run.ExitCode());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
    // Looks at the parent as well, since a setup that makes folders on the way before it checks
    // the name would leave that one behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.substr(0, folder.rfind(L'\\')).c_str()));
    EXPECT_FALSE(test::KeyExists(UninstallKey));
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
}

TEST_F(SetupTest, APortableCopyThatRunsKeepsRunningWithItsPagesAndSettingsThroughInstallUpgradeAndPurge)
{
    std::string portable = scratch.File("portable");
    ASSERT_TRUE(CreateDirectoryA(portable.c_str(), nullptr));
    test::Program copy(portable);
    PlantPages(portable);
    // One page more than PlantedPages, with its key on the next line, so the list of pages is this
    // copy's own and not the usual three.
    test::WriteFileBytes(portable + "\\Fourth.txt", "the fourth page's text");
    test::WriteDword(test::PageKey("Fourth"), "FirstLine", 0);
    ASSERT_TRUE(copy.Start());
    // Lets the pad finish what it writes at its start. The state taken next is the one that all
    // later steps are measured against.
    test::Pump(1000);
    FolderState pages = StateOf(portable);
    std::vector<std::string> names = Sorted(test::SubkeyNames(test::PagesKey));
    DWORD x = 0;
    // Read back rather than taken from PlantPages, because the pad that has started since may have
    // stored another value.
    ASSERT_TRUE(test::ReadDword(test::MainKey, "x", x));

    // Run after each step while the copy is still running. The process id shows that it is the
    // same process, and not one that was ended and started again.
    auto expectUntouched = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(copy.Running()) << "ended with " << copy.ExitCode();
        EXPECT_EQ(copy.ProcessId(), ProcessOf(RunningWindow())) << "no other quirpad started in its place";
        EXPECT_EQ("", Differences(pages, StateOf(portable)));
        EXPECT_EQ(names, Sorted(test::SubkeyNames(test::PagesKey)));
        DWORD now = 0;
        EXPECT_TRUE(test::ReadDword(test::MainKey, "x", now));
        EXPECT_EQ(x, now);
    };
    ASSERT_EQ(0u, RunSetup("/S"));
    expectUntouched("install");
    // The same command again. It finds the install of the first run, and so is an upgrade.
    ASSERT_EQ(0u, RunSetup("/S"));
    expectUntouched("upgrade");
    // A listed page's file that the installed copy has no record of writing.
    test::WriteFileBytes(DefaultFolder() + "\\Main.txt", "not written by the installed copy");
    ASSERT_TRUE(Uninstall(DefaultFolder(), " /PURGE"));
    // Uninstall returned true, as the program is gone. This code alone tells that a page stayed,
    // here because the record does not name it.
    EXPECT_EQ(7u, lastUninstallExit) << "pages kept";
    expectUntouched("uninstall with /PURGE");
    EXPECT_EQ("not written by the installed copy", test::FileText(DefaultFolder() + "\\Main.txt"));
    // Taken away by hand, so that the default folder holds no page when the setup runs again
    // below.
    DeleteFileA((DefaultFolder() + "\\Main.txt").c_str());

    // Ended, the portable copy has noted itself with its settings: a purge
    // of the installed copy still keeps them.
    ASSERT_TRUE(copy.Close());
    // A fresh install next to a portable copy that no longer runs: the second purge cannot learn
    // of that copy from its window, only from the settings.
    ASSERT_EQ(0u, RunSetup("/S"));
    ASSERT_TRUE(Uninstall(DefaultFolder(), " /PURGE"));
    EXPECT_EQ(names, Sorted(test::SubkeyNames(test::PagesKey)));
    EXPECT_EQ("", Differences(pages, StateOf(portable)));
}

TEST_F(SetupTest, TwoInstallsHaveAnEntryAndStartMenuShortcutEachAndAnUninstallRemovesOnlyItsOwn)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    std::string second = scratch.File("second quirpad");
    ASSERT_EQ(0u, RunSetup("/S /NOAUTOSTART /D=" + second));
    ExpectInstalledIn(DefaultFolder(), true);
    // The entry's key gets "-2" while the Start menu shortcut below gets " 2". The first install
    // keeps the plain names.
    const std::string secondEntry = std::string(UninstallKey) + "-2";
    std::string location;
    EXPECT_TRUE(test::ReadString(secondEntry, "InstallLocation", location));
    EXPECT_EQ(second, location);
    const std::string secondMenu = ShellFolder(CSIDL_PROGRAMS) + "\\quirpad 2.lnk";
    EXPECT_EQ(second + "\\quirpad.exe", test::ReadShortcut(secondMenu).target);

    // Run through the second install's own entry, since the plain key belongs to the first.
    ASSERT_TRUE(Uninstall(second, "", secondEntry));
    EXPECT_FALSE(test::KeyExists(secondEntry));
    EXPECT_FALSE(test::FileExists(secondMenu));
    // The same full check as before the uninstall: files, shortcuts and entry of the first install
    // must all still be right.
    ExpectInstalledIn(DefaultFolder(), true);
}

TEST_F(SetupTest, AProgramFileHeldOpenFailsTheSetupWithItsOwnCodeAndChangesNothing)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    std::string folder = DefaultFolder();
    ASSERT_TRUE(DeleteFileA(StartMenuShortcut().c_str()));
    test::WriteString(UninstallKey, "DisplayVersion", "0.0.1");
    // Must come before the file is held, as the bytes of ru.dll are read for the state and the
    // share mode below keeps out every other open.
    FolderState before = StateOf(folder);
    // A share mode of 0 lets nobody else open the file until it is closed, so the setup cannot
    // replace it.
    HANDLE held = CreateFileA((folder + "\\lang\\ru.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    // This folder's quirpad runs, with a line being added from a pipe that
    // stays open: it is neither ended nor started again.
    test::Program pad(test::Program::InstalledThere{}, folder);
    ASSERT_TRUE(pad.Start());
    // Makes the pipe's ends inheritable, which the started process needs for the end that becomes
    // its input.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // Were the child to inherit this end too, the pipe would still have a writer after the test
    // closed its own, and the child would wait for the end of its input for ever.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);   // the end of the input is this test's alone
    test::Process append;
    ASSERT_TRUE(append.StartWithHandles(folder + "\\quirpad.exe", folder, "/append Log -", readEnd, nullptr));
    // The child has its own handle by now, and the test does not read from the pipe.
    CloseHandle(readEnd);
    DWORD written = 0;
    // 18 is the length of the text without its terminating zero. The pipe stays open after it, so
    // the append is still unfinished while the setup runs.
    WriteFile(writeEnd, "a line from a pipe", 18, &written, nullptr);

    // The check for the held file must come before the running quirpad is touched. The lines below
    // show that neither the pad nor the append was ended.
    EXPECT_EQ(5u, RunSetup("/S"));
    EXPECT_TRUE(pad.Running()) << "ended with " << pad.ExitCode();
    EXPECT_EQ(pad.ProcessId(), ProcessOf(RunningWindow())) << "not started again";
    // Closing the last write end is the end of input for the append, which can now store its line
    // and finish.
    CloseHandle(writeEnd);
    ASSERT_TRUE(append.WaitForEnd(20000));
    EXPECT_EQ(0u, append.ExitCode());
    EXPECT_EQ("a line from a pipe", test::FileText(folder + "\\Log.txt"));
    ASSERT_TRUE(pad.Close());
    // The page and the pad's record are this test's own doing, not the setup's. They go before the
    // states are compared, once the pad that writes them is closed.
    DeleteFileA((folder + "\\Log.txt").c_str());
    for (const std::string& file : test::FilesIn(folder, true))
        if (IsPadsRecord(file))
            DeleteFileA((folder + "\\" + file).c_str());
    // The file must be free again before StateOf reads it, or its bytes would be missing from the
    // second state.
    CloseHandle(held);
    EXPECT_EQ("", Differences(before, StateOf(folder)));
    EXPECT_FALSE(test::FileExists(StartMenuShortcut()));
    std::string version;
    EXPECT_TRUE(test::ReadString(UninstallKey, "DisplayVersion", version));
    EXPECT_EQ("0.0.1", version);
}

namespace {
// A string of a file's version resource, in its first translation; "" when none.
std::string VersionString(const std::string& file, const char* name, VS_FIXEDFILEINFO* fixed = nullptr)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    std::vector<char> data(size);
    // A file without a version resource has the size 0, and reading is not tried. The handle from
    // the size call is of no use to this one, which gets 0.
    if (size == 0 || !GetFileVersionInfoA(file.c_str(), 0, size, data.data()))
        return "";
    struct Translation {
        // The layout of one entry in the translation table: two 16-bit numbers, language first.
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    // The length is in bytes and must cover at least one entry. Where there are more, only the
    // first is used.
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof(Translation))
        return "";
    // Filled before the string is looked for, so the caller gets the fixed part even when the
    // named string is missing.
    if (fixed) {
        VS_FIXEDFILEINFO* info = nullptr;
        if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) && info)
            *fixed = *info;
    }
    char path[128];
    // The strings lie in a block named by both numbers as eight hex digits with leading zeros:
    // language 0x0409 and code page 0x04b0 give "\StringFileInfo\040904b0\FileVersion".
    snprintf(path, sizeof(path), "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codePage, name);
    char* value = nullptr;
    if (!VerQueryValueA(data.data(), path, reinterpret_cast<void**>(&value), &length) || !value)
        return "";
    // value points into data, which ends with this function. The conversion to std::string copies
    // the text in time.
    return value;
}
}

TEST_F(SetupTest, TheProgramAndTheUninstallerCarryVersionResources)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    const std::string program = DefaultFolder() + "\\quirpad.exe";
    VS_FIXEDFILEINFO fixed = {};
    EXPECT_EQ(QUIRPAD_VERSION, VersionString(program, "FileVersion", &fixed));
    unsigned major = 0, minor = 0, build = 0;
    // The version must have three numbers with dots between them, as each one is compared with its
    // own part of the fixed info.
    ASSERT_EQ(3, sscanf(QUIRPAD_VERSION, "%u.%u.%u", &major, &minor, &build));
    // MAKELONG takes the low word first, so minor comes before major: version 1.2.3 gives
    // 0x00010002 here. In the next line the build is the high word, 0x00030000.
    EXPECT_EQ(MAKELONG(minor, major), fixed.dwFileVersionMS);
    EXPECT_EQ(MAKELONG(0, build), fixed.dwFileVersionLS);
    EXPECT_EQ(fixed.dwFileVersionMS, fixed.dwProductVersionMS);
    const std::map<std::string, std::string> strings = {
        {"ProductVersion", QUIRPAD_VERSION}, {"ProductName", "quirpad"},
        {"CompanyName", "tolvex"},          {"OriginalFilename", "quirpad.exe"},
    };
    for (const auto& [name, expected] : strings)
        EXPECT_EQ(expected, VersionString(program, name.c_str())) << name;
    EXPECT_NE(std::string::npos, VersionString(program, "LegalCopyright").find("tolvex"));
    EXPECT_NE("", VersionString(program, "FileDescription"));

    const std::string uninstaller = DefaultFolder() + "\\uninstall.exe";
    EXPECT_EQ(QUIRPAD_VERSION, VersionString(uninstaller, "FileVersion"));
    EXPECT_EQ("tolvex", VersionString(uninstaller, "CompanyName"));
    EXPECT_NE(std::string::npos, VersionString(uninstaller, "FileDescription").find("uninstall"))
        << VersionString(uninstaller, "FileDescription");

    // The language modules must carry the program's version too, so one left from another build is
    // found. fixed is used again, and VersionString overwrites it for each module.
    for (const char* module : {"by.dll", "ru.dll"}) {
        SCOPED_TRACE(module);
        const std::string path = DefaultFolder() + "\\lang\\" + module;
        EXPECT_EQ(QUIRPAD_VERSION, VersionString(path, "FileVersion", &fixed));
        EXPECT_EQ(MAKELONG(minor, major), fixed.dwFileVersionMS);
        EXPECT_EQ(static_cast<DWORD>(VFT_DLL), fixed.dwFileType);
        EXPECT_EQ(module, VersionString(path, "OriginalFilename"));
        EXPECT_EQ("tolvex", VersionString(path, "CompanyName"));
    }
}

namespace {
// The setup with its pages, as a user clicks through them: Next on the folder
// page; on the options page the box checked or not as autostart says, then
// Install; Finish with "Show quirpad now" unchecked. Its exit code, or -1.
DWORD ClickThroughSetup(const std::string& folder, bool autostart, int& boxAtFirst)
{
    // Each early return gives -1 as a DWORD, which a test that expects 0 reports as a failure.
    test::Process setup;
    if (!setup.Start(SetupExe(), folder, ""))
        return static_cast<DWORD>(-1);
    HWND window = nullptr;
    if (!test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000))
        return static_cast<DWORD>(-1);
    HWND showNow = WalkToFinishPage(window, [&](HWND box) {
        // Read before anything is clicked, so this is what the setup proposes and not what the
        // user chose. It stays unchanged if the options page is not reached.
        boxAtFirst = static_cast<int>(SendMessageA(box, BM_GETCHECK, 0, 0));
        // A click switches the box over, so it is clicked only when it does not yet say what is
        // wanted. Clicking it anyway would give the opposite.
        if ((boxAtFirst == BST_CHECKED) != autostart) {
            PostMessageA(box, BM_CLICK, 0, 0);
            test::WaitUntil([&] { return (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == autostart; });
        }
    });
    if (!showNow)
        return static_cast<DWORD>(-1);
    PostMessageA(showNow, BM_CLICK, 0, 0);
    // The posted click must have worked before Finish, or the setup would start a quirpad that the
    // calling test does not expect.
    test::WaitUntil([&] { return SendMessageA(showNow, BM_GETCHECK, 0, 0) == BST_UNCHECKED; });
    Click(GetDlgItem(window, IDOK));
    return setup.WaitForEnd(20000) ? setup.ExitCode() : static_cast<DWORD>(-1);
}
}

TEST_F(SetupTest, AnUpgradeKeepsTheUsersAutostartChoiceSilentOrNot)
{
    const std::string program = DefaultFolder() + "\\quirpad.exe";
    ASSERT_EQ(0u, RunSetup("/S"));
    ASSERT_TRUE(test::FileExists(StartupShortcut()));

    // Taken out of Startup ("Start with Windows" unchecked): a silent upgrade keeps it out...
    ASSERT_TRUE(DeleteFileA(StartupShortcut().c_str()));
    // The entry of the first run is there, so this is an upgrade. The missing shortcut is then the
    // user's choice, where at a first install it only means that none was made yet.
    ASSERT_EQ(0u, RunSetup("/S"));
    EXPECT_FALSE(test::FileExists(StartupShortcut()));

    // ...and so does an interactive one, whose box shows that choice.
    int box = -1;
    // box begins as -1, which is neither checked nor unchecked. The value found in it below proves
    // that the options page was shown.
    ASSERT_EQ(0u, ClickThroughSetup(scratch.Path(), false, box));
    EXPECT_EQ(BST_UNCHECKED, box);
    EXPECT_FALSE(test::FileExists(StartupShortcut()));

    // Put back, then unchecked during an interactive upgrade: the shortcut goes.
    ASSERT_EQ(0u, ClickThroughSetup(scratch.Path(), true, box));
    // Checked by its target as well: the box must have made a shortcut to this install.
    EXPECT_EQ(program, test::ReadShortcut(StartupShortcut()).target);
    ASSERT_EQ(0u, ClickThroughSetup(scratch.Path(), false, box));
    EXPECT_EQ(BST_CHECKED, box) << "the box shows the shortcut that is there";
    EXPECT_FALSE(test::FileExists(StartupShortcut()));
    // The choice was made in the wizard this time, not by deleting the file, and the next silent
    // run must respect it just the same.
    ASSERT_EQ(0u, RunSetup("/S"));
    EXPECT_FALSE(test::FileExists(StartupShortcut())) << "and a silent upgrade after it keeps it out";
}

namespace {
// Gives the first edit box that is visible, which on the folder page is the one for the folder.
// Boxes of the pages not shown do not count.
HWND VisibleEdit(HWND window)
{
    for (HWND control : VisibleControls(window)) {
        char name[16] = "";
        GetClassNameA(control, name, ARRAYSIZE(name));
        if (lstrcmpiA(name, "Edit") == 0)
            return control;
    }
    return nullptr;
}

// The interactive setup started, folder typed into its folder page's box and
// Next clicked: window, that box and the message box it answered with.
struct TypedFolder {
    // Filled in this order, and null as far as the helper did not get.
    HWND window = nullptr;
    HWND edit = nullptr;
    HWND box = nullptr;
};

// The function returns nothing because ASSERT needs that, so the results come through typed.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE, as its own failure would not stop them. The process
// is the caller's, who goes on with the same wizard.
void TypeFolderAndClickNext(test::Process& setup, const std::string& here, const std::wstring& folder,
                            TypedFolder& typed)
{
    ASSERT_TRUE(setup.Start(SetupExe(), here, ""));
    // A reference, so the wait below fills the caller's struct directly.
    HWND& window = typed.window;
    ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));
    ASSERT_TRUE(test::WaitUntil([&] { return ControlWithText(window, "Destination Folder") != nullptr; }, 20000));
    typed.edit = VisibleEdit(window);
    ASSERT_NE(nullptr, typed.edit);
    // Sent as wide text, since one test types letters that the ANSI code page does not have. The
    // text must be in the box before Next is clicked, and SendMessageW returns only when it is.
    SendMessageW(typed.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    Click(GetDlgItem(window, IDOK));
    ASSERT_TRUE(
        test::WaitUntil([&] { return (typed.box = SetupMessageBox(setup.Id(), window)) != nullptr; }, 10000));
}
}

TEST_F(SetupTest, AFolderOfTheUsersTypedOnTheFolderPageIsQuestionedBeforeAnythingIsWritten)
{
    std::string documents = scratch.File("Typed documents");
    ASSERT_TRUE(CreateDirectoryA(documents.c_str(), nullptr));
    WriteFiles(documents, UsersFiles);
    FolderState users = StateOf(documents);

    // No: the folder page stays, to choose another folder.
    test::Process setup;
    TypedFolder typed;
    // The path is made wide char by char, which fits its plain ASCII letters.
    ASSERT_NO_FATAL_FAILURE(
        TypeFolderAndClickNext(setup, scratch.Path(), std::wstring(documents.begin(), documents.end()), typed));
    HWND window = typed.window, edit = typed.edit, box = typed.box;
    std::string question = test::DialogText(box);
    EXPECT_NE(std::string::npos, question.find("not quirpad's")) << question;
    // The question must name the subfolder that Yes would take, so that the user knows where
    // quirpad goes.
    EXPECT_NE(std::string::npos, question.find(documents + "\\quirpad")) << question;
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    // Next opens the same question again later. The old box must be gone by then, or it would be
    // taken for the new one.
    ASSERT_TRUE(test::WaitUntil([&] { return !SetupMessageBox(setup.Id(), window); }));
    test::Pump(500);
    EXPECT_NE(nullptr, ControlWithText(window, "Destination Folder"));
    EXPECT_EQ("", Differences(users, StateOf(documents)));

    // Yes: the folder page shows the new subfolder, Next goes on, quirpad goes
    // there, and the user's files stay as they were.
    Click(GetDlgItem(window, IDOK));
    ASSERT_TRUE(test::WaitUntil([&] { return (box = SetupMessageBox(setup.Id(), window)) != nullptr; }, 10000));
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    // The edit box is still the one found at first, as the wizard stayed on this page. Only its
    // text changes.
    ASSERT_TRUE(test::WaitUntil([&] { return test::WindowText(edit) == documents + "\\quirpad"; }))
        << test::WindowText(edit);
    // The subfolder does not exist yet and needs no question, so this Next leads on to the options
    // page.
    Click(GetDlgItem(window, IDOK));
    ASSERT_TRUE(test::WaitUntil([&] { return ControlWithText(window, "Start quirpad when I sign in") != nullptr; }));
    Click(GetDlgItem(window, IDOK));
    ASSERT_TRUE(test::WaitUntil([&] { return ControlWithText(window, "Pages folder") != nullptr; }));
    Click(GetDlgItem(window, IDOK));
    HWND showNow = nullptr;
    // The files are copied before this page comes, hence the long limit of a whole setup run.
    ASSERT_TRUE(test::WaitUntil([&] { return (showNow = ControlWithText(window, "Show quirpad now")) != nullptr; },
                                SetupWaitMs));
    PostMessageA(showNow, BM_CLICK, 0, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return SendMessageA(showNow, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    Click(GetDlgItem(window, IDOK));
    ASSERT_TRUE(setup.WaitForEnd(20000));
    EXPECT_EQ(0u, setup.ExitCode());
    EXPECT_EQ("", Differences(users, WithoutFolder(StateOf(documents), "quirpad")));
    ExpectInstalledIn(documents + "\\quirpad", true);
}

TEST_F(SetupTest, ASetupInBelarusianOrRussianStoresThatLanguageForAFirstInstallOnly)
{
    // The setup speaks the user's language; run in a Belarusian or Russian
    // prefix (the tests Setup.by and Setup.ru), the program then starts in it.
    DWORD language = 99, expected = 0;
    // Only the main language is looked at, so any regional form of it counts.
    switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_BELARUSIAN: expected = 1; break;   // the program's table: English 0, Belarusian 1, Russian 2
    case LANG_RUSSIAN: expected = 2; break;
    default:
        ASSERT_EQ(0u, RunSetup("/S"));
        // language began as 99, a number outside the program's table, so a value that was not read
        // cannot pass for a real one.
        EXPECT_FALSE(test::ReadDword(test::MainKey, "language", language)) << "English needs no setting";
        return;
    }
    ASSERT_EQ(0u, RunSetup("/S"));
    EXPECT_TRUE(test::ReadDword(test::MainKey, "language", language));
    EXPECT_EQ(expected, language);

    // A language chosen in quirpad since stays through an upgrade.
    test::WriteDword(test::MainKey, "language", 0);
    // English is stored now although the user's own language is another one. An upgrade that
    // stored the language again would undo that choice.
    ASSERT_EQ(0u, RunSetup("/S"));
    EXPECT_TRUE(test::ReadDword(test::MainKey, "language", language));
    EXPECT_EQ(0u, language);
}

TEST_F(SetupTest, AnUpgradeOfAnInstallFromBeforeTheListReplacesThatSetupsReadme)
{
    // What a setup that wrote no list left: its entry, its uninstaller, its README.
    ASSERT_EQ(0u, RunSetup("/S"));
    const std::string folder = DefaultFolder();
    // With the list gone, nothing says that the README was installed by a setup. It has to be
    // known by the entry and the uninstaller, or by what it holds.
    ASSERT_TRUE(DeleteFileA((folder + "\\uninstall.ini").c_str()));
    test::WriteFileBytes(folder + "\\doc\\README.txt", "quirpad 0.2 - the README of an earlier setup\r\n");

    ASSERT_EQ(0u, RunSetup("/S"));
    // The new README must take the old one's place. A user's own README would have been kept with
    // the new one beside it under another name, which the next check rules out.
    ExpectInstalledIn(folder, true);
    EXPECT_FALSE(test::FileExists(folder + "\\doc\\quirpad README.txt"));
}

TEST_F(SetupTest, AFolderBeyondTheCodePageTypedOnTheFolderPageIsRefusedWithOneThatWorks)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the Cyrillic folder name needs code page 1252, not " << GetACP();
    const std::string base = scratch.Path();
    // The base is made wide as it is, and only the last part has letters that code page 1252
    // cannot carry.
    std::wstring folder = std::wstring(base.begin(), base.end()) + L"\\\x0417\x0430\x043C\x0435\x0442\x043A\x0438";

    test::Process setup;
    TypedFolder typed;
    ASSERT_NO_FATAL_FAILURE(TypeFolderAndClickNext(setup, scratch.Path(), folder, typed));
    HWND window = typed.window, box = typed.box;
    std::string message = test::DialogText(box);
    EXPECT_NE(std::string::npos, message.find("code page")) << message;
    // The message offers a folder that can be used, so the user is not left to guess one.
    EXPECT_NE(std::string::npos, message.find(DefaultFolder())) << "a folder that works: " << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !SetupMessageBox(setup.Id(), window); }));
    test::Pump(500);
    EXPECT_NE(nullptr, ControlWithText(window, "Destination Folder")) << "the folder page stays";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
    EXPECT_FALSE(test::KeyExists(UninstallKey));

    // Cancel, and yes, quit the setup.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    // Cancel asks before it quits. The refusal's box was waited for until it was gone, so the one
    // found here is this question.
    ASSERT_TRUE(test::WaitUntil([&] { return (box = SetupMessageBox(setup.Id(), window)) != nullptr; }, 10000));
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(setup.WaitForEnd(20000));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
}

namespace {
// Runs exe with arguments and its standard output into a file; the exit
// code (~0u if it hangs) and whether a window of its own showed meanwhile.
struct RunOutput {
    // Keeps this value when the program could not be started or had to be ended, so both fail a
    // test that expects 0.
    DWORD exitCode = ~0u;
    std::string output;
    bool windowShown = false;
};
RunOutput RunWithOutput(const std::string& exe, const test::ScratchFolder& scratch, const std::string& arguments)
{
    RunOutput run;
    std::string outputFile = scratch.File("output.txt");
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // Opened as inheritable, so that the child can write to it, and emptied first if it is left
    // from an earlier run.
    HANDLE output = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    // The program's name comes first on the line, in quotes because its path may hold spaces.
    // CreateProcessA gets it as a buffer that may be changed, hence a string of its own.
    std::string commandLine = "\"" + exe + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // Without this flag the handles in the struct would be ignored and the output would not reach
    // the file.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    PROCESS_INFORMATION info = {};
    bool started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  scratch.Path().c_str(), &startup, &info) != 0;
    // The child keeps its own handle. Closed here, before the early return, it is freed whether or
    // not the start worked.
    CloseHandle(output);
    if (!started)
        return run;
    // Each round waits up to 50 ms for the end and then looks at the windows, 1200 rounds at most.
    // Once a visible window was seen, windowShown stays true.
    for (DWORD waited = 0; waited < SetupWaitMs && WaitForSingleObject(info.hProcess, 50) == WAIT_TIMEOUT; waited += 50)
        for (HWND window : test::ProcessWindows(info.dwProcessId))
            run.windowShown = run.windowShown || IsWindowVisible(window);
    // Asked again without waiting, to tell an end from a timeout. A program that still runs is
    // killed, so that it cannot get in the way of later tests.
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &run.exitCode);
    else
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    test::ReadFileBytes(outputFile, run.output);
    return run;
}
}

TEST_F(SetupTest, PagesAnUninstallKeptAreTakenUpAgainInTheirFolderSilentOrNot)
{
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "with the wizard");
        Clean();
        ASSERT_EQ(0u, RunSetup("/S"));
        const std::string folder = DefaultFolder();
        PlantPages(folder);
        // Leaves pages with the pad's record of them, as after real use. ExpectInstalledIn is told
        // below to find that record again.
        PadWritesPlantedPages(folder, true);
        ASSERT_TRUE(Uninstall(folder));
        ASSERT_FALSE(test::FileExists(folder + "\\quirpad.exe"));
        // What the uninstaller kept. The folder now has files but no program, which must not be
        // taken for a folder of the user's that needs a subfolder.
        const FolderState kept = StateOf(folder);

        if (silent) {
            ASSERT_EQ(0u, RunSetup("/S"));
        } else {
            test::Process setup;
            ASSERT_TRUE(setup.Start(SetupExe(), scratch.Path(), ""));
            HWND window = nullptr;
            ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));
            // The box is left as proposed, and no function to answer questions is given. If the
            // setup asked about the folder, the walk would end with null.
            HWND showNow = WalkToFinishPage(window, [](HWND) {});
            ASSERT_NE(nullptr, showNow) << "the finish page, with no question about the folder";
            PostMessageA(showNow, BM_CLICK, 0, 0);
            ASSERT_TRUE(test::WaitUntil([&] { return SendMessageA(showNow, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
            Click(GetDlgItem(window, IDOK));
            ASSERT_TRUE(setup.WaitForEnd(20000));
            EXPECT_EQ(0u, setup.ExitCode());
        }
        EXPECT_FALSE(test::FileExists(folder + "\\quirpad")) << "no subfolder";
        ExpectInstalledIn(folder, true, PlantedNames, true);
        FolderState now = StateOf(folder);
        // Only the bytes are compared, and only for the files that were kept. What the setup adds
        // is checked by ExpectInstalledIn.
        for (const auto& [name, file] : kept)
            EXPECT_TRUE(now.count(name) && now[name].bytes == file.bytes) << name << " as the uninstall kept it";

        test::Program pad(test::Program::InstalledThere{}, folder);
        ASSERT_TRUE(pad.Start());
        ASSERT_TRUE(pad.ShowByHotKey());
        const std::string shown = pad.TabText(pad.SelectedTab());
        ASSERT_TRUE(PlantedPages.count(shown)) << shown;
        // The edit box against the file shows that the new install really opened the old page, and
        // "added" that it is not an empty one.
        EXPECT_EQ(test::FileText(folder + "\\" + shown + ".txt"), pad.EditText());
        EXPECT_NE(std::string::npos, pad.EditText().find("added")) << "the page's text shows";
        ASSERT_TRUE(pad.Close());
    }
}

TEST_F(SetupTest, WithTwoInstallsAndOneUninstalledASetupUpgradesTheOneLeft)
{
    const std::string first = scratch.File("E4"), second = scratch.File("E5");
    ASSERT_EQ(0u, RunSetup("/S /NOAUTOSTART /D=" + first));
    ASSERT_EQ(0u, RunSetup("/S /NOAUTOSTART /D=" + second));
    const std::string secondEntry = std::string(UninstallKey) + "-2";
    // Removes the install with the plain key. The one left has only the key with "-2", so the next
    // setup must look at more than the plain name to find it.
    ASSERT_TRUE(Uninstall(first));
    ASSERT_TRUE(test::KeyExists(secondEntry));
    const std::string uninstallRoot = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    auto entries = [&] {
        std::vector<std::string> ours;
        // By the beginning of the name, so the plain key and any numbered one are found.
        for (const std::string& name : test::SubkeyNames(uninstallRoot))
            if (name.rfind("quirpad", 0) == 0)
                ours.push_back(name);
        return ours;
    };
    ASSERT_EQ(std::vector<std::string>{"quirpad-2"}, entries());
    // Stands for an older version. If the setup replaces the file, this text is gone.
    test::WriteFileBytes(second + "\\quirpad.exe", "an older program file");

    // No /D= is given, so the setup has to take the folder from the entry that is left, and not
    // the default one.
    ASSERT_EQ(0u, RunSetup("/S"));
    EXPECT_FALSE(test::FileExists(DefaultFolder() + "\\quirpad.exe")) << "no new install";
    EXPECT_EQ(std::vector<std::string>{"quirpad-2"}, entries()) << "one entry";
    std::string program;
    test::ReadFileBytes(second + "\\quirpad.exe", program);
    EXPECT_NE("an older program file", program) << "the install left was upgraded";
    std::string location;
    EXPECT_TRUE(test::ReadString(secondEntry, "InstallLocation", location));
    EXPECT_EQ(second, location);
    ASSERT_TRUE(Uninstall(second, "", secondEntry));
    EXPECT_TRUE(entries().empty());
}

TEST_F(SetupTest, TheUsersOwnStartMenuShortcutStaysByteForByteThroughInstallUpgradeAndUninstall)
{
    test::ScratchFolder portable;
    test::Program copy(portable.Path());
    // Has the very name that the setup would use for its own Start menu shortcut but leads to
    // another copy.
    ASSERT_TRUE(test::WriteShortcut(StartMenuShortcut(), portable.File("quirpad.exe")));
    std::string before;
    ASSERT_TRUE(test::ReadFileBytes(StartMenuShortcut(), before));
    // A step is a name for the failure report and a function that does it. Install and upgrade run
    // the same command, and the second finds what the first installed.
    struct Step {
        const char* name;
        std::function<bool()> run;
    } steps[] = {
        {"install", [&] { return RunSetup("/S") == 0; }},
        {"upgrade", [&] { return RunSetup("/S") == 0; }},
        {"uninstall", [&] { return Uninstall(DefaultFolder()); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.run());
        std::string now;
        EXPECT_TRUE(test::ReadFileBytes(StartMenuShortcut(), now));
        // The bytes are compared, not the fields, so even a shortcut written again with the same
        // target would show if any byte changed.
        EXPECT_EQ(before, now);
    }
}

TEST_F(SetupTest, EachFailureHasItsExitCode)
{
    // /D= naming a file: refused, the file as it was, nothing installed.
    const std::string file = scratch.File("a file.txt");
    test::WriteFileBytes(file, "not a folder");
    // The path exists but is no folder, so the setup can neither use it nor make it.
    EXPECT_EQ(4u, RunSetup("/S /D=" + file));
    EXPECT_EQ("not a folder", test::FileText(file));
    EXPECT_FALSE(test::KeyExists(UninstallKey));
    EXPECT_FALSE(test::FileExists(DefaultFolder() + "\\quirpad.exe"));

    // /?: the switches and exit codes, no window, nothing installed.
    RunOutput usage = RunWithOutput(SetupExe(), scratch, "/?");
    EXPECT_EQ(0u, usage.exitCode);
    // Asking for the switches must work from a script, where a window would wait for someone to
    // close it.
    EXPECT_FALSE(usage.windowShown);
    for (const char* part : {"/S", "/NOAUTOSTART", "/D=", "Exit codes: 0 done"})
        EXPECT_NE(std::string::npos, usage.output.find(part)) << part << " in:\n" << usage.output;
    EXPECT_FALSE(test::KeyExists(UninstallKey));

    // A page file held open while the uninstaller purges: named, and kept
    // with this copy's record for a later purge.
    ASSERT_EQ(0u, RunSetup("/S"));
    const std::string folder = DefaultFolder();
    PlantPages(folder);
    PadWritesPlantedPages(folder, true);
    // Sharing for reading only lets the uninstaller read the page but not delete it.
    HANDLE held = CreateFileA((folder + "\\Main.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // True although a page stays: the program and the uninstaller go all the same, and the exit
    // code tells about the page.
    EXPECT_TRUE(Uninstall(folder, " /PURGE"));
    CloseHandle(held);
    // Another code than the 7 for pages that the record does not name: here the page was to be
    // removed and could not be.
    EXPECT_EQ(6u, lastUninstallExit);
    EXPECT_TRUE(test::FileExists(folder + "\\Main.txt"));
    std::vector<std::string> files = test::FilesIn(folder, true);
    // Without the record a later purge could not tell that this page is the pad's, and would keep
    // it as the user's.
    EXPECT_EQ(1, std::count_if(files.begin(), files.end(), IsPadsRecord)) << "the record stays";
    EXPECT_TRUE(test::KeyExists(test::PageKey("Main"))) << "the settings stay";
}

TEST_F(SetupTest, AnotherCopysStartupShortcutIsTheUsersChoiceAndItsRunningPadIsNamedAndNotShownForThisOne)
{
    test::ScratchFolder portable;
    test::Program copy(portable.Path());
    ASSERT_TRUE(test::WriteShortcut(StartupShortcut(), portable.File("quirpad.exe")));
    std::string before;
    ASSERT_TRUE(test::ReadFileBytes(StartupShortcut(), before));
    ASSERT_TRUE(copy.Start());

    // No comes first, because it leaves the shortcut as it was and the second round can ask again.
    // After Yes it leads to this install, and there would be nothing to ask.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes: the shortcut starts this one" : "No: the shortcut stays");
        test::Process setup;
        ASSERT_TRUE(setup.Start(SetupExe(), scratch.Path(), ""));
        HWND window = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));
        std::string asked;
        HWND showNow = WalkToFinishPage(
            window, [](HWND box) { SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0); },   // ticked
            [&](HWND box) {
                // Added up, so the check further down finds the question whichever of the boxes it
                // was in.
                asked += test::DialogText(box);
                PostMessageA(box, WM_COMMAND, answer, 0);
            });
        ASSERT_NE(nullptr, showNow);
        EXPECT_NE(std::string::npos, asked.find("starts another copy, " + portable.File("quirpad.exe"))) << asked;
        std::string text;
        for (HWND control : VisibleControls(window))
            text += test::WindowText(control) + "\n";
        EXPECT_NE(std::string::npos, text.find("Another quirpad is running, from " + portable.File("quirpad.exe")))
            << text;

        // Show quirpad now, checked: says why not, and starts nothing.
        ASSERT_EQ(BST_CHECKED, SendMessageA(showNow, BM_GETCHECK, 0, 0));
        // The box stays checked, unlike in most other tests, so that Finish has to say why it
        // cannot show this install.
        Click(GetDlgItem(window, IDOK));
        HWND box = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (box = SetupMessageBox(setup.Id(), window)) != nullptr; }, 10000));
        test::Pump(200);
        EXPECT_NE(std::string::npos, test::DialogText(box).find("cannot be shown now")) << test::DialogText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(setup.WaitForEnd(20000));
        EXPECT_EQ(0u, setup.ExitCode());
        // Gives a second pad the time to appear, as its absence is what is checked next.
        test::Pump(1000);
        EXPECT_EQ(copy.ProcessId(), ProcessOf(RunningWindow())) << "the other copy still the one that runs";

        std::string now;
        EXPECT_TRUE(test::ReadFileBytes(StartupShortcut(), now));
        if (answer == IDNO)
            EXPECT_EQ(before, now);
        else
            EXPECT_EQ(DefaultFolder() + "\\quirpad.exe", test::ReadShortcut(StartupShortcut()).target);
    }
    EXPECT_TRUE(copy.Close());
}

TEST_F(SetupTest, APagesFolderIsGivenOnlyToACopyWhosePagesAreNotElsewhereYet)
{
    // Has one value for each install, named by its program folder and holding its pages folder.
    const std::string foldersKey = std::string(test::MainKey) + "\\folders";
    const std::string pages = scratch.File("synced pages");
    auto pagesFolder = [&] {
        std::string value;
        return test::ReadString(foldersKey, DefaultFolder().c_str(), value) ? value : "<none>";
    };

    // A first install, silent and with the wizard's page.
    ASSERT_EQ(0u, RunSetup("/S /PAGES=" + pages));
    EXPECT_EQ(pages, pagesFolder());
    // The setup makes the folder as well, so that the pad finds it at its first start.
    EXPECT_TRUE(test::FileExists(pages));
    Clean();
    // The folder is in scratch, where Clean does not reach. Left there, it would hide that the
    // wizard did not make it.
    test::RemoveTree(pages);
    {
        test::Process setup;
        ASSERT_TRUE(setup.Start(SetupExe(), scratch.Path(), ""));
        HWND window = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (window = test::FindDialog(setup.Id())) != nullptr; }, 20000));
        std::string offered;
        HWND showNow = WalkToFinishPage(window, [](HWND) {}, nullptr, [&](HWND box) {
            // Read before it is replaced, to check what the page proposes.
            offered = test::WindowText(box);
            SetWindowTextA(box, pages.c_str());
        });
        ASSERT_NE(nullptr, showNow);
        EXPECT_EQ(DefaultFolder(), offered) << "the program folder, where pages go without one";
        PostMessageA(showNow, BM_CLICK, 0, 0);
        ASSERT_TRUE(test::WaitUntil([&] { return SendMessageA(showNow, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
        Click(GetDlgItem(window, IDOK));
        ASSERT_TRUE(setup.WaitForEnd(20000));
        EXPECT_EQ(0u, setup.ExitCode());
    }
    EXPECT_EQ(pages, pagesFolder());
    Clean();
    test::RemoveTree(pages);

    // A copy whose pages are in its folder keeps them there: the pad moves
    // them, on request.
    ASSERT_EQ(0u, RunSetup("/S"));
    PlantPages(DefaultFolder());
    PadWritesPlantedPages(DefaultFolder(), true);
    // The pages have been written by the pad here, so this copy has pages in its own folder, and a
    // new pages folder would separate it from them.
    const FolderState before = StateOf(DefaultFolder());
    // The switch is ignored, not refused: the upgrade goes through and ends with 0.
    ASSERT_EQ(0u, RunSetup("/S /PAGES=" + pages));
    EXPECT_EQ("<none>", pagesFolder());
    EXPECT_FALSE(test::FileExists(pages));
    FolderState after = StateOf(DefaultFolder());
    // Only the pages are compared, since an upgrade may write the program's files anew.
    for (const auto& page : PlantedPages)
        EXPECT_EQ(before.at(page.first + ".txt").bytes, after[page.first + ".txt"].bytes) << page.first;
}


TEST_F(SetupTest, AnUninstallStartedWithoutItsFolderLeavesNothingInTheTemporaryFolder)
{
    ASSERT_EQ(0u, RunSetup("/S"));
    const std::string folder = DefaultFolder();
    // Started directly and not through Uninstall, which would add _?=, so the names before have to
    // be noted here.
    const std::vector<std::string> temporary = TemporaryEntries();
    // As many package managers start it: the uninstaller alone, with /S.
    ASSERT_EQ(0u, test::RunToEnd(folder + "\\uninstall.exe", scratch.Path(), "/S", SetupWaitMs));
    // Without _?= the process that was started may end before the removal is done, so the files
    // are waited for and not looked at once.
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(folder + "\\quirpad.exe"); }, 20000));
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(folder + "\\uninstall.exe"); }, 20000));
    // Helpers of the uninstaller in the temporary folder may go last, after the installed files,
    // so this is waited for as well.
    EXPECT_TRUE(test::WaitUntil([&] { return TemporaryEntries() == temporary; }, 20000));
    EXPECT_FALSE(test::KeyExists(UninstallKey));
}
