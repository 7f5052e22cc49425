// Undo and redo, many steps deep, for each page for as long as the program
// runs. The history lives here, not in an edit control, so it survives page
// switches, hides, saves, renames and the move between the wrapping and the
// non-wrapping control; both controls are subclassed, and every way the user
// changes the text (keys, paste, cut, the input method, the control's undo
// messages) goes through the step recording of notebook/EditRecording.cpp.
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
    // The text that this step leaves: a number of its own for each text the
    // page has had, so that a save can name the text it wrote.
    unsigned long long textAfter = 0;
    DWORD time = 0;         // of the last key merged into it
    StepKind kind = StepKind::Other;
    bool open = true;       // later keys of its kind may still merge into it
};

// One page's steps: steps[0, applied) are done, the rest can be redone.
struct PageUndo {
    std::deque<UndoStep> steps;
    size_t applied = 0;
    unsigned long long textBefore = 0;   // the text before steps[0]
    unsigned long long savedText = 0;    // the text last written; 0: not known
    size_t bytes = 0;
    // The page file as it stood when the page was left: shown again from a
    // file that changed since, the history no longer fits its text.
    bool leftKnown = false;
    FileStamp left;
    unsigned long long Text() const { return applied ? steps[applied - 1].textAfter : textBefore; }
};

// The part of before that after replaces, both the control's text from unit
// start on: one step. Where that part could stand in more than one place (one
// of two like letters taken away) it is put nearest the texts' end, or with
// fromStart nearest their start: where the caret was
// (notebook/EditRecording.cpp).
UndoStep DifferenceOf(LONG start, const std::string& before, const std::string& after, bool fromStart = false);

// The edit control keeps double-byte text as characters (Wine's does: a
// place counts characters) or as bytes (the system's ANSI control does).
bool EditUnitsAreCharacters();
// The byte of text where unit units begins, counted as the control counts.
size_t ByteOfEditUnit(const std::string& text, LONG units, bool unitsAreCharacters);
// The length in those units of an edit control's text, and of a text.
LONG EditTextUnits(HWND edit);
LONG TextUnits(const std::string& text);

// Caps: past them the oldest steps go first; the newest is always kept.
constexpr size_t MaxStepsPerPage = 1000;
constexpr size_t MaxBytesPerPage = 32u * 1024 * 1024;
constexpr size_t MaxBytesAllPages = 64u * 1024 * 1024;
// A pause this long ends a run of typing.
constexpr DWORD TypingPauseMs = 2000;

class UndoHistory {
public:
    // Subclasses an edit control that shows pages, once; true the first time.
    // Every control is attached before it shows a page (LoadPageText does).
    bool Attach(HWND edit);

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

    // The text last written is the text as it stands now.
    void MarkSaved(const Page* page);
    // The number of the text as it stands, for a save that ends later.
    unsigned long long TextNow(const Page* page);
    void MarkSavedAt(const Page* page, unsigned long long text);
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
    PageUndo& Make(const Page* page);
    const PageUndo* Find(const Page* page) const;
    void DropRedo(PageUndo& history);
    void DropOldest(PageUndo& history);
    void KeepCaps(PageUndo& history);

    std::map<const Page*, PageUndo> pages;
    std::vector<std::pair<HWND, WNDPROC>> controls;
    size_t totalBytes = 0;
    unsigned nextSerial = 1;
    unsigned long long nextText = 1;
    int quiet = 0;
};
