// The page list that travels with the pages folder, kept in step with this
// copy's list (the registry's): at start and when the folder changes, the
// pages other copies added appear here, their renames and deletes happen
// here (a page with unsaved text is kept, and the user told); each change
// made here is written into the file at once.
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/Messages.h"
#include "notebook/ConflictCopies.h"
#include "notebook/LineMerge.h"
#include "notebook/PageListFile.h"
#include "notebook/PlainFolder.h"
#include "notebook/WrittenFiles.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include "store/ThisCopy.h"
#include "res/resource.h"
#include <commctrl.h>
#include <algorithm>

namespace {
// The newest record of other copies that this copy has taken in, kept per
// copy, so that a record is taken in once.
constexpr char SeenValue[] = "pageListSeen";

ULONGLONG ReadSeen()
{
    HKEY key;
    ULONGLONG seen = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, MainKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return seen;
    DWORD type = 0, size = sizeof(seen);
    if (RegQueryValueExA(key, SeenValue, nullptr, &type, reinterpret_cast<BYTE*>(&seen), &size) != ERROR_SUCCESS ||
        type != REG_BINARY || size != sizeof(seen))
        seen = 0;
    RegCloseKey(key);
    return seen;
}

void WriteSeen(ULONGLONG seen)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, MainKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, SeenValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&seen), sizeof(seen));
    RegCloseKey(key);
}

bool IsPlainFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

int IndexOf(const PageList& pages, const std::string& name)
{
    for (int i = 0; i < pages.GetCount(); ++i)
        if (lstrcmpiA(pages.GetAt(i)->GetName(), name.c_str()) == 0)
            return i;
    return -1;
}

// A rename or delete made here, as the list records it for the other machines.
PageListRecord RecordMadeHere(PageListRecord::Kind kind, const char* name)
{
    PageListRecord record;
    record.kind = kind;
    record.time = UtcNow();
    record.writer = ThisCopyName();
    record.name = name;
    return record;
}
}

std::string AppState::PageListPath() const
{
    return std::string(pageList.PagesFolder()) + "\\" + PageListFileName;
}

bool AppState::PageListTravels() const
{
    return sync.listChosen || GetFileAttributesA(PageListPath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file's pages in its order, then this copy's pages it lacks: so two
// copies write the same list and no order goes back and forth.
PageListFile AppState::ListToWrite(const PageListFile& file) const
{
    PageListFile out;
    out.records = file.records;
    const ULONGLONG now = UtcNow();
    for (const ListedPage& listed : file.pages) {
        const bool here = pageList.FindByNameIgnoringCase(listed.name.c_str()) != nullptr;
        if (file.Live(listed))
            out.pages.push_back(listed);
        else if (here)
            out.pages.push_back({listed.name, now});   // kept here: listed again
    }
    for (int i = 0; i < pageList.GetCount(); ++i) {
        const char* name = pageList.GetAt(i)->GetName();
        if (!out.Find(name))
            out.pages.push_back({name, now});
    }
    return out;
}

void AppState::WritePageList(const PageListRecord* record)
{
    if (!PageListTravels())
        return;
    PageListFile file;
    file.Read(PageListPath());
    if (record)
        file.records.push_back(*record);
    if (!ListToWrite(file).Write(PageListPath()))
        return;
    NoteWrittenFile(pageList.PagesFolder(), PageListPath());
    if (record && record->time > ReadSeen())
        WriteSeen(record->time);
}

void AppState::NotePageRenamed(const char* oldName, const char* newName)
{
    if (sync.applyingList)
        return;
    PageListRecord record = RecordMadeHere(PageListRecord::Kind::Renamed, oldName);
    record.newName = newName;
    WritePageList(&record);
}

void AppState::NotePageDeleted(const char* name)
{
    if (sync.applyingList)
        return;
    PageListRecord record = RecordMadeHere(PageListRecord::Kind::Deleted, name);
    WritePageList(&record);
}

void AppState::SyncPageList()
{
    if (sessionEnded || !mainWindow || !IsWindowEnabled(mainWindow))
        return;
    const PlainFolder folder(pageList.PagesFolder());
    if (!folder.IsPlain() || !PageListTravels())
        return;
    const std::string path = PageListPath();
    PageListFile file;
    const bool had = file.Read(path);
    const std::string before = had ? file.Text() : std::string();
    // An engine's conflict copies of the list: their union is the list.
    std::vector<std::string> copies;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder.Path() + "\\*" + PageListFileExtension).c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            PageListFile copy;
            const std::string copyPath = folder.Path() + "\\" + data.cFileName;
            if (folder.Holds(data) && IsConflictCopyOf(data.cFileName, PageListFileStem, "", PageListFileExtension) &&
                copy.Read(copyPath)) {
                file.Union(copy);
                copies.push_back(copyPath);
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    // Other copies' renames and deletes that this copy has not taken in, oldest first.
    const std::string me = ThisCopyName();
    ULONGLONG seen = ReadSeen(), newest = seen;
    std::vector<PageListRecord> fresh;
    for (const PageListRecord& record : file.records)
        if (record.time > seen && record.writer != me)
            fresh.push_back(record);
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const PageListRecord& a, const PageListRecord& b) { return a.time < b.time; });
    bool changed = false;
    for (const PageListRecord& record : fresh) {
        changed = ApplyListRecord(record) || changed;
        newest = std::max(newest, record.time);
    }
    // Pages other copies added. A .txt file that no list names stays no page.
    for (const ListedPage& listed : file.pages) {
        if (!file.Live(listed) || pageList.FindByNameIgnoringCase(listed.name.c_str()))
            continue;
        std::vector<char> name(listed.name.begin(), listed.name.end());
        name.push_back('\0');
        if (CheckPageName(name.data(), pageList, nullptr) != PageNameCheck::Usable || listed.name != name.data())
            continue;
        Page page;
        page.SetName(listed.name.c_str());
        AddPageAtEnd(page);
        changed = true;
    }
    const PageListFile out = ListToWrite(file);
    if ((!had || out.Text() != before || !copies.empty()) && out.Write(path))
        for (const std::string& copy : copies)
            DeleteFileA(copy.c_str());
    if (newest != seen)
        WriteSeen(newest);
    if (changed) {
        EnableDeleteCommand(pageList.GetCount() > 1);
        SaveSettings();
    }
}

bool AppState::ApplyListRecord(const PageListRecord& record)
{
    const int index = IndexOf(pageList, record.name);
    if (index < 0)
        return false;
    if (record.kind == PageListRecord::Kind::Renamed)
        return IndexOf(pageList, record.newName) < 0 && RenameListedPage(index, record.newName);
    // A text typed here and not yet written is not lost with the tab; the
    // last page always stays.
    if (pageList.GetCount() < 2)
        return false;
    if (index == pageList.currentIndex && textModified) {
        AddSyncNotice(IDS_SYNC_DELETE_KEPT, record.name.c_str());
        return false;
    }
    if (index == pageList.currentIndex) {
        // Not a delete of this copy's: nothing more goes into the list for it.
        sync.applyingList = true;
        const bool deleted = DeletePage(index);
        sync.applyingList = false;
        return deleted;
    }
    SendMessageA(tabControl, TCM_DELETEITEM, index, 0);
    undo.Forget(pageList.GetAt(index));
    pageList.RemoveAt(index);
    if (index < pageList.currentIndex)
        --pageList.currentIndex;
    SendMessageA(tabControl, TCM_SETCURSEL, pageList.currentIndex, 0);
    return true;
}

bool AppState::RenameListedPage(int index, const std::string& newName)
{
    Page* page = pageList.GetAt(index);
    const bool current = index == pageList.currentIndex;
    if (!page || (current && !SaveTextIfModified()))
        return false;
    std::string oldPath, newPath;
    BuildPageTextPath(oldPath, *page);
    BuildPageTextPath(newPath, newName.c_str());
    if (oldPath.empty() || newPath.empty())
        return false;
    // The old file goes to the new name; text typed here into the old name
    // meanwhile is merged into the file the other copy renamed.
    if (IsPlainFile(oldPath)) {
        if (GetFileAttributesA(newPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (!MoveFileExA(oldPath.c_str(), newPath.c_str(), MOVEFILE_WRITE_THROUGH))
                return false;
        } else {
            PageRead here, there;
            ReadPageFile(oldPath, here);
            ReadPageFile(newPath, there);
            if (here.error || here.reason || there.error || there.reason)
                return false;
            if (here.text != there.text) {
                const std::string newFile = newPath.substr(newPath.find_last_of('\\') + 1);
                const std::string oldFile = oldPath.substr(oldPath.find_last_of('\\') + 1);
                MergeResult both = MergeWithoutBase(there.text, here.text, newFile, oldFile);
                if (!SaveOverFile(newName.c_str(), newPath, both.text, there.stamp).written ||
                    !KeepEarlierText(newName.c_str(), here.text))
                    return false;
                if (both.conflicts > 0)
                    AddSyncNotice(IDS_SYNC_BOTH_CHANGED, newName.c_str());
            }
            if (!FileMatchesStamp(oldPath, here.stamp) || !DeleteFileA(oldPath.c_str()))
                return false;
        }
    }
    history.Forget();
    MoveHistory(pageList.PagesFolder(), page->GetName(), newName.c_str());
    if (current)
        page->CaptureView(editControl, displayScale.Dpi());
    page->SetName(newName.c_str());
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = page->name;
    item.cchTextMax = lstrlenA(page->name);
    SendMessageA(tabControl, TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    InvalidateRect(tabControl, nullptr, TRUE);
    if (current) {
        textModified = 0;
        SelectPage(index);
    }
    return true;
}
