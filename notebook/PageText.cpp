// Page text files: <folder>\<name>.txt holding the edit control's bytes as they are.
#include "notebook/PageText.h"
#include "notebook/WrittenFiles.h"
#include "notebook/FileHandle.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include "store/PageNames.h"
#include "store/SystemLibrary.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {
// Keeps the error of the failing call across the clean-up that follows it.
bool FailWith(DWORD error)
{
    SetLastError(error);
    return false;
}

// Windows refuses to replace a read-only file or a folder; Wine's rename
// would replace the file, so both are refused here before anything is written.
bool IsReplaceable(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return FailWith(ERROR_ACCESS_DENIED);
    return true;
}

// Moves the written text over the page file. Windows refuses while another
// program holds the page file open without delete sharing, which Wine's rename
// does not check, so a probe asks first; Wine refuses while any program holds
// it open at all.
bool MoveOver(const std::string& temporary, const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        FileHandle probe(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe.IsValid())
            return false;
    }
    return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A program that reads the page file just then (an indexer, a virus scanner,
// a backup) lets go of it within moments, so a move refused for sharing is
// tried again for a short while before the save counts as failed.
constexpr int ReplaceAttempts = 10;
constexpr DWORD ReplaceRetryMs = 50;

bool ReplaceWithRetries(const std::string& temporary, const std::string& path)
{
    for (int attempt = 1;; ++attempt) {
        if (MoveOver(temporary, path))
            return true;
        DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt == ReplaceAttempts)
            return FailWith(error);
        Sleep(ReplaceRetryMs);
    }
}

bool WriteBytes(const char* path, const char* data, DWORD length)
{
    FileHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    DWORD done = 0;
    if (length > 0 && !(WriteFile(file.Get(), data, length, &done, nullptr) && done == length))
        return FailWith(GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT);
    return FlushFileBuffers(file.Get()) != 0;
}

// Copies the page file, another program's version of it, beside itself.
bool KeepBeside(TextSave& save)
{
    std::string kept = ChangedElsewhereName(save.path);
    if (!CopyFileA(save.path.c_str(), kept.c_str(), TRUE))
        return false;
    save.kept = kept;
    return true;
}

// Copies a page file that another program changed beside itself before the
// user's text replaces it. A file that is gone needs nothing kept. The page
// file as it stands after that is what the later looks compare with.
bool KeepChangedVersion(TextSave& save, FileStamp& before)
{
    if (save.checkStamp && GetFileAttributesA(save.path.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !FileMatchesStamp(save.path, save.expected) && !KeepBeside(save))
        return false;
    before = StampOf(save.path);
    return true;
}

// Another program may write the page file while the text goes to the
// temporary file: its version is kept beside the page file before the move,
// so that only the move itself is left as a moment it could be lost in.
// Before then takes the page file as it stands after the look.
bool KeepLateChange(TextSave& save, FileStamp& before)
{
    FileStamp now = StampOf(save.path);
    if (!now.exists || SameStamp(now, before))
        return true;
    before = now;
    return KeepBeside(save);
}

// The text that the save replaces goes to the page's earlier texts when it is
// due, only once the new text is whole and flushed in the temporary file: a
// second name of the page file waits under a temporary name of the history
// until the move has made it a file of its own (FinishVersion), so no kill
// leaves a version that shares the page file's bytes. Whatever happens
// there, the save goes on. A
// second name leaves the file's size and time alone; a change of another
// program meanwhile, as a slow copy leaves room for, is kept beside as well.
bool KeepReplacedText(TextSave& save, const FileStamp& before)
{
    KeepVersionBeforeSave(save.version, save.path, save.text.size());
    FileStamp written = before;
    written.changed = 0;
    return KeepLateChange(save, written);
}

// GetFileInformationByHandleEx's basic information (class FileBasicInfo, 0),
// which the headers for the systems the program starts on do not declare.
struct FileBasicInformation {
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    DWORD fileAttributes;
};
constexpr int FileBasicInformationClass = 0;

// The change time of an open file (Vista and later, looked up at the first
// use); 0 where the system does not give it.
ULONGLONG ChangeTimeOf(HANDLE file)
{
    using InformationProc = BOOL(WINAPI*)(HANDLE, int, void*, DWORD);
    static const InformationProc information =
        FindProc<InformationProc>(LoadSystemLibrary("kernel32.dll"), "GetFileInformationByHandleEx");
    FileBasicInformation basic = {};
    if (!information || !information(file, FileBasicInformationClass, &basic, sizeof(basic)))
        return 0;
    return static_cast<ULONGLONG>(basic.changeTime.QuadPart);
}

// The same for a path. Opened for its attributes only, sharing everything, so
// no other program's open is refused meanwhile; the open costs about 0.3 ms
// under Wine, 40 times the look at size and time alone.
ULONGLONG ChangeTimeOf(const std::string& path)
{
    FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.IsValid() ? ChangeTimeOf(file.Get()) : 0;
}

// Size and last-write time only, without the change time.
FileStamp WriteStampOf(const std::string& path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return stamp;
    stamp.exists = true;
    stamp.lastWrite = data.ftLastWriteTime;
    stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}
}

// Only a file or folder that is not there makes an empty page: any other
// failure leaves a file the window does not hold, which must not be replaced.
// A path the file system cannot name (a program folder whose letters the code
// page lost, which start-up warns of) holds no file either: the page starts
// empty, and a save there fails and says so.
void ReadPageFile(const std::string& path, PageRead& read)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME) {
            read.error = error;
            // Not read again at every show while it stays as it is.
            read.stamp = StampOf(path);
        }
        return;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file.Get(), &info)) {
        read.error = GetLastError();
        return;
    }
    read.stamp.exists = true;
    read.stamp.lastWrite = info.ftLastWriteTime;
    read.stamp.size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    read.stamp.changed = ChangeTimeOf(file.Get());
    read.stamp.hashed = true;
    read.stamp.hash = HashOfBytes(nullptr, 0);
    // The edit control takes at most a 32-bit length, and a zero byte ends
    // the text it is given.
    if (info.nFileSizeHigh != 0 || info.nFileSizeLow == 0xFFFFFFFF) {
        read.reason = IDS_READ_TOO_LARGE;
        return;
    }
    DWORD size = info.nFileSizeLow;
    // A string of this 32-bit program holds at most about 1 GB.
    try {
        read.text.resize(size);
    } catch (const std::length_error&) {
        read.reason = IDS_READ_TOO_LARGE;
        return;
    } catch (const std::bad_alloc&) {
        read.error = ERROR_NOT_ENOUGH_MEMORY;
        return;
    }
    DWORD done = 0;
    if (size > 0 && !(ReadFile(file.Get(), &read.text[0], size, &done, nullptr) && done == size)) {
        read.error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_READ_FAULT;
        read.text.clear();
        return;
    }
    read.stamp.hash = HashOfBytes(read.text.data(), read.text.size());
    size_t zero = read.text.find('\0');
    if (zero != std::string::npos) {
        read.text.resize(zero);
        read.reason = IDS_READ_ZERO_BYTE;
    } else if (!SurvivesCodePage(read.text)) {
        read.reason = IDS_READ_NOT_IN_CODE_PAGE;
    }
}

FileStamp StampOf(const std::string& path)
{
    FileStamp stamp = WriteStampOf(path);
    if (stamp.exists)
        stamp.changed = ChangeTimeOf(path);
    return stamp;
}

bool SameStamp(const FileStamp& a, const FileStamp& b)
{
    if (a.exists != b.exists)
        return false;
    if (!a.exists)
        return true;
    if (a.size != b.size || CompareFileTime(&a.lastWrite, &b.lastWrite) != 0)
        return false;
    // Size and time alike: only the change time, where both have one, can tell.
    return a.changed == 0 || b.changed == 0 || a.changed == b.changed;
}

ULONGLONG HashOfBytes(const char* data, size_t size, ULONGLONG hash)
{
    // FNV's step over eight bytes at a time (3 ms for 8 MB here, a sixth of
    // byte by byte); pieces hashed one after another give the hash of the
    // whole when every piece but the last is a multiple of eight bytes long.
    constexpr ULONGLONG Prime = 1099511628211ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        ULONGLONG word;
        memcpy(&word, data + i, sizeof(word));
        hash = (hash ^ word) * Prime;
        hash ^= hash >> 32;
    }
    for (; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * Prime;
    return hash;
}

bool FileMatchesStamp(const std::string& path, FileStamp& expected)
{
    // Size and time first: most changes show there, and need no open.
    FileStamp now = WriteStampOf(path);
    if (!SameStamp(now, expected))
        return false;
    if (!now.exists || expected.changed == 0)
        return true;
    now.changed = ChangeTimeOf(path);
    if (SameStamp(now, expected))
        return true;
    if (!expected.hashed)
        return false;
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid())
        return false;
    // Pieces of a multiple of eight bytes, as HashOfBytes needs; a file read
    // gives whole pieces until its end.
    char buffer[64 * 1024];
    ULONGLONG hash = HashOfBytes(nullptr, 0);
    ULONGLONG total = 0;
    DWORD done = 0;
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &done, nullptr) && done > 0) {
        hash = HashOfBytes(buffer, done, hash);
        total += done;
    }
    if (total != expected.size || hash != expected.hash)
        return false;
    expected.changed = now.changed;
    return true;
}

std::string KeptFileName(const std::string& path, const char* label, const SYSTEMTIME& time, int number)
{
    std::string base = path;
    if (base.size() >= 4 && lstrcmpiA(base.c_str() + base.size() - 4, ".txt") == 0)
        base.resize(base.size() - 4);
    char when[40];
    snprintf(when, ARRAYSIZE(when), "%04u-%02u-%02u %02u-%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
             time.wMinute);
    std::string name = base + " (" + label + " " + when;
    if (number > 1)
        name += " " + std::to_string(number);
    return name + ").txt";
}

std::string ChangedElsewhereName(const std::string& path)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::string name = KeptFileName(path, "changed elsewhere", now, 1);
    for (int n = 2; GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; ++n)
        name = KeptFileName(path, "changed elsewhere", now, n);
    return name;
}

void RunTextSave(TextSave& save)
{
    // A page name that gives no path of its own has no file to write.
    if (save.path.empty()) {
        save.error = ERROR_INVALID_NAME;
        return;
    }
    std::string temporary = save.path + ".tmp";
    FileStamp before;
    save.written = IsReplaceable(save.path) && KeepChangedVersion(save, before) &&
                   WriteBytes(temporary.c_str(), save.text.data(), static_cast<DWORD>(save.text.size())) &&
                   KeepLateChange(save, before) && KeepReplacedText(save, before) &&
                   ReplaceWithRetries(temporary, save.path);
    if (save.written)
        FinishVersion(save.version);
    else
        DropPendingVersion(save.version);
    if (save.written) {
        NoteSavedPage(save.path, save.kept, save.version.kept.empty() ? std::string() : save.version.folder);
        save.stamp = StampOf(save.path);
        save.stamp.hashed = true;
        save.stamp.hash = HashOfBytes(save.text.data(), save.text.size());
        return;
    }
    save.error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    DeleteFileA(temporary.c_str());
    // The page file still holds that text; a version that may be a second
    // name of it must not change with it.
    if (!save.version.kept.empty()) {
        DeleteFileA(save.version.kept.c_str());
        save.version.kept.clear();
        save.version.newestKnown = false;
    }
}

bool CopyEditText(HWND edit, std::string& text)
{
    int length = GetWindowTextLengthA(edit);
    text.clear();
    if (length <= 0)
        return true;
    try {
        text.resize(length + 1);
    } catch (const std::bad_alloc&) {
        return FailWith(ERROR_NOT_ENOUGH_MEMORY);
    }
    // The count copied, which can be below the length asked for when the
    // text holds double-byte characters; none copied is a failure.
    length = GetWindowTextA(edit, &text[0], length + 1);
    if (length <= 0)
        return FailWith(ERROR_READ_FAULT);
    text.resize(length);
    return true;
}

void AppState::BuildPageTextPath(std::string& buffer, const Page& page) const
{
    BuildPageTextPath(buffer, page.GetName());
}

void AppState::BuildPageTextPath(std::string& buffer, const char* name) const
{
    // Empty for a name whose file would be another's: nothing opens it.
    PathForName(pageList.PagesFolder(), name, ".txt", buffer);
}

void AppState::SeparateVersionsFromPageFiles()
{
    std::string path;
    for (Page* page = pageList.GetAt(0); page; page = AsPage(page->Next())) {
        BuildPageTextPath(path, *page);
        // Whether or not versions are kept now.
        SeparateFromPageFile(PageHistoryFolder(pageList.PagesFolder(), page->GetName()), path);
    }
}

bool AppState::SavePageText(const Page& page)
{
    // Written beside the page file and moved over it, so the page file always
    // holds either its old text or the whole new one. The temporary name does
    // not end in ".txt" and so can never be taken for a page's file.
    WaitForBackgroundSave();
    TextSave save;
    BuildPageTextPath(save.path, page);
    const bool current = &page == pageList.GetCurrent();
    const bool shown = current && save.path == shownFile.path;
    // A page that does not show its whole file never replaces it.
    if (current && shownFile.readOnly)
        return true;
    // A new text of the file elsewhere is merged into the page before it is written.
    if (shown)
        MergeOutsideChange(*pageList.GetCurrent());
    if (!CopyEditText(editControl, save.text))
        return false;
    save.checkStamp = shown;
    save.expected = shownFile.stamp;
    history.Prepare(save.version, pageList.GetFolder(), page.GetName());
    RunTextSave(save);
    history.Note(save.version, pageList.GetFolder());
    if (!save.written)
        return FailWith(save.error);
    if (current) {
        shownFile.path = save.path;
        shownFile.stamp = save.stamp;
        undo.MarkSaved(&page);
        NoteBaseText(save.text);
        journal.Saved(save.text, journal.Mark());
    }
    if (!save.kept.empty())
        NoteKeptVersion(save.kept);
    autoSave.failureUntold = false;
    return true;
}

bool AppState::SaveTextUnderName(const char* name)
{
    Page target;
    target.SetName(name);
    if (!SavePageText(target))
        return false;
    // The shown text is now that file's: its stamp is what later checks for
    // other programs' changes compare with.
    BuildPageTextPath(shownFile.path, target);
    shownFile.stamp = StampOf(shownFile.path);
    std::string text;
    if (CopyEditText(editControl, text))
        NoteBaseText(text);
    else
        sync.baseKnown = false;
    journal.Start(JournalPath(pageList.PagesFolder(), name), text);
    return true;
}

bool AppState::SaveTextIfModified()
{
    Page* page = pageList.GetCurrent();
    if (!textModified || !page)
        return true;
    if (!SavePageText(*page))
        return false;
    // The file now holds the text: a hide or switch has nothing more to write.
    textModified = 0;
    return true;
}

bool AppState::WriteEditText(const char* path)
{
    // A temporary file of a unique name beside the target, so no file of the
    // user's is emptied before the whole text is on disk.
    // The ANSI file interfaces take no longer path; some would take it here.
    if (lstrlenA(path) >= MAX_PATH)
        return FailWith(ERROR_FILENAME_EXCED_RANGE);
    WaitForBackgroundSave();
    TextSave save;
    save.path = path;
    if (!CopyEditText(editControl, save.text))
        return false;
    std::string folder = save.path.substr(0, save.path.find_last_of("\\/") + 1);
    char temporary[MAX_PATH + 16];
    if (folder.size() + 14 > MAX_PATH || !GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "qpd", 0, temporary))
        return false;
    bool written = IsReplaceable(save.path) &&
                   WriteBytes(temporary, save.text.data(), static_cast<DWORD>(save.text.size())) &&
                   ReplaceWithRetries(temporary, save.path);
    if (written)
        return true;
    DWORD error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    DeleteFileA(temporary);
    return FailWith(error);
}

void AppState::LoadPageText(const Page& page)
{
    WaitForBackgroundSave();
    // Showing a page is no edit of it.
    UndoHistory::Quiet quiet(undo);
    PageRead read;
    BuildPageTextPath(shownFile.path, page);
    // A name that the system takes for a device holds no page and is never
    // opened: the page starts empty, and a save to it fails and says so.
    if (!IsReservedDeviceName(page.GetName()))
        ReadPageFile(shownFile.path, read);
    shownFile.stamp = read.stamp;
    // The history's procedure goes under the long-line view's: a paste that
    // moves the page to the other control is then recorded there, after the move.
    undo.Attach(editControl);
    longLines.Choose(editControl, read.text);
    // An edit control that cannot take the whole text holds only part of it.
    if (!SetWindowTextA(editControl, read.text.c_str()) && !read.text.empty()) {
        SetWindowTextA(editControl, "");
        read.error = ERROR_NOT_ENOUGH_MEMORY;
    }
    shownFile.readOnly = read.error != 0 || read.reason != 0;
    SendMessageA(editControl, EM_SETREADONLY, shownFile.readOnly, 0);
    NoteBaseText(read.text);
    // Changes from here on start from the file's text.
    const char* folder = pageList.PagesFolder();
    journal.Start(shownFile.readOnly ? std::string() : JournalPath(folder, page.GetName()), read.text);
    // One warning for a file, however often it is shown again, until it
    // has been read whole.
    auto warned = std::find(shownFile.readOnlyWarned.begin(), shownFile.readOnlyWarned.end(), shownFile.path);
    if (!shownFile.readOnly) {
        if (warned != shownFile.readOnlyWarned.end())
            shownFile.readOnlyWarned.erase(warned);
        return;
    }
    if (warned != shownFile.readOnlyWarned.end())
        return;
    shownFile.readOnlyWarned.push_back(shownFile.path);
    std::wstring reason = read.reason ? InterfaceText(read.reason) : SystemReason(read.error);
    AddNotice(InterfaceText(IDS_READ_ONLY_PAGE) + L"\n\n" + AnsiToWide(shownFile.path.c_str()) + L"\n\n" + reason);
}
