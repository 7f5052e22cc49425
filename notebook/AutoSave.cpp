// Automatic saves of the shown page while the user types, and the look at the
// page file when the window comes back: another program's change is shown, or
// kept beside the user's text, never written over unseen.
#include "notebook/AutoSave.h"
#include "app/AppState.h"
#include "app/LauncherLink.h"
#include "app/Messages.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <utility>

bool BackgroundSave::Start(TextSave& save, unsigned textGeneration, HWND window)
{
    if (thread)
        return false;
    // Suspended until it has its job, so a thread that cannot be made leaves
    // the job with the caller, who then writes it itself.
    thread = CreateThread(nullptr, 0, Run, this, CREATE_SUSPENDED, nullptr);
    if (!thread)
        return false;
    job = std::move(save);
    generation = textGeneration;
    notify = window;
    ResumeThread(thread);
    return true;
}

DWORD WINAPI BackgroundSave::Run(void* self)
{
    BackgroundSave& save = *static_cast<BackgroundSave*>(self);
    RunTextSave(save.job);
    PostMessageA(save.notify, AutoSaveDoneMessage, 0, 0);
    return 0;
}

bool BackgroundSave::Wait(TextSave* finished, unsigned* finishedGeneration)
{
    if (!thread)
        return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
    if (finished)
        *finished = std::move(job);
    if (finishedGeneration)
        *finishedGeneration = generation;
    return true;
}

namespace {
// Under the Linux launcher the end of the X display ends the program at once,
// unasked: the text is saved after a shorter pause there.
UINT SavePauseMs()
{
    static const UINT pause = LauncherSavePauseMs(AutoSavePauseMs);
    return pause;
}
}

void AppState::NoteTextChanged()
{
    textModified = 1;
    ++autoSave.generation;
    undo.NoteChange();
    // A control that shows the page without having been attached changed
    // the text unrecorded: the steps no longer fit it.
    if (undo.Attach(editControl))
        undo.Forget(pageList.GetCurrent());
    if (sessionEnded || !mainWindow)
        return;
    SetTimer(mainWindow, AutoSavePauseTimer, SavePauseMs(), nullptr);
    if (!autoSave.longestTimerSet)
        autoSave.longestTimerSet = SetTimer(mainWindow, AutoSaveLongestTimer, AutoSaveLongestMs, nullptr) != 0;
}

void AppState::OnAutoSaveTimer(UINT_PTR timer)
{
    if (timer != AutoSavePauseTimer && timer != AutoSaveLongestTimer)
        return;
    KillTimer(mainWindow, AutoSavePauseTimer);
    KillTimer(mainWindow, AutoSaveLongestTimer);
    autoSave.longestTimerSet = false;
    // A pause: what was typed goes to the device, whatever the save does.
    journal.Flush();
    AutoSaveNow();
}

void AppState::AutoSaveNow()
{
    Page* page = pageList.GetCurrent();
    if (!textModified || !page || shownFile.readOnly || sessionEnded)
        return;
    if (autoSave.writer.Running()) {
        // One writer at a time: the text is written after the next pause.
        SetTimer(mainWindow, AutoSavePauseTimer, SavePauseMs(), nullptr);
        return;
    }
    TextSave save;
    BuildPageTextPath(save.path, *page);
    // A new text of the file elsewhere is merged into the page before it is written.
    MergeOutsideChange(*page);
    if (!CopyEditText(editControl, save.text)) {
        autoSave.failureUntold = true;
        return;
    }
    save.checkStamp = save.path == shownFile.path;
    save.expected = shownFile.stamp;
    history.Prepare(save.version, pageList.GetFolder(), page->GetName());
    const unsigned generation = autoSave.generation;
    autoSave.undoText = undo.TextNow(page);
    autoSave.journalMark = journal.MarkCopy();
    // The copy is the window thread's part; a long text is written elsewhere,
    // so typing goes on meanwhile.
    if (save.text.size() > BackgroundSaveBytes && autoSave.writer.Start(save, generation, mainWindow))
        return;
    RunTextSave(save);
    TakeAutoSaveResult(save, generation);
}

void AppState::TakeAutoSaveResult(TextSave& save, unsigned generation)
{
    history.Note(save.version, pageList.GetFolder());
    // A failure shows nothing while the user types: the text stays changed,
    // and the next switch, hide or close tries again and tells.
    if (!save.written) {
        autoSave.failureUntold = true;
        return;
    }
    autoSave.failureUntold = false;
    Page* page = pageList.GetCurrent();
    std::string path;
    if (page)
        BuildPageTextPath(path, *page);
    if (page && path == save.path) {
        shownFile.path = save.path;
        shownFile.stamp = save.stamp;
        undo.MarkSavedAt(page, autoSave.undoText);
        NoteBaseText(save.text);
        journal.Saved(save.text, autoSave.journalMark);
        // Unchanged only if nothing was typed since the copy. An undo since
        // may have come back to the text before it, which counted as
        // unchanged: the file now holds the newer one, so it is changed again.
        if (generation == autoSave.generation)
            textModified = 0;
        else if (!textModified)
            NoteTextChanged();
    }
    // Told when the window is next shown: a box now would take the keys
    // that the user is typing.
    if (!save.kept.empty())
        NoteKeptVersion(save.kept, false);
}

void AppState::WaitForBackgroundSave()
{
    TextSave save;
    unsigned generation = 0;
    if (autoSave.writer.Wait(&save, &generation))
        TakeAutoSaveResult(save, generation);
}

bool AppState::SaveAtHide()
{
    if (SaveTextIfModified())
        return true;
    // A hide keeps the text without a word, unless an automatic save failed
    // before it unseen: then the user hears of it now.
    if (autoSave.failureUntold)
        WarnTextNotSaved(*pageList.GetCurrent(), GetLastError());
    return false;
}

void AppState::CheckPageFile(bool tellNow)
{
    // While a box or dialog of the program is open the owner is disabled; the
    // look waits for the next show or selection rather than open a second box.
    Page* page = pageList.GetCurrent();
    if (!page || sessionEnded || !IsWindowEnabled(mainWindow))
        return;
    WaitForBackgroundSave();
    std::string path;
    BuildPageTextPath(path, *page);
    if (path != shownFile.path || !FileMatchesStamp(path, shownFile.stamp)) {
        if (textModified && !shownFile.readOnly) {
            // The save merges the file's new text into the page first (or,
            // with nothing to merge with, keeps the other program's version
            // beside the page file). A failure keeps the text as a hide does;
            // the next switch or close tells.
            if (!SaveTextIfModified())
                return;
        } else {
            // Nothing of the user's is lost: the window shows the file as it is
            // now, at the same place where it still fits, and the text it
            // showed until now (maybe the program's own last save, which a
            // sync client replaced) goes to the page's earlier texts.
            KeepShownText(*page);
            page->CaptureView(editControl, displayScale.Dpi());
            // The new text is one step: undo brings back what was shown.
            std::string before, after;
            const bool read = CopyEditText(editControl, before);
            LoadPageText(*page);
            if (read && !shownFile.readOnly && CopyEditText(editControl, after))
                undo.AddWhole(page, before, after);
            else
                undo.Forget(page);
            page->ApplyView(editControl, displayScale.Dpi());
            textModified = 0;
            undo.MarkSaved(page);
        }
    }
    if (tellNow)
        ShowNotices();
}

void AppState::KeepShownText(const Page& page)
{
    VersionKeep keep;
    history.Prepare(keep, pageList.GetFolder(), page.GetName());
    std::string text;
    if (keep.folder.empty() || shownFile.readOnly || !CopyEditText(editControl, text))
        return;
    KeepTextVersion(keep, text);
    history.Note(keep, pageList.GetFolder());
}

void AppState::NoteKeptVersion(const std::string& kept, bool showNow)
{
    AddNotice(InterfaceText(IDS_CHANGED_ELSEWHERE) + L"\n\n" + AnsiToWide(kept.c_str()), showNow);
}

void AppState::AddNotice(const std::wstring& text, bool showNow)
{
    if (!notices.empty())
        notices += L"\n\n";
    notices += text;
    if (mainWindow && showNow)
        PostMessageA(mainWindow, ShowNoticesMessage, 0, 0);
}

void AppState::ShowNotices()
{
    // Told while the user looks at the window; a hidden window keeps them.
    if (notices.empty() || sessionEnded || !IsWindowVisible(mainWindow) || IsIconic(mainWindow) ||
        !IsWindowEnabled(mainWindow))
        return;
    std::wstring text;
    text.swap(notices);
    ShowWarning(mainWindow, text);
}
