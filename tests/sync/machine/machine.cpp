// One machine's user at the running program, for the two-machine test: each
// call is one thing a user does or sees in the pad of this Wine prefix.
//   show              the hot key; the pad in front with the focus in its text
//   shown             exit code 0 when the pad is in front, nothing pressed
//   read              the notices the pad shows read and closed, nothing else
//   type WORDS        at the end of the shown page, as keys
//   replace TEXT      the shown page's whole text typed over
//   name              prints the machine's name, as the program names it
//   text              prints what the page shows
//   tabs              prints the tabs' names, one a line
//   select NAME       Ctrl+Tab until the page NAME is shown
//   add NAME          a new page named NAME through its settings dialog
//   rename NAME       the shown page renamed NAME through its settings dialog
//   delete            the shown page deleted, its question answered Yes
//   versions FOLDER PAGE   prints the earlier texts the program lists
// A notice the pad shows is read (printed as "notice: ...") and closed
// with OK before anything is pressed. Exit code 1 when it could not be done, 2 when no pad runs.
#include "TestSupport.h"
#include "app/MainWindow.h"
#include "notebook/PageHistory.h"
#include "res/resource.h"
#include "store/ThisCopy.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr char SettingsCaption[] = "Settings of bookmark";
constexpr char DeleteCaption[] = "Deleting bookmark";
// A loaded machine runs fifteen tests at once: a dialog may take long to come.
constexpr DWORD DialogWaitMs = 30000;

HWND pad;
DWORD padProcess;

std::string ShownText()
{
    HWND edit = GetDlgItem(pad, IDC_PAGE_EDIT);
    // GetWindowTextA does not ask the controls of other processes.
    std::vector<char> text(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) + 1);
    SendMessageA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

HWND Tabs() { return GetDlgItem(pad, IDC_PAGE_TABS); }

// A tab's name, read through a buffer in the program's memory.
std::string TabName(int index)
{
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, padProcess);
    if (!process)
        return "";
    const std::string name = test::TabTextOf(process, Tabs(), index);
    CloseHandle(process);
    return name;
}

std::string ShownTab() { return TabName(static_cast<int>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0))); }

// A user reads the pad's notice and closes it.
void CloseNotices()
{
    HWND box;
    while ((box = test::FindDialog(padProcess)) != nullptr && test::WindowText(box) != SettingsCaption) {
        std::string said = test::DialogText(box);
        for (char& c : said)
            c = c == '\n' || c == '\r' ? ' ' : c;
        printf("notice: %s\n", said.c_str());
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        if (!test::WaitUntil([&] { return !IsWindow(box); }))
            return;
    }
}

bool Show()
{
    CloseNotices();
    if (test::IsInFront(pad) && test::FocusIn(pad) == GetDlgItem(pad, IDC_PAGE_EDIT))
        return true;
    return test::ShowByHotKey(pad);
}

// A page's settings dialog opened from the page menu, the name written into
// its field and OK clicked. The keys a user types there are the dialog's own
// tests'; here a notice that comes meanwhile must not take them.
bool NameInSettings(UINT command, const std::string& name)
{
    PostMessageA(pad, WM_SYSCOMMAND, command, 0);
    HWND dialog = nullptr;
    if (!test::WaitUntil([&] { return (dialog = test::FindDialog(padProcess, SettingsCaption)) != nullptr; },
                         DialogWaitMs)) {
        fprintf(stderr, "no settings dialog came\n");
        return false;
    }
    HWND field = GetDlgItem(dialog, IDC_NAME);
    SetWindowTextA(field, name.c_str());
    if (test::WindowText(field) != name)
        return false;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_OK)));
    if (!test::WaitUntil([&] { return !IsWindow(dialog); }, DialogWaitMs)) {
        fprintf(stderr, "the settings dialog stayed: %s\n", test::DialogText(dialog).c_str());
        return false;
    }
    return test::WaitUntil([&] { return ShownTab() == name; }, DialogWaitMs);
}

bool DeleteShown()
{
    PostMessageA(pad, WM_SYSCOMMAND, CMD_PAGE_DELETE, 0);
    HWND box = nullptr;
    if (!test::WaitUntil([&] { return (box = test::FindDialog(padProcess, DeleteCaption)) != nullptr; }, DialogWaitMs)) {
        fprintf(stderr, "no question came\n");
        return false;
    }
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    return test::WaitUntil([&] { return !IsWindow(box); }, DialogWaitMs);
}

int Run(int argc, char** argv)
{
    const std::string what = argv[1];
    const std::string argument = argc > 2 ? argv[2] : "";
    if (what == "text") {
        fputs(ShownText().c_str(), stdout);
        return 0;
    }
    if (what == "tabs") {
        const int count = static_cast<int>(SendMessageA(Tabs(), TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            printf("%s\n", TabName(i).c_str());
        return 0;
    }
    if (what == "name") {
        printf("%s\n", ThisMachineName().c_str());
        return 0;
    }
    if (what == "versions" && argc > 3) {
        for (const HistoryEntry& entry : ListEarlierTexts(argv[2], argv[3]))
            printf("%s\n", entry.path.substr(entry.path.find_last_of('\\') + 1).c_str());
        return 0;
    }
    if (what == "shown")
        return test::IsInFront(pad) ? 0 : 1;
    if (what == "read") {
        CloseNotices();
        return 0;
    }
    if (!Show())
        return 1;
    if (what == "show")
        return 0;
    if (what == "type") {
        test::PressKeys({VK_CONTROL, VK_END});
        test::TypeText(argument);
        return test::WaitUntil([&] { return ShownText().find(argument) != std::string::npos; }) ? 0 : 1;
    }
    if (what == "replace") {
        test::PressKeys({VK_CONTROL, VK_HOME});
        test::PressKeys({VK_CONTROL, VK_SHIFT, VK_END});
        test::TypeText(argument);
        return test::WaitUntil([&] { return ShownText() == argument; }) ? 0 : 1;
    }
    if (what == "select") {
        const int count = static_cast<int>(SendMessageA(Tabs(), TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i <= count && ShownTab() != argument; ++i)
            test::PressKeys({VK_CONTROL, VK_TAB});
        return test::WaitUntil([&] { return ShownTab() == argument; }) ? 0 : 1;
    }
    if (what == "add")
        return NameInSettings(CMD_PAGE_NEW, argument) ? 0 : 1;
    if (what == "rename")
        return NameInSettings(CMD_PAGE_EDIT, argument) ? 0 : 1;
    if (what == "delete")
        return DeleteShown() ? 0 : 1;
    return 1;
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    pad = FindWindowA(MainWindowClass, nullptr);
    if (!pad && std::strcmp(argv[1], "versions") != 0 && std::strcmp(argv[1], "name") != 0)
        return 2;
    GetWindowThreadProcessId(pad, &padProcess);
    return Run(argc, argv);
}
