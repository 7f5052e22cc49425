// Automatic saves while the window is shown: the timers, the messages and the
// one writer thread that takes a long page's text off the window's thread.
#pragma once
#include "notebook/PageText.h"

// Timers of the main window. The pause timer restarts with every change; the
// longest-wait timer runs from the first change after a save, so a user who
// never pauses still gets the text written this often.
constexpr UINT_PTR AutoSavePauseTimer = 0x5150;
constexpr UINT_PTR AutoSaveLongestTimer = 0x5151;
constexpr UINT AutoSavePauseMs = 1000;
constexpr UINT AutoSaveLongestMs = 10000;

// Posted to the main window: the writer thread has finished; and the notices
// kept for the user are to be shown (once the window is in front).
constexpr UINT AutoSaveDoneMessage = WM_APP + 0x50;
constexpr UINT ShowNoticesMessage = WM_APP + 0x51;
// The page file was shown, or the window came to the front again: look
// whether another program changed the page file meanwhile.
constexpr UINT CheckPageFileMessage = WM_APP + 0x52;

// Texts up to this size are written on the window's thread, where the write
// takes a few milliseconds; longer ones go to the writer thread.
constexpr size_t BackgroundSaveBytes = 256 * 1024;

// The save that the writer thread runs. Only one runs at a time, so no two
// writers meet on a page file.
class BackgroundSave {
public:
    BackgroundSave() = default;
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;
    ~BackgroundSave() { Wait(); }

    bool Running() const { return thread != nullptr; }
    // Starts the save; when it has ended, notify gets AutoSaveDoneMessage.
    bool Start(TextSave& save, unsigned textGeneration, HWND window);
    // The job moves to the thread only when the thread could be made.
    // Waits for the save under way, if any; true when there was one, and its
    // job and generation are then handed out.
    bool Wait(TextSave* finished = nullptr, unsigned* finishedGeneration = nullptr);

private:
    static DWORD WINAPI Run(void* self);
    HANDLE thread = nullptr;
    HWND notify = nullptr;
    TextSave job;
    unsigned generation = 0;
};

// The automatic saves' run-time state, one member of the application state.
struct AutoSaveState {
    // Counts the edit control's changes, so a save knows whether its copy of
    // the text is still all there is.
    unsigned generation = 0;
    bool failureUntold = false;    // the next save that fails says so
    bool longestTimerSet = false;
    // The undo history's number of the text the save under way writes, and
    // the typing journal's mark of it.
    unsigned long long undoText = 0;
    size_t journalMark = 0;
    BackgroundSave writer;
};
