// The shown page follows its file, and a text changed both here and in the
// file is merged by lines; overlapping lines are kept both, between marks,
// in the page itself and never in a file beside it.
#include "notebook/PageSync.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "notebook/ConflictCopies.h"
#include "notebook/LineMerge.h"
#include "notebook/PlainFolder.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/ThisCopy.h"
#include "res/resource.h"

void AppState::StartFollowingFolder()
{
    sync.watch.Start(pageList.PagesFolder(), mainWindow, PagesFolderChangedMessage);
    // What came while the program did not run is looked at as a change.
    PostMessageA(mainWindow, PagesFolderChangedMessage, 0, 0);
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
    // Under a box or dialog of the program the look waits for its close, when
    // the window is enabled again, rather than open a second box.
    if (timer == FollowFileTimer && !IsWindowEnabled(mainWindow)) {
        sync.lookWaits = true;
        return;
    }
    if (timer == FollowFileTimer) {
        SyncPageList();
        if (IsWindowVisible(mainWindow) && !IsIconic(mainWindow))
            CheckPageFile(false);
        MergeConflictCopies();
    }
    ShowNoticesWhenQuiet();
}

void AppState::OnMainWindowEnabled(bool enabled)
{
    if (!enabled)
        return;
    sync.enabledAt = GetTickCount();
    if (sync.lookWaits) {
        sync.lookWaits = false;
        SetTimer(mainWindow, FollowFileTimer, FollowFileDelayMs, nullptr);
    } else if (sync.noticeWaits) {
        SetTimer(mainWindow, MergeNoticeTimer, MergeNoticeQuietMs, nullptr);
    }
}

void AppState::AddSyncNotice(UINT textId, const char* pageName)
{
    AddNotice(InterfaceText(textId) + L"\n\n" + AnsiToWide(pageName), false);
    sync.noticeWaits = true;
}

void AppState::ShowNoticesWhenQuiet()
{
    // Only a notice of a merge or of the page list is told here; the others
    // wait for the next show, as they always have.
    if (notices.empty())
        sync.noticeWaits = false;
    if (!sync.noticeWaits)
        return;
    LASTINPUTINFO input = {sizeof(input), 0};
    const DWORD now = GetTickCount();
    const bool typing = GetLastInputInfo(&input) && now - input.dwTime < MergeNoticeQuietMs;
    if (typing || now - sync.enabledAt < MergeNoticeQuietMs) {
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

bool AppState::KeepEarlierText(const char* pageName, const std::string& text, const char* folder)
{
    if (!folder)
        folder = pageList.GetFolder();
    VersionKeep keep;
    history.Prepare(keep, folder, pageName);
    if (keep.folder.empty())
        return false;
    KeepTextVersion(keep, text);
    history.Note(keep, folder);
    return keep.error == ERROR_SUCCESS;
}

TextSave AppState::SaveOverFile(const char* pageName, const std::string& path, const std::string& text,
                                const FileStamp& expected, const char* folder)
{
    if (!folder)
        folder = pageList.GetFolder();
    TextSave save;
    save.path = path;
    save.text = text;
    save.checkStamp = true;
    save.expected = expected;
    history.Prepare(save.version, folder, pageName);
    RunTextSave(save);
    history.Note(save.version, folder);
    return save;
}

void AppState::ReplaceShownText(Page& page, const std::string& before, const MergeResult& merged)
{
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
    // One step: undo brings back the text as it was. The journal holds the
    // merged text until it is saved.
    undo.AddWhole(&page, before, merged.text);
    journal.RecordWholeText(merged.text);
    page.ApplyView(editControl, displayScale.Dpi());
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
    KeepEarlierText(page.GetName(), read.text);
    KeepEarlierText(page.GetName(), ours);

    ReplaceShownText(page, ours, merged);

    // The save that follows compares with the file as merged: a write that
    // lands after the read is kept beside, as any other.
    shownFile.stamp = read.stamp;
    NoteBaseText(read.text);
    textModified = 1;
    if (merged.conflicts > 0)
        AddSyncNotice(IDS_SYNC_BOTH_CHANGED, page.GetName());
    return true;
}

void AppState::MergeConflictCopies()
{
    // While a box or dialog of the program is open, the look waits for its close.
    if (sessionEnded || !mainWindow || !IsWindowEnabled(mainWindow))
        return;
    const PlainFolder folder(pageList.PagesFolder());
    if (!folder.IsPlain())
        return;
    // The copies first, then the merges, which write into the folder.
    struct Found {
        Page* page;
        std::string path;
    };
    std::vector<Found> copies;
    const std::string machine = ThisMachineName();
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder.Path() + "\\*.txt").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!folder.Holds(data))
            continue;
        std::string pagePath;
        Page* owner = nullptr;
        bool aPagesOwn = false;
        for (Page* page = pageList.GetAt(0); page && !aPagesOwn; page = AsPage(page->Next())) {
            BuildPageTextPath(pagePath, *page);
            if (pagePath.empty())
                continue;
            const std::string file = pagePath.substr(pagePath.find_last_of('\\') + 1);
            aPagesOwn = lstrcmpiA(file.c_str(), data.cFileName) == 0;
            if (!owner && IsConflictCopyOf(data.cFileName, file.substr(0, file.size() - 4), machine))
                owner = page;
        }
        if (owner && !aPagesOwn)
            copies.push_back({owner, folder.Path() + "\\" + data.cFileName});
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (const Found& copy : copies)
        MergeConflictCopy(*copy.page, copy.path);
    ShowNoticesWhenQuiet();
}

void AppState::MergeConflictCopy(Page& page, const std::string& copyPath)
{
    PageRead copy;
    ReadPageFile(copyPath, copy);
    if (!copy.stamp.exists || copy.error || copy.reason)
        return;
    std::string path;
    BuildPageTextPath(path, page);
    const std::string fileName = path.substr(path.find_last_of('\\') + 1);
    const std::string copyName = copyPath.substr(copyPath.find_last_of('\\') + 1);
    MergeResult merged;
    if (&page == pageList.GetCurrent()) {
        // Into the text shown, and saved with it.
        std::string shown;
        if (shownFile.readOnly || !CopyEditText(editControl, shown))
            return;
        merged = MergeWithoutBase(shown, copy.text, fileName, copyName);
        if (merged.text != shown) {
            ReplaceShownText(page, shown, merged);
            textModified = 1;
        }
        if (!SaveTextIfModified())
            return;
    } else {
        PageRead file;
        ReadPageFile(path, file);
        if (file.error || file.reason)
            return;
        merged = MergeWithoutBase(file.text, copy.text, fileName, copyName);
        if (merged.text != file.text || !file.stamp.exists) {
            const TextSave save = SaveOverFile(page.GetName(), path, merged.text, file.stamp);
            if (!save.written)
                return;
            if (!save.kept.empty())
                NoteKeptVersion(save.kept, false);
        }
    }
    // Merged and saved: the copy is one of the page's earlier texts now, and
    // goes only when its bytes are kept there and it is still as it was read.
    if (KeepEarlierText(page.GetName(), copy.text) && FileMatchesStamp(copyPath, copy.stamp))
        DeleteFileA(copyPath.c_str());
    if (merged.conflicts > 0)
        AddSyncNotice(IDS_SYNC_BOTH_CHANGED, page.GetName());
}
