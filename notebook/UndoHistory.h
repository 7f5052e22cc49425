// Undo and redo, many steps deep, for each page for as long as the program
// runs. The history lives here, not in an edit control, so it survives page
// switches, hides, saves, renames and the move between the wrapping and the
// non-wrapping control; both controls are subclassed, and every way the user
// changes the text (keys, paste, cut, the input method, the control's undo
// messages) goes through the step recording below.
#pragma once
#include "notebook/PageText.h"
#include <windows.h>
#include <deque>
#include <map>
#include <string>
#include <vector>

class Page;

// What kind of edit a step is: runs of typing, of Backspace and of Delete
// merge into one step; every other edit is a step of its own.
enum class StepKind : BYTE { Typing, Backspace, Delete, Other };

// One change of a page's text. Places and lengths are in the edit control's
// own units (bytes, or characters where the control keeps double-byte text
// as characters); the texts are the control's bytes.
struct UndoStep {
    LONG start = 0;
    LONG removedUnits = 0;
    LONG insertedUnits = 0;
    std::string removed;
    std::string inserted;
    unsigned serial = 0;    // age among all pages' steps, for the shared cap
    DWORD time = 0;         // of the last key merged into it
    StepKind kind = StepKind::Other;
    bool open = true;       // later keys of its kind may still merge into it
};

// One page's steps: steps[0, applied) are done, the rest can be redone.
// A position counts the steps done since the history began, so it still
// names the same text after the oldest steps have gone.
struct PageUndo {
    std::deque<UndoStep> steps;
    size_t applied = 0;
    long long dropped = 0;
    long long saved = 0;      // position of the text last written; -1: gone
    size_t bytes = 0;
    // The page file as it stood when the page was left: shown again from a
    // file that changed since, the history no longer fits its text.
    bool leftKnown = false;
    FileStamp left;
    long long Position() const { return dropped + static_cast<long long>(applied); }
};

// Caps: past them the oldest steps go first; the newest is always kept.
constexpr size_t MaxStepsPerPage = 1000;
constexpr size_t MaxBytesPerPage = 32u * 1024 * 1024;
constexpr size_t MaxBytesAllPages = 64u * 1024 * 1024;
// A pause this long ends a run of typing.
constexpr DWORD TypingPauseMs = 2000;

class UndoHistory {
public:
    // Subclasses an edit control that shows pages, once.
    void Attach(HWND edit);

    // While one lives, changes of the text are the program's own (a page
    // being shown) and are not steps.
    class Quiet {
    public:
        explicit Quiet(UndoHistory& history) : history(history) { ++history.quiet; }
        ~Quiet() { --history.quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    private:
        UndoHistory& history;
    };
    bool IsQuiet() const { return quiet > 0; }

    // The edit control said its text changed.
    void NoteChange() { changeSeen = true; }

    // Adds a step to the page's history, merging it into the last one where
    // it continues it, and keeps the caps.
    void Add(const Page* page, UndoStep step);
    // The whole text changed from before to after (another program's change
    // shown afresh): one step of what differs.
    void AddWhole(const Page* page, const std::string& before, const std::string& after);

    const UndoStep* NextUndo(const Page* page) const;
    const UndoStep* NextRedo(const Page* page) const;
    void StepBack(const Page* page);
    void StepForward(const Page* page);

    // The text last written is the text as it stands now; the run being
    // typed ends, so that undo can come back to exactly this text.
    void MarkSaved(const Page* page);
    // The position of the text as it stands, for a save that ends later.
    long long SealForSave(const Page* page);
    void MarkSavedAt(const Page* page, long long position);
    bool AtSaved(const Page* page) const;
    // The next key starts a step of its own.
    void CloseRun(const Page* page);

    // The page is left while its file is as file says (known: the file holds
    // the text shown); shown again, its history is kept only when the file
    // is still the same.
    void Leave(const Page* page, bool known, const FileStamp& file);
    void Shown(const Page* page, bool known, const FileStamp& file);
    void Forget(const Page* page);

    size_t Bytes() const { return totalBytes; }
    size_t StepCount(const Page* page) const;

    // For the edit controls' procedure (notebook/UndoHistory.cpp).
    WNDPROC OriginalProc(HWND edit) const;
    int recording = 0;        // a change being recorded: nested ones are part of it
    bool changeSeen = false;

private:
    PageUndo* Find(const Page* page);
    const PageUndo* Find(const Page* page) const;
    void DropRedo(PageUndo& history);
    void DropOldest(PageUndo& history);
    void KeepCaps(PageUndo& history);

    std::map<const Page*, PageUndo> pages;
    std::vector<std::pair<HWND, WNDPROC>> controls;
    size_t totalBytes = 0;
    unsigned nextSerial = 1;
    int quiet = 0;
};
