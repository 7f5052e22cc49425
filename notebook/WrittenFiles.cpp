// The record of what this copy wrote: a line per name, read once per folder
// and kept in memory, written whole beside itself and moved over the old one.
#include "notebook/WrittenFiles.h"
#include "notebook/FileHandle.h"
#include "notebook/PlainFolder.h"
#include "store/PageNames.h"
#include "store/ThisCopy.h"
#include <windows.h>
#include <map>

namespace {
// The first line of a record; after it comes one name a line, each ended by CR LF. ReadRecordFile
// compares this line exactly, so with another text here the records already on disk would count as
// found but list nothing.
constexpr char RecordHead[] = "quirpad written files";
constexpr char NamePrefix[] = "quirpad written by ";
constexpr char NameSuffix[] = ".lst";

// The saves of the window and of the background writer both note files.
class Guard {
public:
    Guard() { EnterCriticalSection(&Lock()); }
    ~Guard() { LeaveCriticalSection(&Lock()); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    // A critical section can be entered again by the thread that holds it, so a guarded function
    // may call another guarded one.
    static CRITICAL_SECTION& Lock()
    {
        static CRITICAL_SECTION lock;
        // The comma expression makes the initialisation run once, at the first Guard; the language
        // makes other threads wait until a static local is ready.
        static bool made = (InitializeCriticalSection(&lock), true);
        (void)made;
        return lock;
    }
};

// Gives the key for Known(), so that "C:\Pages" and "c:\pages" share one list. The names inside a
// record keep their case and are compared by SameNameIgnoringCase.
std::string Folded(const std::string& name)
{
    std::string folded = name;
    if (!folded.empty())
        CharUpperBuffA(&folded[0], static_cast<DWORD>(folded.size()));
    return folded;
}

std::string RecordPath(const std::string& folder) { return folder + "\\" + WrittenFilesName(); }

// False means only that the file could not be opened. An empty file, or one with another first
// line, gives true and no names.
bool ReadRecordFile(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, ARRAYSIZE(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    size_t at = 0;
    bool head = true;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A last line without a line end still counts: end becomes the size, and at then passes it
        // and ends the loop.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        at = end + 1;
        // A record of some other make lists nothing that could be trusted.
        if (head && line != RecordHead)
            return true;
        if (!head && !line.empty())
            names.push_back(line);
        head = false;
    }
    return true;
}

bool ReadRecord(const std::string& folder, std::vector<std::string>& names)
{
    return ReadRecordFile(RecordPath(folder), names);
}

// The list goes to a temporary file first and is flushed before the move, so a write that fails
// part way leaves the old record as it was.
bool WriteRecord(const std::string& folder, const std::vector<std::string>& names)
{
    std::string bytes = std::string(RecordHead) + "\r\n";
    for (const std::string& name : names)
        bytes += name + "\r\n";
    const std::string path = RecordPath(folder), temporary = path + ".tmp";
    {
        // Opened without sharing, so the handle must be gone before the move below; the inner
        // block sees to that.
        FileHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file.IsValid() || !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                          nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file.Get())) {
            DeleteFileA(temporary.c_str());
            return false;
        }
    }
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

// The records this run has read, by folder (case folded).
std::map<std::string, std::vector<std::string>>& Known()
{
    // Reached only under a Guard, in NoteWrittenFile and ForgetWrittenFiles.
    static std::map<std::string, std::vector<std::string>> known;
    return known;
}

bool Lists(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& listed : names)
        if (SameNameIgnoringCase(listed.c_str(), name.c_str()))
            return true;
    return false;
}

// "C:\Pages\a.txt" gives "C:\Pages". A path without a backslash gives an empty folder, which
// NoteWrittenFile refuses.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}

std::string WrittenFilesName() { return NamePrefix + ThisCopyName() + NameSuffix; }

bool IsWrittenFilesName(const char* name)
{
    const size_t length = lstrlenA(name), prefix = ARRAYSIZE(NamePrefix) - 1, suffix = ARRAYSIZE(NameSuffix) - 1;
    // The length test comes first because the two comparisons reach into the name by the prefix's
    // 19 and the suffix's 4 characters. A name of exactly 23 has no copy name between them and is
    // refused.
    return length > prefix + suffix && SameNameIgnoringCase(std::string(name, prefix).c_str(), NamePrefix) &&
           SameNameIgnoringCase(name + length - suffix, NameSuffix);
}

bool NoteWrittenFile(const std::string& pagesFolder, const std::string& path)
{
    // The backslash must stand right after the folder: with "C:\P", the path "C:\P\a.txt" gives
    // "a.txt", while "C:\Pages\a.txt" has an "a" at index 4 and is refused.
    if (pagesFolder.empty() || path.size() <= pagesFolder.size() + 1 ||
        !SameNameIgnoringCase(path.substr(0, pagesFolder.size()).c_str(), pagesFolder.c_str()) ||
        path[pagesFolder.size()] != '\\')
        return false;
    const std::string name = path.substr(pagesFolder.size() + 1);
    Guard guard;
    auto known = Known().find(Folded(pagesFolder));
    if (known == Known().end()) {
        std::vector<std::string> names;
        // A folder without a record starts with an empty list.
        ReadRecord(pagesFolder, names);
        known = Known().emplace(Folded(pagesFolder), names).first;
    }
    if (Lists(known->second, name))
        return true;
    // Added before the write because WriteRecord takes the whole list. It must go again after a
    // failed write, or the next call would find it listed and return true with nothing on disk.
    known->second.push_back(name);
    if (WriteRecord(pagesFolder, known->second))
        return true;
    // Tried again at the next save.
    known->second.pop_back();
    return false;
}

// The results are dropped: a record that cannot be written does not make the save fail.
void NoteSavedPage(const std::string& pagePath, const std::string& keptBeside, const std::string& versionFolder)
{
    const std::string folder = FolderOf(pagePath);
    NoteWrittenFile(folder, pagePath);
    if (!keptBeside.empty())
        NoteWrittenFile(folder, keptBeside);
    if (!versionFolder.empty())
        NoteWrittenFile(folder, versionFolder);
}

std::vector<std::string> WrittenByOthersIn(const PlainFolder& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.Path() + "\\*.lst").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    const std::string own = WrittenFilesName();
    do {
        std::vector<std::string> listed;
        // The search pattern takes any .lst file, so the name is tested here, and a record is
        // opened only after folder.Holds accepts it. Records that cannot be opened are skipped,
        // and a name listed by two copies appears twice.
        if (IsWrittenFilesName(found.cFileName) && !SameNameIgnoringCase(found.cFileName, own.c_str()) &&
            folder.Holds(found) && ReadRecordFile(folder.Path() + "\\" + found.cFileName, listed))
            names.insert(names.end(), listed.begin(), listed.end());
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Reads the disk and not the list in memory, so it gives what was really written.
std::vector<std::string> WrittenFilesIn(const std::string& folder, bool* recorded)
{
    std::vector<std::string> names;
    bool found = ReadRecord(folder, names);
    if (recorded)
        *recorded = found;
    return names;
}

bool ForgetWrittenFiles(const std::string& folder)
{
    Guard guard;
    // Without this the next NoteWrittenFile would write the forgotten names back from memory.
    Known().erase(Folded(folder));
    // A record that was not there counts as gone.
    return DeleteFileA(RecordPath(folder).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
