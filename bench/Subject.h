// A program under measurement, started and watched from this process, and the
// looks from outside that tell when it has done something.
#pragma once
#include "Process.h"
#include "Texts.h"
#include <windows.h>
#include <functional>
#include <string>

namespace bench {

// Milliseconds on the performance counter.
double Now();

// Looks at condition about once a millisecond until it holds; false when
// timeoutMs passed first. A millisecond is the resolution of every figure.
bool Poll(const std::function<bool()>& condition, DWORD timeoutMs = 120000);

class Subject {
public:
    // The clock starts just before CreateProcess.
    bool Start(const std::string& exe, const std::string& arguments, const std::string& folder);
    // Milliseconds from the start until the process has a top-level window of
    // windowClass (with the child childId, when given) and waits for input; <0 on timeout.
    double WaitReady(const char* windowClass, int childId = 0, DWORD timeoutMs = 120000);
    // Milliseconds from WM_CLOSE until the process has ended; <0 when it did not.
    double Close(DWORD timeoutMs = 120000);

    bool Running() const { return process.Running(); }
    void Kill() { process.Kill(10000); }   // also when the object goes
    HWND Window() const { return window; }
    HWND Child(int id) const { return GetDlgItem(window, id); }
    HWND ChildOfClass(const char* className) const { return FindWindowExA(window, nullptr, className, nullptr); }
    double StartTime() const { return started; }
    // Peak working set of the process so far, in bytes.
    double PeakWorkingSet() const;

    // Shown, not minimised, the foreground window, and focus in the given child.
    bool IsInFront(HWND focus) const;

private:
    test::Process process;
    HWND window = nullptr;
    double started = 0;
};

// Whether edit holds the marked text. It asks the edit control, so it returns
// only once the control's thread takes messages again.
bool Holds(HWND edit, const TextMark& mark);
// Whether window has nothing left to paint.
bool IsPainted(HWND window);
// Moves edit's caret to the character at, and scrolls it into view.
bool Place(HWND edit, size_t at);
// What edit holds now, marked the same way.
TextMark MarkOfEdit(HWND edit);

// Key strokes through SendInput, as a user gives them.
void Tap(WORD key);
void Chord(WORD modifier, WORD key);

// Returns once the window's thread has taken a sent message, that is, once it
// has finished what it was doing.
void Sync(HWND window);

}
