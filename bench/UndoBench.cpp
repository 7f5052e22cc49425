// Undo's costs, driven from outside as a user would: a key's time from the
// key until the text holds it, in the program and in the peer (the system's
// note pad) on pages of 1 KB and 1 MB, with the typing journal and without it;
// Ctrl+Z and Ctrl+Y of one step and of an 8 MB paste on an 8 MB page;
// and the program's private memory before and after 1000 steps on an 8 MB page.
#include "UndoBench.h"
#include "Subject.h"
#include "Table.h"
#include "TestSupport.h"
#include "app/LongLineView.h"
#include "res/resource.h"
#include <psapi.h>
#include <cstdio>
#include <functional>

namespace bench {
namespace {
// Milliseconds from a key until the control's length is expected; <0 when it never was.
double KeyUntilLength(HWND edit, const std::function<void()>& key, size_t expected)
{
    double begin = Now();
    key();
    auto length = [&] {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 120000, &result) ? result : 0;
    };
    if (!Poll([&] { return length() == expected; }, 120000))
        return -1;
    return Now() - begin;
}

size_t LengthOf(HWND edit)
{
    return static_cast<size_t>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
}

// The program with one page of text, shown and in front; its edit control.
// Without the journal: a file stands where its history folder would be, so
// the typing journal cannot be made, as on a folder the user cannot write.
HWND StartProgram(Subject& program, const test::ScratchFolder& folder, const std::string& text,
                  bool journal = true)
{
    const std::string exe = folder.File("quirpad.exe");
    CopyFileA((test::ProgramDir() + "\\quirpad.exe").c_str(), exe.c_str(), FALSE);
    test::WriteFileBytes(folder.File("Main.txt"), text);
    test::RemoveTree(folder.File("history"));
    DeleteFileA(folder.File("history").c_str());
    if (!journal)
        test::WriteFileBytes(folder.File("history"), "");
    test::ResetRegistry();
    test::WriteString(test::PageKey("Main"), "FontName", "Courier New");
    if (!program.Start(exe, "", folder.Path()) || program.WaitReady("QUIRPAD", IDC_PIN_TOOLBAR) < 0)
        return nullptr;
    HWND edit = program.Child(IDC_PAGE_EDIT);
    Tap(VK_SCROLL);
    if (!Poll([&] { return program.IsInFront(edit); }))
        return nullptr;
    Tap(VK_SCROLL);
    Sync(program.Window());
    return edit;
}

HWND StartPeer(Subject& peer, const std::string& path)
{
    const char key[] = "Software\\Microsoft\\Notepad";
    test::WriteDword(key, "fWrap", 1);
    test::WriteString(key, "lfFaceName", "Courier New");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, ARRAYSIZE(windows));
    if (!peer.Start(std::string(windows) + "\\notepad.exe", "\"" + path + "\"", windows) ||
        peer.WaitReady("Notepad") < 0)
        return nullptr;
    HWND edit = peer.ChildOfClass("Edit");
    if (!Poll([&] { return peer.IsInFront(edit); }, 10000))
        return nullptr;
    return edit;
}

// Keys typed in the middle of the text, each timed until the text holds it.
void TimeKeys(HWND edit, int runs, Series& keys)
{
    Place(edit, LengthOf(edit) / 2);
    for (int run = 0; run <= runs; ++run) {
        const size_t length = LengthOf(edit);
        double key = KeyUntilLength(edit, [] { Tap('X'); }, length + 1);
        if (run > 0 && key >= 0)
            keys.Add(key);
    }
}

double PrivateMegabytes(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    bool read = process && GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                                sizeof(counters));
    if (process)
        CloseHandle(process);
    // The commit charge: Wine leaves PrivateUsage at 0; on Windows the two are one.
    return read ? counters.PagefileUsage / (1024.0 * 1024.0) : -1;
}

// 8 MB of lines after one line too long to wrap: shown in the control that
// does not wrap, where a key in a short line costs little, so that 1000 steps
// take seconds, not many minutes.
std::string LongLinePage(size_t size)
{
    return std::string(WrapLineLimit + 1024, 'm') + "\r\n" + MakeText("Main", size);
}
}

void MeasureUndo(int runs, bool typingOnly)
{
    Series programKeys[2], plainKeys[2], peerKeys[2], undo, redo, keyBig, memory, paste, pasteUndo, pasteRedo;
    const size_t sizes[2] = {KB, MB};
    for (int i = 0; i < 2; ++i) {
        fprintf(stderr, "typing, a page of %s\n", SizeName(sizes[i]).c_str());
        test::ScratchFolder folder;
        const std::string text = MakeText("Main", sizes[i]);
        // With the typing journal and without it, one after the other.
        for (int journal = 1; journal >= 0; --journal) {
            Subject program;
            HWND edit = StartProgram(program, folder, text, journal != 0);
            if (edit)
                TimeKeys(edit, runs * 4, journal ? programKeys[i] : plainKeys[i]);
            program.Close();
        }
        test::WriteFileBytes(folder.File("peer.txt"), text);
        Subject peer;
        HWND edit = StartPeer(peer, folder.File("peer.txt"));
        if (edit)
            TimeKeys(edit, runs * 4, peerKeys[i]);
        if (peer.Close(30000) < 0)
            peer.Kill();
        test::WaitUntil([] { return false; }, 200);
    }

    fprintf(stderr, "undo and redo, a page of 8 MB\n");
    if (!typingOnly) {
        test::ScratchFolder folder;
        Subject program;
        HWND edit = StartProgram(program, folder, MakeText("Main", 8 * MB));
        if (edit) {
            Place(edit, LengthOf(edit) / 2);
            for (int run = 0; run <= runs; ++run) {
                const size_t length = LengthOf(edit);
                double key = KeyUntilLength(edit, [] { Tap('X'); }, length + 1);
                double back = KeyUntilLength(edit, [] { Chord(VK_CONTROL, 'Z'); }, length);
                double again = KeyUntilLength(edit, [] { Chord(VK_CONTROL, 'Y'); }, length + 1);
                fprintf(stderr, "  key %.1f, undo %.1f, redo %.1f%s\n", key, back, again, run ? "" : " (warm-up)");
                // Each run a step of its own.
                Place(edit, length / 2 + run + 1);
                if (run == 0)
                    continue;
                if (key >= 0)
                    keyBig.Add(key);
                if (back >= 0)
                    undo.Add(back);
                if (again >= 0)
                    redo.Add(again);
            }
        }
        program.Close();
    }

    fprintf(stderr, "an 8 MB paste over an 8 MB page, undone and redone\n");
    if (!typingOnly) {
        for (int run = 0; run <= runs; ++run) {
            test::ScratchFolder folder;
            Subject program;
            const std::string page = MakeText("Main", 8 * MB);
            HWND edit = StartProgram(program, folder, page);
            if (!edit)
                continue;
            // Longer by a line, so its length tells it from the page's.
            const std::string pasted = MakeText("Pasted", 8 * MB) + "one line more\r\n";
            test::CopyToClipboard(pasted);
            const size_t length = LengthOf(edit);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            double put = KeyUntilLength(edit, [] { Chord(VK_CONTROL, 'V'); }, pasted.size());
            double back = KeyUntilLength(edit, [] { Chord(VK_CONTROL, 'Z'); }, length);
            double again = KeyUntilLength(edit, [] { Chord(VK_CONTROL, 'Y'); }, pasted.size());
            fprintf(stderr, "  paste %.1f, undo %.1f, redo %.1f%s\n", put, back, again, run ? "" : " (warm-up)");
            program.Close(120000);
            if (run == 0)
                continue;
            if (put >= 0)
                paste.Add(put);
            if (back >= 0)
                pasteUndo.Add(back);
            if (again >= 0)
                pasteRedo.Add(again);
        }
    }

    fprintf(stderr, "memory of 1000 steps, a page of 8 MB\n");
    // Also for a program without undo: what the edit control itself takes.
    for (int run = 0; run <= runs; ++run) {
        test::ScratchFolder folder;
        Subject program;
        HWND edit = StartProgram(program, folder, LongLinePage(8 * MB));
        if (!edit)
            continue;
        SendMessageA(edit, WM_CHAR, 'w', 1);
        const double before = PrivateMegabytes(program.Window());
        for (int step = 0; step < 1000; ++step) {
            // A click elsewhere ends each step: 1000 steps of one letter.
            const DWORD at = static_cast<DWORD>(WrapLineLimit + 1024 + 2 + step * 7);
            SendMessageA(edit, EM_SETSEL, at, at);
            SendMessageA(edit, WM_CHAR, 'a' + step % 26, 1);
        }
        Sync(program.Window());
        const double after = PrivateMegabytes(program.Window());
        fprintf(stderr, "  %.2f MB before, %.2f MB after%s\n", before, after, run ? "" : " (warm-up)");
        if (run > 0 && before >= 0 && after >= 0)
            memory.Add(after - before);
        program.Close();
    }

    Table table;
    table.Add(Row("Key to text, 1 KB page", programKeys[0]).Against("peer, 1 KB", peerKeys[0]).RatioAtMost(1.0));
    table.Add(Row("Key to text, 1 MB page", programKeys[1]).Against("peer, 1 MB", peerKeys[1]).RatioAtMost(1.0));
    table.Add(Row("Key to text, 1 KB page, no journal", plainKeys[0]).Against("peer, 1 KB", peerKeys[0]));
    table.Add(Row("Key to text, 1 MB page, no journal", plainKeys[1]).Against("peer, 1 MB", peerKeys[1]));
    table.Add(Row("Key to text, 1 KB page, journal", programKeys[0]).Against("no journal, 1 KB", plainKeys[0]));
    table.Add(Row("Key to text, 1 MB page, journal", programKeys[1]).Against("no journal, 1 MB", plainKeys[1]));
    table.Add(Row("Ctrl+Z of one step, 8 MB page", undo).Against("a key, 8 MB page", keyBig).MedianAtMost(100));
    table.Add(Row("Ctrl+Y of one step, 8 MB page", redo).Against("a key, 8 MB page", keyBig).MedianAtMost(100));
    table.Add(Row("Ctrl+Z of an 8 MB paste over 8 MB", pasteUndo).Against("the paste", paste).RatioAtMost(1.0));
    table.Add(Row("Ctrl+Y of an 8 MB paste over 8 MB", pasteRedo).Against("the paste", paste).RatioAtMost(1.0));
    table.Add(Row("Memory of 1000 steps, 8 MB page", memory, "MB").MedianAtMost(1));
    table.Print(stdout);
}

}
