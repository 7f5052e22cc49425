// Find across 50 pages of 20 KB and one of 8 MB to a match on the last page,
// against the plain switch to that page: what the search itself costs.
#include "FindBench.h"
#include "Subject.h"
#include "Table.h"
#include "TestSupport.h"
#include "Texts.h"
#include "res/resource.h"
#include <commctrl.h>
#include <dlgs.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {
namespace {
// The length used throughout is sizeof(Word) - 1, which is 8: the array's ninth byte is the
// terminating null.
constexpr char Word[] = "zanzibar";
constexpr int PageCount = 51;
// Index 25 is page P26, with 25 small pages before it and 25 after, so a find from the first page
// to the last has to pass it.
constexpr int BigPage = 25;   // in the middle, searched in its file

// The number is one-based and padded to two digits: index 0 gives "P01" and index 50 gives "P51",
// so sorting by name gives the same order as the index.
std::string PageName(int index)
{
    char name[8];
    snprintf(name, ARRAYSIZE(name), "P%02d", index + 1);
    return name;
}

int SelectedTab(const Subject& program)
{
    return static_cast<int>(SendMessageA(program.Child(IDC_PAGE_TABS), TCM_GETCURSEL, 0, 0));
}

// EM_GETSEL returns both ends packed into 16 bits each, so this comparison works only for offsets
// below 65536. The pages it is used on have 20 KB; it would not do for the 8 MB page.
bool SelectionIs(const Subject& program, DWORD start, DWORD end)
{
    DWORD packed = static_cast<DWORD>(SendMessageA(program.Child(IDC_PAGE_EDIT), EM_GETSEL, 0, 0));
    return LOWORD(packed) == start && HIWORD(packed) == end;
}

// Milliseconds from the keys until the last page shows with the word selected; <0 on failure.
double FindOnLastPage(const Subject& program, const std::vector<WORD>& keys, DWORD at)
{
    double begin = Now();
    test::SendChord(keys);
    bool found = Poll([&] {
        // Both conditions are needed: the tab can change before the match is selected. A match at
        // 10240, for example, must show as the selection 10240 to 10248.
        return SelectedTab(program) == PageCount - 1 && SelectionIs(program, at, at + sizeof(Word) - 1);
    });
    return found ? Now() - begin : -1;
}

// Milliseconds from the keys until the last page's whole text shows; <0 on failure.
double SwitchToLastPage(const Subject& program, const TextMark& last)
{
    double begin = Now();
    // Stepping back from the first page wraps round to the last, so the first page must be showing
    // when this is called.
    test::SendChord({VK_CONTROL, VK_SHIFT, VK_TAB});
    bool shown = Poll([&] { return SelectedTab(program) == PageCount - 1 && Holds(program.Child(IDC_PAGE_EDIT), last); });
    return shown ? Now() - begin : -1;
}

// Back to the first page, after the last.
bool ToFirstPage(const Subject& program)
{
    // Stepping forward from the last page wraps to the first. The wait also asks for an empty
    // selection at offset 0, so that the next F3 starts at the very top and has all the pages
    // before it.
    test::SendChord({VK_CONTROL, VK_TAB});
    return Poll([&] { return SelectedTab(program) == 0 && SelectionIs(program, 0, 0); });
}

}

// Lays out the pages, starts the program on them, makes one find through the dialog, then in each
// run times an F3 and a plain switch from the same starting point. The pages must be on disk and
// their settings in the registry before the program starts.
void MeasureFind(int runs)
{
    fprintf(stderr, "find across 50 pages of 20 KB and one of 8 MB\n");
    test::ScratchFolder folder;
    std::string exe = folder.File("quirpad.exe");
    CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), exe.c_str(), FALSE);
    test::ResetRegistry();
    std::string last;
    for (int i = 0; i < PageCount; ++i) {
        std::string name = PageName(i);
        std::string text = MakeText(name, i == BigPage ? 8 * MB : 20 * KB);
        if (i == PageCount - 1) {
            // Overwrites 8 bytes in the middle with the 8 of the word, so the page keeps its size.
            text.replace(text.size() / 2, sizeof(Word) - 1, Word);
            last = text;
        }
        test::WriteDword(test::PageKey(name), "FirstLine", 0);
        test::WriteFileBytes(folder.File(name + ".txt"), text);
    }
    // Taken from the finished text of the last page; this offset is what the selection is compared
    // with after each find.
    const DWORD at = static_cast<DWORD>(last.find(Word));
    const TextMark lastMark = MarkOf(last);

    Series find, switching, difference;
    Subject program;
    if (!program.Start(exe, "", folder.Path()) || program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR) < 0 ||
        !test::ShowByHotKey(program.Window())) {
        fprintf(stderr, "  start: FAILED\n");
        return;
    }
    // The warm-up run goes through the dialog, which keeps the text for F3.
    test::SendChord({VK_CONTROL, 'F'});
    DWORD processId = 0;
    GetWindowThreadProcessId(program.Window(), &processId);
    HWND dialog = nullptr;
    // The keys that follow go to whichever window is in the foreground, so it is not enough that
    // the dialog exists: it must be in front before the word is typed.
    bool opened = test::WaitUntil([&] {
        dialog = test::FindDialog(processId);
        return dialog && GetForegroundWindow() == dialog;
    });
    if (!opened) {
        fprintf(stderr, "  the Find dialog: FAILED\n");
        return;
    }
    test::WaitUntilActivated([&] { return GetForegroundWindow() == dialog; });
    test::TypeText(Word);
    Report(find, FindOnLastPage(program, {VK_RETURN}, at), "Find Next in the dialog to the last page", true);
    test::SendChord({VK_ESCAPE});
    // F3 is meant for the main window, so the dialog must be gone before the runs begin.
    test::WaitUntil([&] { return !IsWindow(dialog); });

    for (int run = 0; run < runs; ++run) {
        // A run that cannot get back to the first page would measure something else. Leaving the
        // loop still closes the program and prints the samples gathered so far.
        if (!ToFirstPage(program))
            break;
        double found = FindOnLastPage(program, {VK_F3}, at);
        Report(find, found, "F3 to the word on the last page", false);
        if (!ToFirstPage(program))
            break;
        double shown = SwitchToLastPage(program, lastMark);
        Report(switching, shown, "Ctrl+Shift+Tab to the last page", false);
        // The difference is taken within one run, and only if both halves succeeded; a failure is
        // -1 and would distort the subtraction. A find of 70 ms and a switch of 20 ms add 50.
        if (found >= 0 && shown >= 0)
            difference.Add(found - shown);
    }
    program.Close();
    test::ResetRegistry();

    Table table;
    table.Add(Row("F3 to a match on the last of 51 pages (50 of 20 KB, one of 8 MB)", find)
                  .Against("Ctrl+Shift+Tab to that page", switching));
    table.Add(Row("Ctrl+Shift+Tab to the last page (20 KB)", switching));
    table.Add(Row("F3 less the switch: the search itself", difference).MedianAtMost(100));
    printf("\nFind: medians of %d runs after a warm-up; min and max beside them.\n\n", runs);
    table.Print(stdout);
    fflush(stdout);
}

namespace {
// Carries the search through EnumWindows: the first two fields are what to look for and what to
// skip, the last is the result and stays null if nothing fits.
struct BoxSearch {
    DWORD processId;
    HWND findDialog;
    HWND box;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM data)
{
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[16] = "";
    GetClassNameA(window, name, ARRAYSIZE(name));
    // "#32770" is the window class Windows gives to dialog boxes. The Find dialog has it too,
    // hence the exclusion by handle.
    if (owner != search.processId || window == search.findDialog || !IsWindowVisible(window) ||
        strcmp(name, "#32770") != 0)
        return TRUE;
    search.box = window;
    // FALSE ends the enumeration at the first fit. EnumWindows then returns FALSE as well, so the
    // caller reads the box field and not that return value.
    return FALSE;
}

// A dialog box of the process other than the Find dialog, or null.
HWND BoxBeside(DWORD processId, HWND findDialog)
{
    BoxSearch search = {processId, findDialog, nullptr};
    EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// Milliseconds from Find Next until the box that tells of no match; <0 on failure.
double FindNowhere(HWND dialog, DWORD processId, const std::string& what)
{
    SetDlgItemTextA(dialog, edt1, what.c_str());
    double begin = Now();
    // Posted, not sent: a sent message returns only when its handler has finished, and a handler
    // that puts up a modal box finishes only once the box is closed.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    HWND box = nullptr;
    if (!Poll([&] { return (box = BoxBeside(processId, dialog)) != nullptr; }, 60000))
        return -1;
    // Read before the box is dismissed, so closing it is not part of the figure.
    double elapsed = Now() - begin;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // A box that stays open makes the sample a failure, since the next call would find the old box
    // at once and report a far too short time.
    return Poll([&] { return !IsWindow(box); }, 10000) ? elapsed : -1;
}
}

void MeasureNearMatchFind(int runs)
{
    fprintf(stderr, "find: 255 bytes that nearly match all through an 8 MB page\n");
    test::ScratchFolder folder;
    std::string exe = folder.File("quirpad.exe");
    CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), exe.c_str(), FALSE);
    test::ResetRegistry();
    // The 8 MB page is searched in its file: it is never shown.
    std::string line = std::string(1000, 'a') + "\r\n";
    std::string run;
    // Adds whole lines only, so the page ends with a line break and never exceeds the limit. With
    // an MB of 1048576 bytes that makes 8371 lines of 1002 bytes, 8387742 in all.
    while (run.size() + line.size() <= 8 * MB)
        run += line;
    const std::pair<const char*, std::string> pages[] = {
        {"First", MakeText("first", KB)}, {"Run", run}, {"Last", MakeText("last", KB)}};
    for (const auto& page : pages) {
        test::WriteDword(test::PageKey(page.first), "FirstLine", 0);
        test::WriteFileBytes(folder.File(std::string(page.first) + ".txt"), page.second);
    }
    // The plain word must stay first, as entry 0 is the baseline of the table. The others put the
    // one byte that the run of a's lacks at the end or at the start, so a comparison fails late
    // from one direction and at once from the other. The capitals match the page's letters only
    // when case is ignored.
    const std::pair<const char*, std::string> texts[] = {
        {"a plain word", Word},
        {"254 a, then b", std::string(254, 'a') + "b"},
        {"b, then 254 a", "b" + std::string(254, 'a')},
        {"254 capital A, then b", std::string(254, 'A') + "b"},
    };
    constexpr int TextCount = sizeof(texts) / sizeof(texts[0]);
    Series series[TextCount];

    Subject program;
    if (!program.Start(exe, "", folder.Path()) || program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR) < 0 ||
        !test::ShowByHotKey(program.Window())) {
        fprintf(stderr, "  start: FAILED\n");
        return;
    }
    test::SendChord({VK_CONTROL, 'F'});
    DWORD processId = 0;
    GetWindowThreadProcessId(program.Window(), &processId);
    HWND dialog = nullptr;
    // Being in front does not matter here, as FindNowhere works the dialog by messages to its
    // handle and not by keys.
    if (!test::WaitUntil([&] { return (dialog = test::FindDialog(processId)) != nullptr; })) {
        fprintf(stderr, "  the Find dialog: FAILED\n");
        return;
    }
    // Round 0 is the warm-up, hence runs + 1 rounds. Each round goes through all the texts, so a
    // slow spell of the machine is spread over them instead of falling on one.
    for (int round = 0; round <= runs; ++round) {
        for (int i = 0; i < TextCount; ++i)
            Report(series[i], FindNowhere(dialog, processId, texts[i].second), texts[i].first, round == 0);
    }
    program.Close();
    test::ResetRegistry();

    Table table;
    for (int i = 0; i < TextCount; ++i) {
        Row row("Find Next to \"not found\", 3 pages, one of 8 MB: " + std::string(texts[i].first), series[i]);
        // The baseline row gets no limit. If the plain word takes 40 ms, the bound for the others
        // is 60.
        if (i > 0)
            row.Against("a plain word", series[0]).RatioAtMost(1.5);
        table.Add(row);
    }
    printf("\nFind with search texts that nearly match everywhere (match case off): medians of %d runs after a warm-up.\n\n", runs);
    table.Print(stdout);
    fflush(stdout);
}

}
