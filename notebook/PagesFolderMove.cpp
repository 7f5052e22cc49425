// The move of the pages to another pages folder, on the user's request: each
// listed page's file and earlier texts go there; a page that has a file there
// already is merged with it, so neither text is left behind unseen.
#include "app/AppState.h"
#include "app/Messages.h"
#include "app/Startup.h"
#include "notebook/FileHandle.h"
#include "notebook/LineMerge.h"
#include "notebook/WrittenFiles.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/PagesFolder.h"
#include "res/resource.h"

namespace {
bool SameFolder(const std::string& a, const std::string& b)
{
    char fullA[MAX_PATH], fullB[MAX_PATH];
    if (!GetFullPathNameA(a.c_str(), ARRAYSIZE(fullA), fullA, nullptr) ||
        !GetFullPathNameA(b.c_str(), ARRAYSIZE(fullB), fullB, nullptr))
        return lstrcmpiA(a.c_str(), b.c_str()) == 0;
    return lstrcmpiA(fullA, fullB) == 0;
}

// A file of the program's own making that lies plainly where it is named.
bool IsPlainFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

void AddLine(std::wstring& list, const char* name)
{
    list += L"\n" + AnsiToWide(name);
}
}

// Moves one page's file from the old folder to the new; a file there already
// takes the merge of both.
PageFileMove AppState::MovePageFile(const Page& page, const std::string& from, const std::string& to)
{
    std::string source, target;
    if (!PathForName(from, page.GetName(), ".txt", source) || !PathForName(to, page.GetName(), ".txt", target))
        return PageFileMove::None;
    if (GetFileAttributesA(source.c_str()) == INVALID_FILE_ATTRIBUTES)
        return PageFileMove::None;
    if (!IsPlainFile(source))
        return PageFileMove::Stayed;
    if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
            return PageFileMove::Stayed;
        NoteWrittenFile(to, target);
        return PageFileMove::Moved;
    }
    PageRead here, there;
    ReadPageFile(source, here);
    ReadPageFile(target, there);
    if (here.error || here.reason || there.error || there.reason || !IsPlainFile(target))
        return PageFileMove::Stayed;
    PageFileMove done = PageFileMove::Moved;
    if (here.text != there.text) {
        const std::string fileName = target.substr(target.find_last_of('\\') + 1);
        MergeResult both = MergeWithoutBase(there.text, here.text, fileName, source);
        if (!SaveOverFile(page.GetName(), target, both.text, there.stamp, to.c_str()).written)
            return PageFileMove::Stayed;
        // The text that was here stays findable among the earlier texts there.
        if (!KeepEarlierText(page.GetName(), here.text, to.c_str()))
            return PageFileMove::Stayed;
        if (both.conflicts > 0)
            AddSyncNotice(IDS_SYNC_BOTH_CHANGED, page.GetName());
        done = PageFileMove::Merged;
    }
    // Only the bytes that were read go.
    return FileMatchesStamp(source, here.stamp) && DeleteFileA(source.c_str()) ? done : PageFileMove::Stayed;
}

bool AppState::MovePagesFolder(const std::string& target, std::wstring& report)
{
    const std::string from = pageList.PagesFolder();
    if (SameFolder(from, target))
        return true;
    DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && CreateDirectoryA(target.c_str(), nullptr))
        attributes = GetFileAttributesA(target.c_str());
    char programFolder[MAX_PATH];
    GetProgramFolder(programFolder, ARRAYSIZE(programFolder));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !WritePagesFolder(programFolder, target)) {
        report = InterfaceText(IDS_PAGES_FOLDER_FAILED) + L"\n\n" + AnsiToWide(target.c_str());
        return false;
    }
    WaitForBackgroundSave();
    StopFollowingFolder();
    std::wstring moved, mergedList, stayed;
    for (Page* page = pageList.GetAt(0); page; page = AsPage(page->Next())) {
        const PageFileMove file = MovePageFile(*page, from, target);
        const bool historyMoved = MoveHistoryToFolder(from, target, page->GetName());
        if (file == PageFileMove::Stayed || !historyMoved)
            AddLine(stayed, page->GetName());
        else if (file != PageFileMove::None)
            AddLine(file == PageFileMove::Merged ? mergedList : moved, page->GetName());
    }
    pageList.SetFolder(target.c_str());
    sync.listChosen = true;
    history.Forget();
    StartFollowingFolder();
    // The shown page from its new place, where it was; its text was saved
    // before the move.
    if (Page* page = pageList.GetCurrent())
        page->CaptureView(editControl, displayScale.Dpi());
    textModified = 0;
    SelectPage(pageList.currentIndex);

    report = InterfaceText(IDS_PAGES_FOLDER_MOVED) + L"\n" + AnsiToWide(target.c_str());
    if (!moved.empty())
        report += L"\n\n" + InterfaceText(IDS_PAGES_FOLDER_MOVED_LIST) + moved;
    if (!mergedList.empty())
        report += L"\n\n" + InterfaceText(IDS_PAGES_FOLDER_MERGED) + mergedList;
    if (!stayed.empty())
        report += L"\n\n" + InterfaceText(IDS_PAGES_FOLDER_NOT_MOVED) + L"\n" + AnsiToWide(from.c_str()) + stayed;
    return stayed.empty();
}
