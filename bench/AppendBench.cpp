// /append and /show from a second start to its end, against one running
// hidden instance: what a script waits for each line it adds.
#include "AppendBench.h"
#include "Subject.h"
#include "Table.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <cstdio>
#include <string>

namespace bench {
namespace {
// Milliseconds from CreateProcess to the end of a start with these arguments; <0 on failure.
double RoundTrip(const std::string& exe, const std::string& folder, const std::string& arguments)
{
    double begin = Now();
    test::Process start;
    if (!start.Start(exe, folder, arguments) || !start.WaitForEnd(60000) || start.ExitCode() != 0)
        return -1;
    return Now() - begin;
}

}

void MeasureAppend(int runs)
{
    fprintf(stderr, "/append and /show to a running hidden pad\n");
    test::ScratchFolder folder;
    std::string exe = folder.File("quirpad.exe");
    CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), exe.c_str(), FALSE);
    test::ResetRegistry();
    Subject program;
    if (!program.Start(exe, "", folder.Path()) || program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR) < 0) {
        fprintf(stderr, "  start: FAILED\n");
        return;
    }
    Series append, appendShown, show;
    for (int run = 0; run <= runs; ++run) {
        bool warmUp = run == 0;
        // A page the window does not show, then the one it shows (hidden).
        Report(append, RoundTrip(exe, folder.Path(), "/append Info \"a line of a log\""), "/append to a page's file",
               warmUp);
        Report(appendShown, RoundTrip(exe, folder.Path(), "/append Main \"a line of a log\""),
               "/append to the shown page", warmUp);
        Report(show, RoundTrip(exe, folder.Path(), "/show"), "/show", warmUp);
        // Hidden again for the next round, as Esc hides it.
        test::ShowByHotKey(program.Window());
        PostMessageA(program.Window(), WM_COMMAND, CMD_HIDE, 0);
        Poll([&] { return !IsWindowVisible(program.Window()); });
    }
    program.Close();
    test::ResetRegistry();

    Table table;
    table.Add(Row("/append to a running hidden pad, a page's file: start to end", append)
                  .Against("/show: start to end", show)
                  .RatioAtMost(1.2));
    table.Add(Row("/append to a running hidden pad, the shown page: start to end", appendShown)
                  .Against("/show: start to end", show)
                  .RatioAtMost(1.2));
    table.Add(Row("/show to a running hidden pad: start to end", show));
    printf("\n/append and /show: medians of %d runs after a warm-up; min and max beside them.\n\n", runs);
    table.Print(stdout);
    fflush(stdout);
}

}
