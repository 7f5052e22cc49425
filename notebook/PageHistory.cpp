// Earlier texts of the pages: keeping, listing, pruning and moving versions.
#include "notebook/PageHistory.h"
#include "notebook/ConflictCopies.h"
#include "notebook/FileHandle.h"
#include "notebook/PlainFolder.h"
#include "notebook/WrittenFiles.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include "store/ThisCopy.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {
class FindHandle {
public:
    FindHandle(const std::string& pattern, WIN32_FIND_DATAA& data)
        : handle(FindFirstFileA(pattern.c_str(), &data)) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() { if (IsValid()) FindClose(handle); }
    bool IsValid() const { return handle != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAA& data) { return FindNextFileA(handle, &data) != 0; }
private:
    HANDLE handle;
};

ULONGLONG SizeOf(const WIN32_FIND_DATAA& data)
{
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || IsFolder(path);
}

// The history folder and the page's folder in it.
bool MakePageFolder(const std::string& folder)
{
    std::string root = folder.substr(0, folder.find_last_of('\\'));
    return MakeFolder(root) && MakeFolder(folder);
}

bool ReadWhole(const std::string& path, std::string& bytes)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    DWORD high = 0;
    DWORD size = GetFileSize(file.Get(), &high);
    if (high != 0 || size == INVALID_FILE_SIZE)
        return false;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    DWORD done = 0;
    return size == 0 || (ReadFile(file.Get(), &bytes[0], size, &done, nullptr) && done == size);
}

// The two files hold the same bytes; read in pieces, so equal sizes of a
// long page cost no more than two buffers.
bool SameFileBytes(const std::string& a, const std::string& b)
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    FileHandle first(CreateFileA(a.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
    FileHandle second(CreateFileA(b.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!first.IsValid() || !second.IsValid())
        return false;
    std::vector<char> leftBuffer(64 * 1024);
    std::vector<char> rightBuffer(64 * 1024);
    char* left = leftBuffer.data();
    char* right = rightBuffer.data();
    for (;;) {
        DWORD gotLeft = 0;
        DWORD gotRight = 0;
        if (!ReadFile(first.Get(), left, static_cast<DWORD>(leftBuffer.size()), &gotLeft, nullptr) ||
            !ReadFile(second.Get(), right, static_cast<DWORD>(rightBuffer.size()), &gotRight, nullptr) ||
            gotLeft != gotRight)
            return false;
        if (gotLeft == 0)
            return true;
        if (memcmp(left, right, gotLeft) != 0)
            return false;
        // Both ended short of the buffer: no read is needed to see the end.
        if (gotLeft < leftBuffer.size())
            return true;
    }
}

bool SameAsFile(const std::string& text, const std::string& path)
{
    std::string bytes;
    return ReadWhole(path, bytes) && bytes == text;
}

// The page's newest kept version; false when it has none. The one last seen
// serves while it is still there as it was.
bool NewestVersion(VersionKeep& keep, HistoryEntry& newest)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (keep.newestKnown &&
        (keep.newest.path.empty() ||
         (GetFileAttributesExA(keep.newest.path.c_str(), GetFileExInfoStandard, &data) &&
          ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) == keep.newest.size))) {
        newest = keep.newest;
        return !newest.path.empty();
    }
    std::vector<HistoryEntry> versions = ListVersions(keep.folder);
    keep.newestKnown = true;
    keep.newest = versions.empty() ? HistoryEntry() : versions.front();
    newest = keep.newest;
    return !versions.empty();
}

void NoteNewest(VersionKeep& keep, ULONGLONG time, ULONGLONG size)
{
    keep.newestKnown = true;
    keep.newest = HistoryEntry();
    keep.newest.path = keep.kept;
    keep.newest.time = time;
    keep.newest.written = time;
    keep.newest.size = size;
    ULONGLONG named = 0;
    ParseVersionFileName(keep.kept.substr(keep.kept.find_last_of('\\') + 1), named, keep.newest.number);
}

// The first number to try for a version of time: past the newest's when it
// fell in the same second, so that quick saves try no taken names.
int FirstFreeNumber(const VersionKeep& keep, ULONGLONG time)
{
    return keep.newestKnown && !keep.newest.path.empty() && keep.newest.time == time ? keep.newest.number + 1 : 1;
}

bool WriteFlushed(const std::string& path, const std::string& text)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    DWORD done = 0;
    if (!text.empty() && !(WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
                           done == text.size()))
        return false;
    return FlushFileBuffers(file.Get()) != 0;
}

bool Flush(const std::string& path)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return file.IsValid() && FlushFileBuffers(file.Get());
}

bool NameTaken(DWORD error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// Moves a whole temporary file in under the first free version name of time.
bool MoveInAsVersion(const std::string& temporary, const std::string& folder, ULONGLONG time, std::string& kept,
                     int first = 1)
{
    for (int number = first; number < 1000; ++number) {
        std::string target = folder + "\\" + VersionFileName(time, number);
        if (MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            kept = target;
            return true;
        }
        if (!NameTaken(GetLastError()))
            return false;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

// A temporary name in the page's history folder: it ends in ".tmp", so a
// kill leaves nothing that is ever listed as a version.
bool TemporaryIn(const std::string& folder, std::string& temporary)
{
    char name[MAX_PATH + 16];
    if (folder.size() + 14 > MAX_PATH || !GetTempFileNameA(folder.c_str(), "ver", 0, name))
        return false;
    temporary = name;
    return true;
}

// Keeps the page file under a temporary name of the history folder, so that
// no version ever shares the page file's bytes: a second name of the same
// bytes where the file system has them (linked says so; the replace that
// follows gives the page file a new file, and only then does the old one
// take a version name), else a whole, flushed copy.
bool KeepFile(const std::string& pagePath, const std::string& folder, std::string& temporary, bool& linked)
{
    // The link takes a free name of the kind TemporaryIn gives, made here:
    // GetTempFileNameA would first fill it with a file of its own. The
    // folders are made when the first link finds none.
    bool madeFolder = false;
    DWORD seed = GetTickCount() ^ (GetCurrentThreadId() << 8);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[16];
        snprintf(name, ARRAYSIZE(name), "ver%04lX.tmp", static_cast<unsigned long>((seed + attempt * 7919u) & 0xFFFF));
        temporary = folder + "\\" + name;
        if (CreateHardLinkA(temporary.c_str(), pagePath.c_str(), nullptr)) {
            linked = true;
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND && !madeFolder) {
            madeFolder = true;
            if (!MakePageFolder(folder))
                return false;
            --attempt;
            continue;
        }
        if (!NameTaken(error))
            break;
    }
    temporary.clear();
    linked = false;
    if (!MakePageFolder(folder) || !TemporaryIn(folder, temporary))
        return false;
    if (CopyFileA(pagePath.c_str(), temporary.c_str(), FALSE) && Flush(temporary))
        return true;
    DWORD error = GetLastError();
    DeleteFileA(temporary.c_str());
    SetLastError(error);
    return false;
}

DWORD ErrorOr(DWORD fallback)
{
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

// Local time of a file's last write.
ULONGLONG LocalWriteTime(const FILETIME& written)
{
    FILETIME local;
    if (!FileTimeToLocalFileTime(&written, &local))
        local = written;
    return (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

void AddBesideFiles(const std::string& programFolder, const char* pageName, const char* label,
                    std::vector<HistoryEntry>& entries)
{
    WIN32_FIND_DATAA data;
    std::string base;
    if (!PathForName(programFolder, pageName, "", base))
        return;
    const std::string prefix = programFolder + "\\";
    FindHandle find(base + " (" + label + " *).txt", data);
    if (!find.IsValid())
        return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        HistoryEntry entry;
        entry.path = prefix + data.cFileName;
        entry.time = LocalWriteTime(data.ftLastWriteTime);
        entry.size = SizeOf(data);
        entry.beside = true;
        entries.push_back(entry);
    } while (find.Next(data));
}

// The time a version ages from: its name's, unless that lies after now (a
// clock that was ahead, the hour repeated when summer time ends, a folder
// carried across time zones), then its file's.
ULONGLONG AgeingTime(const HistoryEntry& entry, ULONGLONG now)
{
    return entry.time > now && entry.written != 0 && entry.written < entry.time ? entry.written : entry.time;
}

// The version written last, which always stays: the first by name, unless
// that one's name lies after now and another has aged less.
size_t LastWritten(const std::vector<HistoryEntry>& versions, ULONGLONG now)
{
    size_t last = 0;
    for (size_t i = 1; i < versions.size(); ++i)
        if (AgeingTime(versions[i], now) > AgeingTime(versions[last], now))
            last = i;
    return last;
}

bool NewerFirst(const HistoryEntry& a, const HistoryEntry& b)
{
    if (a.time != b.time)
        return a.time > b.time;
    return a.number > b.number;
}

int DayKey(ULONGLONG time)
{
    SYSTEMTIME parts = TimeParts(time);
    return parts.wYear * 10000 + parts.wMonth * 100 + parts.wDay;
}

int MonthKey(ULONGLONG time)
{
    return DayKey(time) / 100;
}

// Which of one page's versions the age rules and the count keep.
std::vector<bool> KeptByAge(const std::vector<HistoryEntry>& versions, ULONGLONG now)
{
    const size_t newest = LastWritten(versions, now);
    std::vector<bool> kept(versions.size(), false);
    std::set<int> days;
    std::set<int> months;
    int count = 0;
    for (size_t i = 0; i < versions.size(); ++i) {
        const ULONGLONG time = versions[i].time;
        const ULONGLONG aged = AgeingTime(versions[i], now);
        const ULONGLONG age = now > aged ? now - aged : 0;
        // The newest of a day or month is the first one seen of it, whether
        // it is kept for its age or for being that newest.
        const bool newestOfDay = days.insert(DayKey(time)).second;
        const bool newestOfMonth = months.insert(MonthKey(time)).second;
        bool keep = i == newest || age <= TimeDay || (age <= 30 * TimeDay && newestOfDay) ||
                    (age <= 365 * TimeDay && newestOfMonth);
        if (keep && count < VersionsPerPage) {
            kept[i] = true;
            ++count;
        }
    }
    return kept;
}

// Removes the temporary files of keepings that a program ended while it
// wrote them, and no other file.
void DeleteOldTemporaries(const PlainFolder& folder)
{
    WIN32_FIND_DATAA data;
    FindHandle find(folder.Path() + "\\ver*.tmp", data);
    if (!find.IsValid())
        return;
    FILETIME nowUtc;
    GetSystemTimeAsFileTime(&nowUtc);
    const ULONGLONG now = (static_cast<ULONGLONG>(nowUtc.dwHighDateTime) << 32) | nowUtc.dwLowDateTime;
    do {
        const ULONGLONG written =
            (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        // One being written just now belongs to a keeping under way.
        if (IsVersionTemporaryName(data.cFileName) && now > written && now - written > TimeMinute &&
            folder.Holds(data))
            DeleteFileA((folder.Path() + "\\" + data.cFileName).c_str());
    } while (find.Next(data));
}

// The versions of folder, newest first: with plain, only those that lie
// plainly in it (what pruning and a move may touch); else every one that is
// no folder and no reparse point (what the dialog lists).
std::vector<HistoryEntry> VersionsIn(const std::string& folder, const PlainFolder* plain)
{
    std::vector<HistoryEntry> versions;
    WIN32_FIND_DATAA data;
    FindHandle find(folder + "\\*.txt", data);
    if (!find.IsValid())
        return versions;
    do {
        HistoryEntry entry;
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !ParseVersionFileName(data.cFileName, entry.time, entry.number, &entry.machine) ||
            (plain && !plain->Holds(data)))
            continue;
        entry.path = folder + "\\" + data.cFileName;
        entry.size = SizeOf(data);
        entry.written = LocalWriteTime(data.ftLastWriteTime);
        versions.push_back(entry);
    } while (find.Next(data));
    std::sort(versions.begin(), versions.end(), NewerFirst);
    return versions;
}

std::vector<HistoryEntry> PlainVersions(const PlainFolder& folder)
{
    return folder.IsPlain() ? VersionsIn(folder.Path(), &folder) : std::vector<HistoryEntry>();
}
}

ULONGLONG TimeValue(const SYSTEMTIME& time)
{
    FILETIME value;
    if (!SystemTimeToFileTime(&time, &value))
        return 0;
    return (static_cast<ULONGLONG>(value.dwHighDateTime) << 32) | value.dwLowDateTime;
}

SYSTEMTIME TimeParts(ULONGLONG time)
{
    FILETIME value;
    value.dwLowDateTime = static_cast<DWORD>(time);
    value.dwHighDateTime = static_cast<DWORD>(time >> 32);
    SYSTEMTIME parts = {};
    FileTimeToSystemTime(&value, &parts);
    return parts;
}

ULONGLONG LocalTimeNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    now.wMilliseconds = 0;
    return TimeValue(now);
}

std::string PageHistoryFolder(const std::string& programFolder, const char* pageName)
{
    std::string folder;
    PathForName(programFolder + "\\" + HistoryFolderName, pageName, "", folder);
    return folder;
}

std::string VersionFileName(ULONGLONG time, int number, const std::string& machine)
{
    SYSTEMTIME t = TimeParts(time);
    char name[64];
    snprintf(name, ARRAYSIZE(name), "%04u-%02u-%02u %02u-%02u-%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond);
    std::string result = name;
    if (!machine.empty())
        result += " " + machine;
    if (number > 1)
        result += " (" + std::to_string(number) + ")";
    return result + ".txt";
}

std::string VersionFileName(ULONGLONG time, int number)
{
    static const std::string machine = ThisMachineName();
    return VersionFileName(time, number, machine);
}

namespace {
// A machine's name as ThisMachineName gives it: NetBIOS letters, digits and hyphens.
bool IsMachineName(const std::string& text)
{
    return !text.empty() && text.size() <= 15 &&
           text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") ==
               std::string::npos;
}

bool ParsePlainVersionName(const std::string& name, ULONGLONG& time, int& number, std::string& machine)
{
    unsigned year, month, day, hour, minute, second;
    int used = 0;
    if (sscanf(name.c_str(), "%4u-%2u-%2u %2u-%2u-%2u%n", &year, &month, &day, &hour, &minute, &second, &used) != 6 ||
        used != 19 || name.size() < 23 || lstrcmpA(name.c_str() + name.size() - 4, ".txt") != 0)
        return false;
    std::string rest = name.substr(used, name.size() - used - 4);
    number = 1;
    machine.clear();
    if (!rest.empty() && rest.back() == ')') {
        size_t open = rest.rfind(" (");
        if (open == std::string::npos)
            return false;
        number = atoi(rest.c_str() + open + 2);
        if (number < 2)
            return false;
        rest.resize(open);
    }
    if (!rest.empty()) {
        if (rest[0] != ' ' || !IsMachineName(rest.substr(1)))
            return false;
        machine = rest.substr(1);
    }
    SYSTEMTIME parts = {};
    parts.wYear = static_cast<WORD>(year);
    parts.wMonth = static_cast<WORD>(month);
    parts.wDay = static_cast<WORD>(day);
    parts.wHour = static_cast<WORD>(hour);
    parts.wMinute = static_cast<WORD>(minute);
    parts.wSecond = static_cast<WORD>(second);
    time = TimeValue(parts);
    return time != 0 && VersionFileName(time, number, machine) == name;
}
}

bool ParseVersionFileName(const std::string& name, ULONGLONG& time, int& number, std::string* machine, bool* copy)
{
    std::string who;
    if (copy)
        *copy = false;
    if (!ParsePlainVersionName(name, time, number, who)) {
        // A conflict copy: the version's own name, then the engine's part.
        size_t cut = name.find(".sync-conflict-");
        if (cut == std::string::npos)
            cut = name.find(" (", 19);
        if (cut == std::string::npos || !ParsePlainVersionName(name.substr(0, cut) + ".txt", time, number, who) ||
            !IsConflictCopyOf(name, name.substr(0, cut), ""))
            return false;
        if (copy)
            *copy = true;
    }
    if (machine)
        *machine = who;
    return true;
}

bool IsVersionTemporaryName(const std::string& name)
{
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), 3, "ver", 3) != CSTR_EQUAL)
        return false;
    const char* digits = name.c_str() + 3;
    size_t count = strspn(digits, "0123456789abcdefABCDEF");
    return count >= 1 && count <= 4 && lstrcmpiA(digits + count, ".tmp") == 0;
}

std::vector<HistoryEntry> ListVersions(const std::string& folder)
{
    // A page name without a folder of its own has no versions.
    return folder.empty() ? std::vector<HistoryEntry>() : VersionsIn(folder, nullptr);
}

std::vector<HistoryEntry> ListEarlierTexts(const std::string& programFolder, const char* pageName)
{
    std::vector<HistoryEntry> entries = ListVersions(PageHistoryFolder(programFolder, pageName));
    AddBesideFiles(programFolder, pageName, "changed elsewhere", entries);
    AddBesideFiles(programFolder, pageName, "earlier file", entries);
    std::stable_sort(entries.begin(), entries.end(), NewerFirst);
    return entries;
}

KeepRule VersionDue(const VersionFacts& facts)
{
    if (facts.haveNewest && facts.equalsNewest)
        return KeepRule::None;
    if (facts.restore)
        return KeepRule::Restore;
    if (facts.newSize * 2 < facts.oldSize)
        return KeepRule::Shorter;
    // A page never kept before starts its stretch now: its first save of a
    // long typing keeps the text it began from.
    if (!facts.haveNewest || facts.newestAge > VersionInterval)
        return KeepRule::Aged;
    return KeepRule::None;
}

void KeepVersionBeforeSave(VersionKeep& keep, const std::string& pagePath, ULONGLONG newSize)
{
    if (keep.folder.empty())
        return;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(pagePath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    VersionFacts facts;
    facts.oldSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    facts.newSize = newSize;
    facts.restore = keep.restore;
    HistoryEntry newest;
    const ULONGLONG now = LocalTimeNow();
    facts.haveNewest = NewestVersion(keep, newest);
    if (facts.haveNewest) {
        const ULONGLONG aged = AgeingTime(newest, now);
        facts.newestAge = now > aged ? now - aged : 0;
        facts.equalsNewest = newest.size == facts.oldSize && SameFileBytes(pagePath, newest.path);
    }
    if (VersionDue(facts) == KeepRule::None)
        return;
    std::string temporary;
    bool linked = false;
    if (KeepFile(pagePath, keep.folder, temporary, linked)) {
        keep.pending = temporary;
        keep.pendingTime = now;
        keep.pendingSize = facts.oldSize;
        // A copy is a file of its own already.
        if (!linked)
            FinishVersion(keep);
        return;
    }
    keep.kept.clear();
    keep.newestKnown = false;
    keep.error = ErrorOr(ERROR_WRITE_FAULT);
}

void FinishVersion(VersionKeep& keep)
{
    if (keep.pending.empty())
        return;
    const std::string temporary = keep.pending;
    keep.pending.clear();
    if (MoveInAsVersion(temporary, keep.folder, keep.pendingTime, keep.kept, FirstFreeNumber(keep, keep.pendingTime))) {
        NoteNewest(keep, keep.pendingTime, keep.pendingSize);
        return;
    }
    keep.kept.clear();
    keep.newestKnown = false;
    keep.error = ErrorOr(ERROR_WRITE_FAULT);
    DeleteFileA(temporary.c_str());
}

void DropPendingVersion(VersionKeep& keep)
{
    if (!keep.pending.empty())
        DeleteFileA(keep.pending.c_str());
    keep.pending.clear();
}

namespace {
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING, 0, nullptr));
    return file.IsValid() && GetFileInformationByHandle(file.Get(), &info);
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}
}

void SeparateFromPageFile(const std::string& folder, const std::string& pagePath)
{
    BY_HANDLE_FILE_INFORMATION page = {};
    if (folder.empty() || pagePath.empty() || !FileIdentity(pagePath, page) || page.nNumberOfLinks < 2)
        return;
    const ULONGLONG size = (static_cast<ULONGLONG>(page.nFileSizeHigh) << 32) | page.nFileSizeLow;
    for (const HistoryEntry& version : ListVersions(folder)) {
        BY_HANDLE_FILE_INFORMATION info = {};
        if (version.size != size || !FileIdentity(version.path, info) || !SameFile(info, page))
            continue;
        // The copy replaces the second name; the page file stays as it is.
        std::string temporary;
        bool copied = TemporaryIn(folder, temporary) && CopyFileA(pagePath.c_str(), temporary.c_str(), FALSE) &&
                      Flush(temporary) &&
                      MoveFileExA(temporary.c_str(), version.path.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!copied) {
            if (!temporary.empty())
                DeleteFileA(temporary.c_str());
            DeleteFileA(version.path.c_str());
        }
    }
}

void KeepTextVersion(VersionKeep& keep, const std::string& text)
{
    if (keep.folder.empty())
        return;
    HistoryEntry newest;
    if (NewestVersion(keep, newest) && newest.size == text.size() && SameAsFile(text, newest.path))
        return;
    std::string temporary;
    const ULONGLONG now = LocalTimeNow();
    if (MakePageFolder(keep.folder) && TemporaryIn(keep.folder, temporary) && WriteFlushed(temporary, text) &&
        MoveInAsVersion(temporary, keep.folder, now, keep.kept, FirstFreeNumber(keep, now))) {
        NoteNewest(keep, now, text.size());
        return;
    }
    keep.kept.clear();
    keep.newestKnown = false;
    keep.error = ErrorOr(ERROR_WRITE_FAULT);
    if (!temporary.empty())
        DeleteFileA(temporary.c_str());
}

std::vector<std::vector<bool>> ChooseKeptVersions(const std::vector<std::vector<HistoryEntry>>& pages, ULONGLONG now,
                                                  ULONGLONG capBytes)
{
    std::vector<std::vector<bool>> kept;
    for (const auto& versions : pages)
        kept.push_back(KeptByAge(versions, now));
    if (capBytes == 0)
        return kept;
    // Past the size cap the oldest go first, over all pages, but never a
    // page's newest.
    struct Candidate {
        ULONGLONG time;
        size_t page;
        size_t index;
    };
    std::vector<Candidate> candidates;
    ULONGLONG total = 0;
    for (size_t p = 0; p < pages.size(); ++p)
        for (size_t i = 0, newest = LastWritten(pages[p], now); i < pages[p].size(); ++i)
            if (kept[p][i]) {
                total += pages[p][i].size;
                if (i != newest)
                    candidates.push_back({pages[p][i].time, p, i});
            }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.time < b.time; });
    for (const Candidate& c : candidates) {
        if (total <= capBytes)
            break;
        kept[c.page][c.index] = false;
        total -= pages[c.page][c.index].size;
    }
    return kept;
}

void PruneHistory(const std::string& root, ULONGLONG capBytes, volatile LONG* stop)
{
    if (capBytes == 0)
        return;
    // A history folder or page folder that is a link, junction or mount
    // point leads to files that are not the program's: it is never entered.
    const PlainFolder history(root);
    std::vector<std::vector<HistoryEntry>> pages;
    WIN32_FIND_DATAA data;
    {
        FindHandle find(root + "\\*", data);
        if (!history.IsPlain() || !find.IsValid())
            return;
        do {
            if (!strcmp(data.cFileName, ".") || !strcmp(data.cFileName, "..") || !history.Holds(data, true))
                continue;
            if (stop && *stop)
                return;
            const PlainFolder folder(root + "\\" + data.cFileName);
            if (!folder.IsPlain())
                continue;
            DeleteOldTemporaries(folder);
            pages.push_back(PlainVersions(folder));
        } while (find.Next(data));
    }
    std::vector<std::vector<bool>> kept = ChooseKeptVersions(pages, LocalTimeNow(), capBytes);
    for (size_t p = 0; p < pages.size(); ++p)
        for (size_t i = 0; i < pages[p].size(); ++i) {
            if (stop && *stop)
                return;
            if (!kept[p][i])
                DeleteFileA(pages[p][i].path.c_str());
        }
}

bool MoveHistory(const std::string& programFolder, const char* oldName, const char* newName)
{
    return MoveVersions(PageHistoryFolder(programFolder, oldName), PageHistoryFolder(programFolder, newName));
}

bool MoveHistoryToFolder(const std::string& fromFolder, const std::string& toFolder, const char* pageName)
{
    return MoveVersions(PageHistoryFolder(fromFolder, pageName), PageHistoryFolder(toFolder, pageName));
}

bool MoveVersions(const std::string& from, const std::string& to)
{
    // Only versions lying plainly in the old page's own folder move, one by
    // one: a user's file there, a link and the folder itself stay.
    const PlainFolder source(from);
    if (from.empty() || !IsFolder(from) || !PlainFolder(from.substr(0, from.find_last_of('\\'))).IsPlain() ||
        !source.IsPlain())
        return true;
    if (to.empty() || !MakePageFolder(to) || !PlainFolder(to).IsPlain())
        return false;
    // <pages folder>\history\<page>: the purge takes it for this copy's.
    const std::string root = to.substr(0, to.find_last_of('\\'));
    NoteWrittenFile(root.substr(0, root.find_last_of('\\')), to);
    bool all = true;
    for (const HistoryEntry& version : PlainVersions(source)) {
        const std::string name = version.path.substr(version.path.find_last_of('\\') + 1);
        // To another drive too, when the history moves with the pages folder.
        if (MoveFileExA(version.path.c_str(), (to + "\\" + name).c_str(), MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED))
            continue;
        // Both pages kept a version in the same second: the moved one takes
        // the next free number of that time.
        std::string kept;
        if (!NameTaken(GetLastError()) || !MoveInAsVersion(version.path, to, version.time, kept))
            all = false;
    }
    // Removed only when nothing else was in it.
    RemoveDirectoryA(from.c_str());
    return all;
}

void HistoryState::LoadSetting()
{
    capMB = DefaultHistoryMB;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, MainKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key, "historyMB", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value))
        capMB = value;
    RegCloseKey(key);
}

std::string HistoryState::FolderFor(const char* programFolder, const char* pageName) const
{
    // A name the system takes for a device has no page file to keep.
    if (!Enabled() || !pageName || !*pageName || IsReservedDeviceName(pageName))
        return std::string();
    return PageHistoryFolder(programFolder ? programFolder : DefaultPageFolder, pageName);
}

void HistoryState::Prepare(VersionKeep& keep, const char* programFolder, const char* pageName) const
{
    keep.folder = FolderFor(programFolder, pageName);
    auto seen = newest.find(keep.folder);
    keep.newestKnown = seen != newest.end();
    if (keep.newestKnown)
        keep.newest = seen->second;
}

void HistoryState::Note(const VersionKeep& keep, const char* programFolder)
{
    if (!keep.folder.empty()) {
        if (keep.newestKnown)
            newest[keep.folder] = keep.newest;
        else
            newest.erase(keep.folder);
    }
    if (keep.error != ERROR_SUCCESS && failure == ERROR_SUCCESS) {
        failure = keep.error;
        failedFolder = keep.folder;
    }
    if (!keep.kept.empty()) {
        if (programFolder)
            NoteWrittenFile(programFolder, keep.folder);
        StartPruning(programFolder);
    }
}

void HistoryState::StartPruning(const char* programFolder)
{
    if (pruner) {
        if (WaitForSingleObject(pruner, 0) == WAIT_TIMEOUT)
            return;
        CloseHandle(pruner);
        pruner = nullptr;
    }
    pruneRoot = std::string(programFolder ? programFolder : DefaultPageFolder) + "\\" + HistoryFolderName;
    stop = 0;
    pruner = CreateThread(nullptr, 0, Prune, this, CREATE_SUSPENDED, nullptr);
    if (!pruner)
        return;
    SetThreadPriority(pruner, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(pruner);
}

void HistoryState::StopPruning()
{
    if (!pruner)
        return;
    InterlockedExchange(&stop, 1);
    WaitForSingleObject(pruner, INFINITE);
    CloseHandle(pruner);
    pruner = nullptr;
}

DWORD WINAPI HistoryState::Prune(void* self)
{
    HistoryState& state = *static_cast<HistoryState*>(self);
    PruneHistory(state.pruneRoot, static_cast<ULONGLONG>(state.capMB) * 1024 * 1024, &state.stop);
    return 0;
}
