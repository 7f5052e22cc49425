/*
 * Starts another program, times its launch and shutdown, and looks at its windows from this
 * process. Start sets the clock, and WaitReady finds the window that Close and IsInFront then work
 * on, so the calls go in that order. Questions to edit controls pass through Ask, which waits for
 * the control's thread but gives up after a limit, so a hung program cannot hold the run for good.
 */
#include "Subject.h"
#include "TestSupport.h"
#include <psapi.h>
#include <vector>

namespace bench {

namespace {
constexpr DWORD AnswerTimeoutMs = 300000;

LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // A failed or timed-out call becomes -1, because 0 is a valid answer to messages such as
    // WM_GETTEXTLENGTH.
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, AnswerTimeoutMs, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

// The length of the control's last line. Its text is not asked for: answering
// an EM_GETLINE from another process, Wine 8.0 now and then ends the program
// that owns the control with "wine client error: partial write" (its reply
// comes out larger than the buffer asked for), which other messages do not.
size_t LastLineLength(HWND edit)
{
    LRESULT lines = Ask(edit, EM_GETLINECOUNT, 0, 0);
    if (lines < 1)
        return 0;
    // EM_LINELENGTH takes a character index, not a line number, so the last line is first turned
    // into the index of its first character.
    LRESULT start = Ask(edit, EM_LINEINDEX, lines - 1, 0);
    return start < 0 ? 0 : static_cast<size_t>(Ask(edit, EM_LINELENGTH, start, 0));
}

std::string Head(HWND edit, size_t size)
{
    // WM_GETTEXT counts the terminating null in the size it is given, so a head of 32 needs 33.
    std::vector<char> head(size + 1, '\0');
    LRESULT copied = Ask(edit, WM_GETTEXT, head.size(), reinterpret_cast<LPARAM>(head.data()));
    return copied > 0 ? std::string(head.data(), copied) : "";
}

void SendKey(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}
}

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

bool Poll(const std::function<bool()>& condition, DWORD timeoutMs)
{
    double end = Now() + timeoutMs;
    // The condition comes before the clock, so one that already holds succeeds even with a timeout
    // of 0.
    while (!condition()) {
        if (Now() > end)
            return false;
        Sleep(1);
    }
    return true;
}

bool Subject::Start(const std::string& exe, const std::string& arguments, const std::string& folder)
{
    started = Now();
    return process.Start(exe, folder, arguments);
}

double Subject::WaitReady(const char* windowClass, int childId, DWORD timeoutMs)
{
    process.WaitUntilReady(timeoutMs);
    bool ready = Poll(
        [&] {
            for (HWND candidate : test::ProcessWindows(process.Id(), windowClass))
                window = candidate;
            // A process that has ended stops the polling early; the Running test below then turns
            // this into -1.
            return (window && (!childId || GetDlgItem(window, childId))) || !Running();
        },
        timeoutMs);
    double elapsed = Now() - started;
    return ready && Running() ? elapsed : -1;
}

double Subject::Close(DWORD timeoutMs)
{
    double begin = Now();
    // Posting does not wait for the window, so WaitForEnd's timeout covers the shutdown.
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (!process.WaitForEnd(timeoutMs))
        return -1;
    return Now() - begin;
}

double Subject::PeakWorkingSet() const
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(process.Handle(), &counters, sizeof(counters)))
        return -1;
    return static_cast<double>(counters.PeakWorkingSetSize);
}

bool Subject::IsInFront(HWND focus) const
{
    if (!IsWindowVisible(window) || IsIconic(window) || GetForegroundWindow() != window)
        return false;
    // GetFocus sees only the calling thread's own focus, so the other thread's is read from its
    // GUITHREADINFO.
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(process.ThreadId(), &info) && info.hwndFocus == focus;
}

bool Holds(HWND edit, const TextMark& mark)
{
    // The length is compared first, so a mismatch ends the check before text is copied between
    // processes.
    return Ask(edit, WM_GETTEXTLENGTH, 0, 0) == static_cast<LRESULT>(mark.length) &&
           Head(edit, mark.head.size()) == mark.head && LastLineLength(edit) == mark.tailLength;
}

bool IsPainted(HWND window)
{
    return !GetUpdateRect(window, nullptr, FALSE);
}

bool Place(HWND edit, size_t at)
{
    return Ask(edit, EM_SETSEL, at, at) >= 0 && Ask(edit, EM_SCROLLCARET, 0, 0) >= 0;
}

TextMark MarkOfEdit(HWND edit)
{
    TextMark mark;
    mark.length = static_cast<size_t>(Ask(edit, WM_GETTEXTLENGTH, 0, 0));
    mark.head = Head(edit, 32);
    mark.tailLength = LastLineLength(edit);
    return mark;
}

void Tap(WORD key)
{
    SendKey(key, 0);
    SendKey(key, KEYEVENTF_KEYUP);
}

void Chord(WORD modifier, WORD key)
{
    SendKey(modifier, 0);
    Tap(key);
    SendKey(modifier, KEYEVENTF_KEYUP);
}

void Sync(HWND window)
{
    // WM_NULL does nothing in the receiver; only the wait for its answer matters.
    Ask(window, WM_NULL, 0, 0);
}

}
