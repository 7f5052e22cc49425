// Esc with 50 pages: until hidden, and until the program is idle again, which
// includes writing what changed to the registry.
#include "HideBench.h"
#include "Subject.h"
#include "TestSupport.h"
#include "Texts.h"
#include "res/resource.h"
#include <cstdio>
#include <string>

namespace bench {
namespace {
constexpr int PageCount = 50;

// A negative sample means failure, whatever the warm-up flag says. The stream is flushed so
// progress shows while the runs go on.
void Report(const char* what, double sample, bool warmUp)
{
    if (sample < 0)
        fprintf(stderr, "  %s: FAILED\n", what);
    else
        fprintf(stderr, warmUp ? "  %s: %.1f (warm-up)\n" : "  %s: %.1f\n", what, sample);
    fflush(stderr);
}

// Prints each sample but keeps only successful ones from after the warm-up, so neither a -1 nor a
// cold first run gets into the medians.
void Record(Series& series, double sample, const char* what, bool warmUp)
{
    Report(what, sample, warmUp);
    if (sample >= 0 && !warmUp)
        series.Add(sample);
}
}

void MeasureHideWithManyPages(int runs, HideSeries& series)
{
    fprintf(stderr, "hide, %d pages of 1 KB\n", PageCount);
    test::ResetRegistry();
    test::ScratchFolder folder;
    const std::string exe = folder.File("quirpad.exe");
    CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), exe.c_str(), FALSE);
    for (int i = 0; i < PageCount; ++i) {
        std::string name = "Page " + std::to_string(i);
        test::WriteFileBytes(folder.File(name + ".txt"), MakeText(name, KB));
        // The number gives the place that the name would not: sorted as text, "Page 10" comes
        // before "Page 2".
        test::WriteDword(test::PageKey(name), "Order", static_cast<DWORD>(i));
    }
    Subject program;
    if (!program.Start(exe, "", folder.Path()) || program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR) < 0) {
        Report("start", -1, false);
        test::ResetRegistry();
        return;
    }
    HWND edit = program.Child(IDC_PAGE_EDIT);
    // Run 0 is the warm-up, so runs samples remain if nothing fails.
    for (int run = 0; run <= runs; ++run) {
        Tap(VK_SCROLL);
        bool shown = Poll([&] { return program.IsInFront(edit); });
        Tap(VK_SCROLL);   // the Scroll Lock light as it was
        Sync(program.Window());
        if (!shown) {
            Report("Scroll Lock to shown", -1, false);
            break;
        }
        // A new caret position: the hide has the shown page's view to write.
        Tap(run % 2 ? VK_HOME : VK_END);
        // Lets the program deal with the caret key first, so that its cost stays out of the time
        // for Esc.
        Sync(program.Window());
        double begin = Now();
        Tap(VK_ESCAPE);
        bool hidden = Poll([&] { return !IsWindowVisible(program.Window()); });
        double toHidden = Now() - begin;
        // Both times count from the same start, so the time to idle contains the time to hidden
        // and is never the smaller.
        Sync(program.Window());
        double toIdle = Now() - begin;
        Record(series.hidden, hidden ? toHidden : -1, "Esc to hidden", run == 0);
        // If the window never hid, the idle time says nothing about a hide and counts as failed
        // too.
        Record(series.idle, hidden ? toIdle : -1, "Esc to idle, registry written", run == 0);
    }
    program.Close();
    test::ResetRegistry();
}

// Both rows are set against the same floor, a bare window's hide, and have the same limit, so
// writing the registry gets no extra allowance over hiding alone.
void AddHideWithManyPagesRows(Table& table, const HideSeries& series, const Series& floorHide)
{
    table.Add(Row("Esc to hidden, 50 pages", series.hidden).Against("floor", floorHide).MedianAtMost(16));
    table.Add(Row("Esc to idle with the registry written, 50 pages", series.idle)
                  .Against("floor", floorHide)
                  .MedianAtMost(16));
}

}
