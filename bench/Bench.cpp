// The benchmark: start-up, hot key, page switch, hide and exit of the real
// quirpad.exe, driven from this process as a user would drive it, side by
// side with the platform's own note pad and with the floor of start-up.
//   quirpad_bench [--runs N] [--start-runs N] [--big-runs N] [--peer-big-runs N] [--only startup,hotkey,switch,big,dpi,autosave,peer,find,longline,nearmatch,undo,typing,append]
#include "AutoSaveBench.h"
#include "AppendBench.h"
#include "FindBench.h"
#include "HideBench.h"
#include "Subject.h"
#include "Table.h"
#include "TestSupport.h"
#include "Texts.h"
#include "UndoBench.h"
#include "res/resource.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

struct Options {
    int runs = 5;          // after one warm-up run
    // Starts take well under a second each, and a start under Wine lands in
    // one of two modes some 25 ms apart, in no order: enough runs that the
    // medians compare like with like.
    int startRuns = 40;
    int bigRuns = 3;       // the program's 8 MB switches, 5 to 20 s each here
    int peerBigRuns = 3;   // the peer on 8 MB, half a minute a run
    std::string only;      // empty: everything
    bool Wants(const char* part) const { return only.empty() || only.find(part) != std::string::npos; }
    // Find, the long lines, the near matches and /append print tables of their own.
    bool WantsMainTable() const
    {
        for (const char* part : {"startup", "hotkey", "switch", "big", "autosave", "peer"})
            if (Wants(part))
                return true;
        return false;
    }
};

struct Results {
    Series floorStart, floorExit, controlsFloorStart;
    Series startDefault, startMany, exitMany, startBig;
    Series hotKeySmall, hideSmall, hotKeyBig, hideBig;
    Series floorHotKey, floorHide;
    // By size (1 KB, 10 KB, 1 MB, 8 MB), and plain ones by where the caret of
    // the page left and the stored view of the page shown are (start, middle, end).
    Series switchPlain[4][3], switchModified[4];
    Series peakBig;
    Series peerWrap[2], peerPlain[2];           // 1 MB, 8 MB
    Series peerPeakBig;
    HideSeries hideMany;
    Series keyQuiet[2], keyDuringSave[2];       // 1 MB, 8 MB
    Series hotKeyAtDpi[2], switchAtDpi[2];      // 96, 192 DPI
};

const UINT ScaleDpis[2] = {96, 192};

const size_t SwitchSizes[4] = {KB, 10 * KB, MB, 8 * MB};
constexpr int SwitchSizeCount = 4;
constexpr int BigSize = 3;   // 8 MB: its own run, MeasureBigPages
enum Where { AtStart, InMiddle, AtEnd, WhereCount };
const char* const WhereNames[WhereCount] = {"start", "middle", "end"};
const size_t PeerSizes[2] = {MB, 8 * MB};

// The window every subject gets: the program's stored frame, the peer's too.
constexpr DWORD FrameX = 120, FrameY = 60, FrameWidth = 350, FrameHeight = 450;

void Progress(const char* format, const std::string& what, double value = 0)
{
    fprintf(stderr, format, what.c_str(), value);
    fflush(stderr);
}

// Records a sample; a run that failed is reported and left out.
void Record(Series& series, double sample, const std::string& what, bool warmUp)
{
    if (sample < 0) {
        Progress("  %s: FAILED\n", what);
        return;
    }
    Progress(warmUp ? "  %s: %.1f (warm-up)\n" : "  %s: %.1f\n", what, sample);
    if (!warmUp)
        series.Add(sample);
}

double Megabytes(double bytes) { return bytes < 0 ? bytes : bytes / MB; }

// The program's own folder, with its copy of quirpad.exe and its page files,
// and the registry as the program finds it at each start.
class Notebook {
public:
    // No pages: the program makes its three default pages.
    explicit Notebook(std::vector<std::pair<std::string, std::string>> pages = {})
        : pages(std::move(pages))
    {
        CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), Exe().c_str(), FALSE);
        // As installed: the language modules beside it, which start-up looks for.
        CreateDirectoryA(folder.File("lang").c_str(), nullptr);
        for (const char* module : {"lang\\by.dll", "lang\\ru.dll"})
            CopyFileA((test::ProgramDir() + "\\" + module).c_str(), folder.File(module).c_str(), FALSE);
        for (const auto& page : this->pages)
            test::WriteFileBytes(folder.File(page.first + ".txt"), page.second);
    }
    ~Notebook() { test::ResetRegistry(); }

    void PrepareRegistry() const
    {
        test::ResetRegistry();
        if (pages.empty())
            return;
        test::WriteDword(test::MainKey, "x", FrameX);
        test::WriteDword(test::MainKey, "y", FrameY);
        test::WriteDword(test::MainKey, "width", FrameWidth);
        test::WriteDword(test::MainKey, "height", FrameHeight);
        test::WriteDword(test::MainKey, "language", 0);
        for (const auto& page : pages) {
            std::string key = test::PageKey(page.first);
            for (const char* zero : {"SelectBegin", "SelectEnd", "FirstLine", "FontItalic"})
                test::WriteDword(key, zero, 0);
            test::WriteDword(key, "FontHeight", static_cast<DWORD>(-13));
            test::WriteDword(key, "FontWeight", FW_NORMAL);
            test::WriteDword(key, "FontCharSet", DEFAULT_CHARSET);
            test::WriteString(key, "FontName", "Courier New");
        }
    }

    // Starts the program on the prepared registry; milliseconds to ready, <0 on failure.
    double Start(Subject& program) const
    {
        PrepareRegistry();
        if (!program.Start(Exe(), "", folder.Path()))
            return -1;
        return program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR);
    }

    std::string Exe() const { return folder.File("quirpad.exe"); }
    std::string File(const std::string& page) const { return folder.File(page + ".txt"); }
    const std::string& Folder() const { return folder.Path(); }

private:
    test::ScratchFolder folder;
    std::vector<std::pair<std::string, std::string>> pages;
};

std::string FloorExe()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, ARRAYSIZE(path));
    std::string exe = path;
    return exe.substr(0, exe.rfind('\\') + 1) + "bench_floor.exe";
}

// Scroll Lock until shown in front with the focus in the text.
double ShowByHotKey(const Subject& program)
{
    HWND edit = program.Child(IDC_PAGE_EDIT);
    double begin = Now();
    Tap(VK_SCROLL);
    bool shown = Poll([&] { return program.IsInFront(edit); });
    double elapsed = Now() - begin;
    // A second press puts the Scroll Lock light back as it was; it only shows
    // the shown window again.
    Tap(VK_SCROLL);
    Sleep(100);
    Sync(program.Window());
    return shown ? elapsed : -1;
}

// Esc until hidden.
double HideByEsc(const Subject& program)
{
    double begin = Now();
    Tap(VK_ESCAPE);
    bool hidden = Poll([&] { return !IsWindowVisible(program.Window()); });
    double elapsed = Now() - begin;
    Sync(program.Window());
    return hidden ? elapsed : -1;
}

// Ctrl+Tab until the edit control holds the next page's whole text and has
// drawn it: nothing of the control is left to paint.
double SwitchPage(const Subject& program, const TextMark& next)
{
    HWND edit = program.Child(IDC_PAGE_EDIT);
    double begin = Now();
    Chord(VK_CONTROL, VK_TAB);
    if (!Poll([&] { return Holds(edit, next); }))
        return -1;
    if (!Poll([&] { return IsPainted(edit); }, 10000)) {
        Progress("  %s\n", "the text was not painted");
        return -1;
    }
    return Now() - begin;
}

// Puts the caret of the page shown at its start, in its middle or at its end,
// and scrolls it into view, as the keys and the mouse do: the page is left
// with that view, and shown with it the next time.
bool PlaceCaret(const Subject& program, Where where, size_t length)
{
    HWND edit = program.Child(IDC_PAGE_EDIT);
    size_t at = where == AtStart ? 0 : where == InMiddle ? length / 2 : length;
    return Place(edit, at);
}

// A page longer than the edit control's limit takes no typing. The program
// lifts the limit when it starts; should a build under test not, the limit is
// lifted from outside, and said so, so that a big page can be modified at all.
void LiftTextLimit(const Subject& program, size_t pageSize)
{
    HWND edit = program.Child(IDC_PAGE_EDIT);
    LRESULT limit = SendMessageA(edit, EM_GETLIMITTEXT, 0, 0);
    if (static_cast<size_t>(limit) > pageSize)
        return;
    Progress("  edit control's limit %s characters: lifted with EM_SETLIMITTEXT 0\n",
             std::to_string(static_cast<long long>(limit)));
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
}

// Types one letter into the current page and returns what it holds then.
bool TypeInto(const Subject& program, TextMark& mark)
{
    HWND edit = program.Child(IDC_PAGE_EDIT);
    size_t before = mark.length;
    Tap('X');
    if (!Poll([&] { return MarkOfEdit(edit).length == before + 1; }, 60000))
        return false;
    mark = MarkOfEdit(edit);
    return true;
}

ULONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return ~0ull;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void MeasureStartAndExit(const Options& options, Results& results)
{
    Progress("%s\n", "start to ready and exit");
    Notebook defaults;
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 1; i <= 50; ++i) {
        char name[16];
        snprintf(name, ARRAYSIZE(name), "Page%02d", i);
        many.emplace_back(name, MakeText(name, 20 * KB));
    }
    Notebook fifty(many);
    // Interleaved, so that a slow moment of the machine falls on all of them alike.
    for (int run = 0; run <= options.startRuns; ++run) {
        bool warmUp = run == 0;
        {
            Subject floor;
            floor.Start(FloorExe(), "", defaults.Folder());
            Record(results.floorStart, floor.WaitReady("QuirpadBenchFloor"), "floor: start to ready", warmUp);
            Record(results.floorExit, floor.Close(), "floor: WM_CLOSE to end", warmUp);
        }
        {
            Subject floor;
            floor.Start(FloorExe(), "controls", defaults.Folder());
            Record(results.controlsFloorStart, floor.WaitReady("QuirpadBenchFloor"),
                   "floor with the program's controls: start to ready", warmUp);
            floor.Close();
        }
        {
            Subject program;
            Record(results.startDefault, defaults.Start(program), "start to ready, default pages", warmUp);
            program.Close();
        }
        {
            Subject program;
            Record(results.startMany, fifty.Start(program), "start to ready, 50 pages of 20 KB", warmUp);
            Record(results.exitMany, program.Close(), "WM_CLOSE to end, 50 pages", warmUp);
        }
    }
}

// Esc and Scroll Lock in turns; the first show is the warm-up.
void MeasureShowAndHide(const Subject& subject, int runs, Series& shown, Series& hidden)
{
    for (int run = 0; run <= runs; ++run) {
        bool warmUp = run == 0;
        if (!warmUp)
            Record(hidden, HideByEsc(subject), "Esc to hidden", false);
        Record(shown, ShowByHotKey(subject), "Scroll Lock to shown in front", warmUp);
    }
}

void MeasureHotKey(const Options& options, Results& results)
{
    Progress("%s\n", "hot key and hide, the floor");
    {
        test::ScratchFolder folder;
        Subject floor;
        floor.Start(FloorExe(), "show", folder.Path());
        if (floor.WaitReady("QuirpadBenchFloor") < 0)
            return Progress("  %s: FAILED\n", "floor start");
        MeasureShowAndHide(floor, options.runs, results.floorHotKey, results.floorHide);
        floor.Close();
    }
    Progress("%s\n", "hot key and hide, pages of 1 KB");
    Notebook notebook({{"Main", MakeText("Main", KB)}, {"Info", MakeText("Info", KB)}, {"Temp", MakeText("Temp", KB)}});
    Subject program;
    if (notebook.Start(program) < 0)
        return Progress("  %s: FAILED\n", "start");
    MeasureShowAndHide(program, options.runs, results.hotKeySmall, results.hideSmall);
    program.Close();
}

// Switches back and forth between two pages of one size: a warm-up switch
// when asked for, then runs in turns without and with a modified page to
// write first.
// current is the page shown, 0 or 1, before and after.
void MeasureSwitches(Subject& program, const Notebook& notebook, TextMark marks[2], int& current, bool warmUp,
                     int runs, Where where, Series& plain, Series* modified)
{
    const std::string name[2] = {"A", "B"};
    LiftTextLimit(program, marks[0].length);
    Progress("  caret and view of the pages at their %s\n", WhereNames[where]);
    int turns = modified ? 2 * runs : runs;
    for (int turn = warmUp ? -1 : 0; turn < turns; ++turn) {
        bool modify = modified && turn >= 0 && turn % 2 == 1;
        if (!PlaceCaret(program, where, marks[current].length))
            return Progress("  %s: FAILED\n", "placing the caret");
        int next = 1 - current;
        std::string page = notebook.File(name[current]);
        FILETIME before = test::LastWriteTime(page);
        if (modify && !TypeInto(program, marks[current]))
            return Progress("  %s: FAILED\n", "typing into the page");
        Record(modify ? *modified : plain, SwitchPage(program, marks[next]),
               modify ? "Ctrl+Tab to next page's text, modified page written first" : "Ctrl+Tab to next page's text",
               turn < 0);
        FILETIME after = test::LastWriteTime(page);
        if (modify && FileSize(page) != marks[current].length)
            Progress("  %s\n", "the modified page's file does not hold its text");
        if (!modify && CompareFileTime(&before, &after) != 0)
            Progress("  %s\n", "a page that was not modified was written");
        current = next;
    }
}

void MeasurePageSwitch(const Options& options, Results& results, int sizeIndex)
{
    size_t size = SwitchSizes[sizeIndex];
    Progress("page switch, pages of %s\n", SizeName(size));
    std::string texts[2] = {MakeText("A", size), MakeText("B", size)};
    TextMark marks[2] = {MarkOf(texts[0]), MarkOf(texts[1])};
    Notebook notebook({{"A", texts[0]}, {"B", texts[1]}});
    Subject program;
    double ready = notebook.Start(program);
    if (ready < 0)
        return Progress("  %s: FAILED\n", "start");
    if (ShowByHotKey(program) < 0 || !Holds(program.Child(IDC_PAGE_EDIT), marks[0]))
        return Progress("  %s: FAILED\n", "first page shown");
    int current = 0;
    for (int where = AtStart; where < WhereCount; ++where)
        MeasureSwitches(program, notebook, marks, current, true, options.runs, static_cast<Where>(where),
                        results.switchPlain[sizeIndex][where],
                        where == AtStart ? &results.switchModified[sizeIndex] : nullptr);
    program.Close();
}

// Show and switch of the same pages with the prefix at 96 and at 192 DPI,
// where the program draws its controls and text at twice the size. Two
// programs at each, in turns, so that neither DPI has the run's first start.
void MeasureDisplayScales(const Options& options, Results& results)
{
    for (int turn = 0; turn < 4; ++turn) {
        int i = turn % 2;
        Progress("hot key and page switch at %s DPI\n", std::to_string(ScaleDpis[i]));
        Notebook notebook({{"A", MakeText("A", 10 * KB)}, {"B", MakeText("B", 10 * KB)}});
        TextMark marks[2] = {MarkOf(MakeText("A", 10 * KB)), MarkOf(MakeText("B", 10 * KB))};
        Subject program;
        double ready;
        {
            test::LogPixels scale(ScaleDpis[i]);
            ready = notebook.Start(program);
        }
        if (ready < 0)
            return Progress("  %s: FAILED\n", "start");
        Series hide;
        MeasureShowAndHide(program, options.runs, results.hotKeyAtDpi[i], hide);
        if (ShowByHotKey(program) < 0 || !Holds(program.Child(IDC_PAGE_EDIT), marks[0]))
            return Progress("  %s: FAILED\n", "first page shown");
        int current = 0;
        MeasureSwitches(program, notebook, marks, current, true, options.runs, AtStart, results.switchAtDpi[i], nullptr);
        program.Close();
    }
}

// One program with two 8 MB pages: its start, its memory, hide and show, switches.
void MeasureBigPages(const Options& options, Results& results)
{
    Progress("%s\n", "pages of 8 MB");
    std::string texts[2] = {MakeText("A", 8 * MB), MakeText("B", 8 * MB)};
    TextMark marks[2] = {MarkOf(texts[0]), MarkOf(texts[1])};
    Notebook notebook({{"A", texts[0]}, {"B", texts[1]}});
    Subject program;
    Record(results.startBig, notebook.Start(program), "start to ready, 8 MB first page", false);
    if (!program.Running())
        return;
    HWND edit = program.Child(IDC_PAGE_EDIT);
    if (ShowByHotKey(program) < 0 || !Holds(edit, marks[0]))
        return Progress("  %s: FAILED\n", "first page shown");
    Record(results.peakBig, Megabytes(program.PeakWorkingSet()), "peak working set, MB", false);
    MeasureShowAndHide(program, options.runs, results.hotKeyBig, results.hideBig);
    // A switch of 8 MB takes long here: no warm-up, and fewer runs.
    int current = 0;
    for (int where = AtStart; where < WhereCount; ++where)
        MeasureSwitches(program, notebook, marks, current, false, options.bigRuns, static_cast<Where>(where),
                        results.switchPlain[BigSize][where],
                        where == AtStart ? &results.switchModified[BigSize] : nullptr);
    program.Close();
}

// The peer keeps its settings here; its window gets the program's frame, and
// its text the program's font (Courier New, 13 pixels high at 96 dpi), which
// the wrapping takes longer to lay out than the peer's own.
void PreparePeer(bool wrap)
{
    const char key[] = "Software\\Microsoft\\Notepad";
    test::WriteDword(key, "fWrap", wrap ? 1 : 0);
    test::WriteString(key, "lfFaceName", "Courier New");
    test::WriteDword(key, "iPointSize", 100);
    test::WriteDword(key, "lfWeight", FW_NORMAL);
    test::WriteDword(key, "iWindowPosX", FrameX);
    test::WriteDword(key, "iWindowPosY", FrameY);
    test::WriteDword(key, "iWindowPosDX", FrameWidth);
    test::WriteDword(key, "iWindowPosDY", FrameHeight);
}

// From CreateProcess until the peer's edit control holds the file's whole text.
double OpenInPeer(const std::string& path, const std::function<bool(HWND edit)>& holdsText, double& peak)
{
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, ARRAYSIZE(windows));
    Subject peer;
    if (!peer.Start(std::string(windows) + "\\notepad.exe", "\"" + path + "\"", windows))
        return -1;
    if (peer.WaitReady("Notepad") < 0)
        return -1;
    HWND edit = peer.ChildOfClass("Edit");
    bool loaded = Poll([&] { return holdsText(edit); });
    double elapsed = Now() - peer.StartTime();
    peak = Megabytes(peer.PeakWorkingSet());
    if (peer.Close(30000) < 0)
        peer.Kill();
    return loaded ? elapsed : -1;
}

void MeasurePeer(const Options& options, Results& results)
{
    test::ScratchFolder folder;
    for (int index = 0; index < 2; ++index) {
        size_t size = PeerSizes[index];
        Progress("peer, a file of %s\n", SizeName(size));
        std::string text = MakeText("peer", size);
        std::string path = folder.File("peer.txt");
        test::WriteFileBytes(path, text);
        TextMark mark = MarkOf(text);
        // The 1 MB runs warm the peer up for the 8 MB ones.
        bool big = size > MB;
        int runs = big ? options.peerBigRuns : options.runs;
        for (int run = big ? 1 : 0; run <= runs; ++run) {
            bool warmUp = run == 0;
            for (bool wrap : {true, false}) {
                double peak = 0;
                PreparePeer(wrap);
                double elapsed = OpenInPeer(path, [&](HWND edit) { return Holds(edit, mark); }, peak);
                Record(wrap ? results.peerWrap[index] : results.peerPlain[index], elapsed,
                       wrap ? "start to whole text, word wrap on" : "start to whole text, word wrap off", warmUp);
                if (wrap && size > MB)
                    Record(results.peerPeakBig, peak, "peak working set, MB", warmUp);
            }
        }
    }
}

// One line without breaks: base64-like letters, as a pasted blob, or words.
std::string MakeLongLine(size_t size, bool words)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve(size);
    unsigned int seed = 20240321;
    while (text.size() < size) {
        seed = seed * 1103515245 + 12345;
        text += words && (seed >> 16) % 7 == 0 ? ' ' : letters[(seed >> 16) % 64];
    }
    return text;
}

// Whether edit holds length bytes; it answers once its thread is free again.
bool HoldsLength(HWND edit, size_t length)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 120000, &result) &&
           result == static_cast<DWORD_PTR>(length);
}

// A page of one long line: from the start until the program's edit control
// holds it whole, and the same file in the peer with word wrap on and off.
struct LongLine {
    size_t size;
    bool words;
    int runs;
    Series program, peerWrap, peerPlain;
};

void MeasureLongLines(std::vector<LongLine>& lines)
{
    for (LongLine& line : lines) {
        std::string name = SizeName(line.size) + (line.words ? " of words" : "");
        Progress("a page of one line of %s\n", name);
        std::string text = MakeLongLine(line.size, line.words);
        Notebook notebook({{"Line", text}, {"Other", MakeText("other", KB)}});
        // The longer lines take minutes in a wrapping control: no warm-up.
        bool warm = line.size <= 32 * KB;
        for (int run = warm ? 0 : 1; run <= line.runs; ++run) {
            bool warmUp = run == 0;
            Subject program;
            double ready = notebook.Start(program);
            bool held = ready >= 0 && Poll([&] { return HoldsLength(program.Child(IDC_PAGE_EDIT), line.size); });
            Record(line.program, held ? Now() - program.StartTime() : -1, "program: start to whole text", warmUp);
            if (program.Close(120000) < 0)
                program.Kill();
            for (bool wrap : {true, false}) {
                PreparePeer(wrap);
                double peak = 0;
                double elapsed = OpenInPeer(notebook.File("Line"),
                                            [&](HWND edit) { return HoldsLength(edit, line.size); }, peak);
                Record(wrap ? line.peerWrap : line.peerPlain, elapsed,
                       wrap ? "peer, word wrap on: start to whole text" : "peer, word wrap off: start to whole text",
                       warmUp);
            }
        }
    }
    Table table;
    for (LongLine& line : lines) {
        std::string name = SizeName(line.size) + (line.words ? " of words" : "");
        Row wrapOn = Row("Start to whole text, one line of " + name, line.program)
                         .Against("peer, wrap on", line.peerWrap)
                         .MedianAtMost(1000);
        Row wrapOff = Row("Start to whole text, one line of " + name, line.program)
                          .Against("peer, wrap off", line.peerPlain)
                          .RatioAtMost(1.0);
        if (line.size > 32 * KB) {
            wrapOn.Note(std::to_string(line.runs) + (line.runs == 1 ? " run" : " runs") + ", no warm-up");
            wrapOff.Note(std::to_string(line.runs) + (line.runs == 1 ? " run" : " runs") + ", no warm-up");
        }
        table.Add(wrapOn);
        table.Add(wrapOff);
    }
    for (LongLine& line : lines) {
        std::string name = SizeName(line.size) + (line.words ? " of words" : "");
        table.Add(Row("Peer: start to whole text, one line of " + name + ", wrap on", line.peerWrap));
        table.Add(Row("Peer: start to whole text, one line of " + name + ", wrap off", line.peerPlain));
    }
    printf("\nA page of one long line, the first page at start; medians, min and max.\n\n");
    table.Print(stdout);
    fflush(stdout);
}

void PrintTable(const Options& options, const Results& r)
{
    const std::string big = std::to_string(options.bigRuns) + (options.bigRuns == 1 ? " run" : " runs") +
                            ", no warm-up";
    const std::string peerBig = std::to_string(options.peerBigRuns) + " runs, warmed up by the 1 MB runs";
    Table table;
    table.Add(Row("Start to ready, 3 default pages", r.startDefault).Against("floor", r.floorStart).RatioAtMost(1.15));
    table.Add(Row("Start to ready, 3 default pages", r.startDefault)
                  .Against("floor with the controls", r.controlsFloorStart)
                  .Note("what start-up does beyond making its controls"));
    table.Add(Row("Start to ready, 50 pages of 20 KB", r.startMany).Against("floor", r.floorStart).RatioAtMost(1.3));
    table.Add(Row("Start to ready, 8 MB first page", r.startBig).Against("floor", r.floorStart).Note("one run"));
    table.Add(Row("Scroll Lock to shown, 1 KB pages", r.hotKeySmall).Against("floor", r.floorHotKey).MedianAtMost(16));
    table.Add(Row("Esc to hidden, 1 KB pages", r.hideSmall).Against("floor", r.floorHide).MedianAtMost(16));
    for (int i = 0; i < SwitchSizeCount; ++i) {
        std::string size = SizeName(SwitchSizes[i]);
        bool small = SwitchSizes[i] <= 10 * KB;
        const Series* peer = i == 2 ? &r.peerWrap[0] : i == BigSize ? &r.peerWrap[1] : nullptr;
        auto compare = [&](Row& row) -> Row& {
            if (small)
                return row.MedianAtMost(16);
            row.Against("peer, wrap on, " + size, *peer).RatioAtMost(1.0);
            if (i == BigSize)
                row.Note(big);
            return row;
        };
        for (int where = AtStart; where < WhereCount; ++where) {
            Row plain("Ctrl+Tab to painted, " + size + ", caret and view at " + WhereNames[where],
                      r.switchPlain[i][where]);
            table.Add(compare(plain));
        }
        Row modified("Ctrl+Tab to painted, " + size + ", modified page written first", r.switchModified[i]);
        table.Add(compare(modified));
    }
    table.Add(Row("WM_CLOSE to end, 50 pages", r.exitMany).Against("floor", r.floorExit));
    table.Add(Row("Peak working set, 8 MB page shown", r.peakBig, "MB")
                  .Against("peer, wrap on, 8 MB", r.peerPeakBig)
                  .RatioAtMost(1.0)
                  .Note("one run"));
    AddHideWithManyPagesRows(table, r.hideMany, r.floorHide);
    table.Add(Row("Esc to hidden, 8 MB page", r.hideBig).Against("floor", r.floorHide).MedianAtMost(16));
    table.Add(Row("Scroll Lock to shown, 8 MB page", r.hotKeyBig).Against("floor", r.floorHotKey).MedianAtMost(50));
    for (int i = 0; i < 2; ++i)
        table.Add(Row("Key to text during an automatic save, " + SizeName(PeerSizes[i]), r.keyDuringSave[i])
                      .Against("key, no save under way", r.keyQuiet[i]).Note("the save's own pause: <= 16 ms more"));
    table.Add(Row("Scroll Lock to shown, 10 KB pages, 192 DPI", r.hotKeyAtDpi[1]).Against("96 DPI", r.hotKeyAtDpi[0]));
    table.Add(Row("Ctrl+Tab to painted, 10 KB, 192 DPI", r.switchAtDpi[1]).Against("96 DPI", r.switchAtDpi[0]));
    table.Add(Row("Peer: start to whole text, 1 MB, wrap on", r.peerWrap[0]));
    table.Add(Row("Peer: start to whole text, 1 MB, wrap off", r.peerPlain[0]));
    table.Add(Row("Peer: start to whole text, 8 MB, wrap on", r.peerWrap[1]).Note(peerBig));
    table.Add(Row("Peer: start to whole text, 8 MB, wrap off", r.peerPlain[1]).Note(peerBig));
    table.Add(Row("Peer: peak working set, 8 MB, wrap on", r.peerPeakBig, "MB").Note(peerBig));
    table.Add(Row("Floor: start to ready", r.floorStart));
    table.Add(Row("Floor with the program's controls: start to ready", r.controlsFloorStart));
    table.Add(Row("Floor: WM_CLOSE to end", r.floorExit));
    table.Add(Row("Floor: Scroll Lock to shown", r.floorHotKey));
    table.Add(Row("Floor: Esc to hidden", r.floorHide));
    printf("\nMedians of %d runs after a warm-up, unless the last column says otherwise; min and max beside them.\n\n",
           options.runs);
    table.Print(stdout);
    fflush(stdout);
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--runs") == 0)
            options.runs = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--start-runs") == 0)
            options.startRuns = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--big-runs") == 0)
            options.bigRuns = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--peer-big-runs") == 0)
            options.peerBigRuns = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--only") == 0)
            options.only = argv[i + 1];
    }
    return options;
}

}
}

int main(int argc, char** argv)
{
    using namespace bench;
    Options options = ParseOptions(argc, argv);
    Results results;
    if (options.Wants("startup"))
        MeasureStartAndExit(options, results);
    if (options.Wants("hotkey")) {
        MeasureHotKey(options, results);
        MeasureHideWithManyPages(options.runs, results.hideMany);
    }
    if (options.Wants("switch")) {
        for (int size = 0; size < BigSize; ++size)
            MeasurePageSwitch(options, results, size);
    }
    if (options.Wants("big"))
        MeasureBigPages(options, results);
    if (options.Wants("dpi"))
        MeasureDisplayScales(options, results);
    for (int i = 0; options.Wants("autosave") && i < 2; ++i)
        MeasureTypingDuringAutoSave(options.runs, PeerSizes[i], results.keyQuiet[i], results.keyDuringSave[i]);
    if (options.Wants("peer"))
        MeasurePeer(options, results);
    if (options.WantsMainTable())
        PrintTable(options, results);
    if (options.Wants("longline")) {
        std::vector<LongLine> lines;
        for (size_t size : {16 * KB, 32 * KB, 64 * KB, 128 * KB})
            lines.push_back({size, false, size <= 32 * KB ? options.runs : 1, {}, {}, {}});
        lines.push_back({64 * KB, true, 1, {}, {}, {}});
        MeasureLongLines(lines);
    }
    if (options.Wants("find"))
        MeasureFind(options.runs);
    if (options.Wants("nearmatch"))
        MeasureNearMatchFind(options.runs);
    if (options.Wants("undo") || options.Wants("typing"))
        MeasureUndo(options.runs, !options.Wants("undo"));
    if (options.Wants("append"))
        MeasureAppend(options.runs);
    return 0;
}
