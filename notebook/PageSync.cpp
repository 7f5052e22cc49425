// The shown page follows its file, and a text changed both here and in the
// file is merged by lines; overlapping lines are kept both, between marks,
// in the page itself and never in a file beside it.
#include "notebook/PageSync.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "notebook/LineMerge.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/ThisCopy.h"
#include "res/resource.h"

void AppState::StartFollowingFolder()
{
    const char* folder = pageList.GetFolder();
    sync.watch.Start(folder ? folder : DefaultPageFolder, mainWindow, PagesFolderChangedMessage);
}

void AppState::StopFollowingFolder()
{
    sync.watch.Stop();
}

void AppState::OnPagesFolderChanged()
{
    SetTimer(mainWindow, FollowFileTimer, FollowFileDelayMs, nullptr);
}

void AppState::OnSyncTimer(UINT_PTR timer)
{
    if (timer != FollowFileTimer && timer != MergeNoticeTimer)
        return;
    // A long page's save under way is waited for by the look: it comes after.
    if (timer == FollowFileTimer && autoSave.writer.Running())
        return;
    KillTimer(mainWindow, timer);
    if (timer == FollowFileTimer && IsWindowVisible(mainWindow) && !IsIconic(mainWindow))
        CheckPageFile(false);
    ShowNoticesWhenQuiet();
}

void AppState::ShowNoticesWhenQuiet()
{
    if (notices.empty())
        return;
    LASTINPUTINFO input = {sizeof(input), 0};
    if (GetLastInputInfo(&input) && GetTickCount() - input.dwTime < MergeNoticeQuietMs) {
        SetTimer(mainWindow, MergeNoticeTimer, MergeNoticeQuietMs, nullptr);
        return;
    }
    ShowNotices();
}

void AppState::NoteBaseText(const std::string& text)
{
    sync.baseText = text;
    sync.baseKnown = true;
}

void AppState::KeepEarlierText(const Page& page, const std::string& text)
{
    VersionKeep keep;
    history.Prepare(keep, pageList.GetFolder(), page.GetName());
    if (keep.folder.empty())
        return;
    KeepTextVersion(keep, text);
    history.Note(keep, pageList.GetFolder());
}

bool AppState::MergeOutsideChange(Page& page)
{
    std::string path;
    BuildPageTextPath(path, page);
    if (!sync.baseKnown || shownFile.readOnly || path != shownFile.path || FileMatchesStamp(path, shownFile.stamp))
        return false;
    // A file that is gone, or that cannot be shown whole, is no side of a
    // merge: the save keeps what there is beside the user's text, as before.
    PageRead read;
    ReadPageFile(path, read);
    std::string ours;
    if (!read.stamp.exists || read.error || read.reason || !CopyEditText(editControl, ours))
        return false;
    const std::string fileName = path.substr(path.find_last_of('\\') + 1);
    MergeResult merged = MergeLines(sync.baseText, ours, read.text, ThisMachineName(), fileName);

    // Both texts as they stood stay findable among the earlier texts.
    KeepEarlierText(page, read.text);
    KeepEarlierText(page, ours);

    // The caret, the selection and the first line stay on the lines they were on.
    page.CaptureView(editControl, displayScale.Dpi());
    page.selectBegin = static_cast<DWORD>(merged.MapOursOffset(page.selectBegin));
    page.selectEnd = static_cast<DWORD>(merged.MapOursOffset(page.selectEnd));
    {
        UndoHistory::Quiet quiet(undo);
        undo.Attach(editControl);
        longLines.Choose(editControl, merged.text);
        SetWindowTextA(editControl, merged.text.c_str());
    }
    undo.AddWhole(&page, ours, merged.text);
    page.ApplyView(editControl, displayScale.Dpi());

    // The save that follows compares with the file as merged: a write that
    // lands after the read is kept beside, as any other.
    shownFile.stamp = read.stamp;
    NoteBaseText(read.text);
    textModified = 1;
    if (merged.conflicts > 0)
        AddNotice(InterfaceText(IDS_SYNC_BOTH_CHANGED) + L"\n\n" + AnsiToWide(page.GetName()), false);
    return true;
}
