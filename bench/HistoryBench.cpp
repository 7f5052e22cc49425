// The cost of the pages' earlier texts, in process: a page save that keeps a
// version against one that keeps none, at 1 KB, 64 KB, 1 MB and 8 MB, and the
// opening of "Earlier texts..." on a page with 200 versions (of 4 KB, of 8 MB,
// of one 64 KB line) and a Down key in its list. Prints a table.
#include "InProcessApp.h"
#include "Subject.h"
#include "Table.h"
#include "TestSupport.h"
#include "Texts.h"
#include "notebook/PageHistory.h"
#include "notebook/PageText.h"
#include "res/resource.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace bench {
namespace {
constexpr size_t Sizes[] = {1 * KB, 64 * KB, 1 * MB, 8 * MB};
constexpr int SizeCount = 4;

struct SaveSeries {
    Series plain;
    Series keeping;
    Series extra;
    Series extraSameSize;
    Series keepAlone;
};

// The keeping step of a save alone, without the write and flush around it,
// whose times vary far more on a busy disk than the step costs.
double TimeKeep(const std::string& path, std::string old, const std::string& folder, int run, VersionKeep& seen)
{
    old[0] = static_cast<char>('a' + run % 26);
    old[1] = static_cast<char>('a' + run / 26 % 26);
    old.pop_back();
    test::WriteFileBytes(path, old);
    VersionKeep keep;
    keep.folder = folder;
    keep.newestKnown = seen.newestKnown;
    keep.newest = seen.newest;
    double start = Now();
    KeepVersionBeforeSave(keep, path, old.size() / 3);
    // A second name is named a version after the save's move; here at once.
    FinishVersion(keep);
    double elapsed = Now() - start;
    seen.newestKnown = keep.newestKnown;
    seen.newest = keep.newest;
    // The version may be a second name of the page file, which a save would
    // now replace: the next write must not go into it.
    DeleteFileA(path.c_str());
    return keep.kept.empty() ? -1 : elapsed;
}

// One save of a third of the text over the whole one: the rules keep the
// replaced text (much shorter) when the save is given a history folder.
// seen carries the newest version from one save to the next, as the
// program's own state does.
// sameSize: the replaced text is as long as the newest version, whose bytes
// are then compared; otherwise its length differs, as it does after typing.
double TimeSave(const std::string& path, std::string old, const std::string& folder, int run, VersionKeep& seen,
                bool sameSize)
{
    // A text of its own each run: the newest version never equals it.
    old[0] = static_cast<char>('A' + run % 26);
    old[1] = static_cast<char>('A' + run / 26 % 26);
    old[2] = sameSize ? 'S' : 'D';
    if (!sameSize && run % 2)
        old.pop_back();
    test::WriteFileBytes(path, old);
    TextSave save;
    save.path = path;
    save.text = old.substr(0, old.size() / 3);
    save.checkStamp = true;
    save.expected = StampOf(path);
    save.version.folder = folder;
    save.version.newestKnown = seen.newestKnown;
    save.version.newest = seen.newest;
    double start = Now();
    RunTextSave(save);
    double elapsed = Now() - start;
    seen.newestKnown = save.version.newestKnown;
    seen.newest = save.version.newest;
    if (!save.written || save.version.kept.empty() != folder.empty()) {
        fprintf(stderr, "run %d %s %s: written %d kept '%s' error %lu\n", run, folder.empty() ? "plain" : "keeping",
                sameSize ? "same size" : "other size", save.written, save.version.kept.c_str(), save.version.error);
        return -1;
    }
    return elapsed;
}

void MeasureSaves(int runs, SaveSeries (&series)[SizeCount])
{
    for (int i = 0; i < SizeCount; ++i) {
        test::ScratchFolder folder;
        const std::string path = folder.File("Main.txt");
        const std::string history = PageHistoryFolder(folder.Path(), "Main");
        const std::string old = MakeText("history", Sizes[i]);
        VersionKeep none, seen;
        for (int run = 0; run <= runs; ++run) {
            double plain = TimeSave(path, old, "", run, none, false);
            double keeping = TimeSave(path, old, history, run, seen, false);
            double plainSame = TimeSave(path, old, "", run, none, true);
            double keepingSame = TimeSave(path, old, history, run, seen, true);
            if (run == 0 || plain < 0 || keeping < 0 || plainSame < 0 || keepingSame < 0)
                continue;   // a warm-up, or a save that did not do its part
            series[i].plain.Add(plain);
            series[i].keeping.Add(keeping);
            series[i].extra.Add(keeping - plain);
            series[i].extraSameSize.Add(keepingSame - plainSame);
            double alone = TimeKeep(path, old, history, run, seen);
            if (alone >= 0)
                series[i].keepAlone.Add(alone);
        }
        fprintf(stderr, "saves of %s measured\n", SizeName(Sizes[i]).c_str());
    }
}

// The versions the dialog is measured with: 200 of 4 KB, 200 of 8 MB in short
// lines, 200 holding one 64 KB line. The large ones are second names of one
// file, as the dialog reads only what it shows.
enum class Versions { Small, Large, LongLine };

void WriteVersions(const std::string& history, Versions kind)
{
    const ULONGLONG now = LocalTimeNow();
    const std::string first = history + "\\" + VersionFileName(now, 1);
    if (kind == Versions::Large)
        test::WriteFileBytes(first, MakeText("large version", 8 * MB));
    else if (kind == Versions::LongLine)
        test::WriteFileBytes(first, std::string(64 * KB, 'l') + "\r\nthe end");
    for (int i = 0; i < VersionsPerPage; ++i) {
        const std::string path = history + "\\" + VersionFileName(now - i * TimeMinute, 1);
        if (kind == Versions::Small)
            test::WriteFileBytes(path, MakeText("version " + std::to_string(i), 4 * KB));
        else if (i > 0)
            CreateHardLinkA(path.c_str(), first.c_str(), nullptr);
    }
}

// From the command until the dialog shows its 200 rows and a preview, and
// from a Down key in its list until the next preview shows.
void MeasureDialog(int runs, Versions kind, Series& opening, Series& keys)
{
    test::ResetRegistry();
    test::ScratchFolder folder;
    test::WriteFileBytes(folder.File("Main.txt"), MakeText("page", 4 * KB));
    const std::string history = PageHistoryFolder(folder.Path(), "Main");
    CreateDirectoryA(folder.File("history").c_str(), nullptr);
    CreateDirectoryA(history.c_str(), nullptr);
    WriteVersions(history, kind);
    test::InProcessApp shell(folder.Path());
    for (int run = 0; run <= runs; ++run) {
        std::atomic<double> shown{-1};
        std::vector<double> followed;
        double start = Now();
        std::thread watcher([&] {
            while (Now() - start < 30000) {
                HWND dialog = test::FindDialog(GetCurrentProcessId());
                HWND list = dialog ? GetDlgItem(dialog, IDC_EARLIER_LIST) : nullptr;
                if (list && IsWindowVisible(dialog) &&
                    SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_BLOCK, 1000, nullptr) &&
                    SendMessageA(list, LB_GETCOUNT, 0, 0) == VersionsPerPage) {
                    shown = Now() - start;
                    // Sent to the dialog's thread: answered once the list and
                    // the preview have taken the key.
                    for (int key = 0; key < 3; ++key) {
                        const double pressed = Now();
                        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
                        SendMessageA(list, WM_KEYUP, VK_DOWN, 0);
                        followed.push_back(Now() - pressed);
                    }
                    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                Sleep(1);
            }
        });
        shell.Command(CMD_PAGE_EARLIER);
        watcher.join();
        if (run > 0 && shown >= 0) {
            opening.Add(shown);
            for (double key : followed)
                keys.Add(key);
        }
    }
    test::ResetRegistry();
}
}
}

int main(int argc, char** argv)
{
    using namespace bench;
    int runs = 20;
    for (int i = 1; i + 1 < argc; i += 2)
        if (strcmp(argv[i], "--runs") == 0)
            runs = atoi(argv[i + 1]);
    SaveSeries saves[SizeCount];
    MeasureSaves(runs, saves);
    Series opening, keys, largeOpening, largeKeys, longOpening, longKeys;
    MeasureDialog(runs, Versions::Small, opening, keys);
    MeasureDialog(runs, Versions::Large, largeOpening, largeKeys);
    MeasureDialog(runs, Versions::LongLine, longOpening, longKeys);

    Table table;
    for (int i = 0; i < SizeCount; ++i) {
        const std::string size = SizeName(Sizes[i]);
        table.Add(Row("Page save keeping a version, " + size, saves[i].keeping).Against("no version", saves[i].plain));
        Row extra("Extra of keeping a version, " + size, saves[i].extra);
        Row same("Extra of keeping a version, " + size + ", as long as the newest (bytes compared)",
                 saves[i].extraSameSize);
        Row alone("Keeping the version alone, " + size, saves[i].keepAlone);
        for (Row* row : {&extra, &same, &alone}) {
            if (Sizes[i] <= 64 * KB)
                row->MedianAtMost(1);
            else
                row->Note("automatic saves of this size run on the writer thread");
            table.Add(*row);
        }
    }
    table.Add(Row("\"Earlier texts...\" to 200 rows shown", opening).MedianAtMost(100));
    table.Add(Row("Down key to the next preview, 200 rows", keys).MedianAtMost(50));
    table.Add(Row("\"Earlier texts...\" to 200 rows shown, versions of 8 MB", largeOpening).MedianAtMost(100));
    table.Add(Row("Down key to the next preview, versions of 8 MB", largeKeys).MedianAtMost(50));
    table.Add(Row("\"Earlier texts...\" to 200 rows shown, versions of one 64 KB line", longOpening)
                  .MedianAtMost(100));
    table.Add(Row("Down key to the next preview, versions of one 64 KB line", longKeys).MedianAtMost(50));
    printf("\nMedians of %d runs after a warm-up; min and max beside them.\n\n", runs);
    table.Print(stdout);
    fflush(stdout);
    return 0;
}
