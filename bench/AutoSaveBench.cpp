// The pause that an automatic save puts into typing: a key pressed while the
// page is being saved on its own, against a key pressed while nothing is saved.
#include "AutoSaveBench.h"
#include "Subject.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <cstdio>

namespace bench {
namespace {
// The program saves about a second after the last key; these moments after
// the key was seen in the text fall on the save's start and into it.
const DWORD SaveMoments[] = {1000, 1010, 1020, 1040};
// A moment when no save is due yet.
constexpr DWORD QuietMoment = 400;

// Milliseconds from a key until the text holds it; <0 when it never did.
double KeyToText(HWND edit, TextMark& mark)
{
    const size_t before = mark.length;
    double begin = Now();
    Tap('X');
    if (!Poll([&] { return MarkOfEdit(edit).length == before + 1; }, 120000))
        return -1;
    double elapsed = Now() - begin;
    mark = MarkOfEdit(edit);
    return elapsed;
}

// One key, then a second one delayMs after the first was seen.
double SecondKey(HWND edit, TextMark& mark, DWORD delayMs)
{
    if (KeyToText(edit, mark) < 0)
        return -1;
    Sleep(delayMs);
    double elapsed = KeyToText(edit, mark);
    Sleep(1500);   // the save that this key starts is over before the next run
    Sync(GetParent(edit));
    return elapsed;
}
}

void MeasureTypingDuringAutoSave(int runs, size_t size, Series& quiet, Series& duringSave)
{
    fprintf(stderr, "typing during an automatic save, a page of %s\n", SizeName(size).c_str());
    test::ScratchFolder folder;
    const std::string exe = folder.File("quirpad.exe");
    CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), exe.c_str(), FALSE);
    test::WriteFileBytes(folder.File("Main.txt"), MakeText("Main", size));
    test::ResetRegistry();
    Subject program;
    if (!program.Start(exe, "", folder.Path()) || program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR) < 0)
        return (void)fprintf(stderr, "  start: FAILED\n");
    HWND edit = program.Child(IDC_PAGE_EDIT);
    Tap(VK_SCROLL);
    if (!Poll([&] { return program.IsInFront(edit); }))
        return (void)fprintf(stderr, "  show: FAILED\n");
    Tap(VK_SCROLL);
    Sync(program.Window());
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    TextMark mark = MarkOfEdit(edit);
    for (int run = 0; run <= runs; ++run) {
        double key = SecondKey(edit, mark, QuietMoment);
        fprintf(stderr, "  key, no save under way: %.1f%s\n", key, run == 0 ? " (warm-up)" : "");
        if (run > 0 && key >= 0)
            quiet.Add(key);
        DWORD moment = SaveMoments[run % ARRAYSIZE(SaveMoments)];
        key = SecondKey(edit, mark, moment);
        fprintf(stderr, "  key %lu ms after the last one, during the save: %.1f%s\n", moment, key,
                run == 0 ? " (warm-up)" : "");
        if (run > 0 && key >= 0)
            duringSave.Add(key);
    }
    program.Close();
    test::ResetRegistry();
}

}
