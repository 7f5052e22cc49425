// Earlier texts of the pages: versions of each page file kept in
// history\<page name>\<YYYY-MM-DD HH-MM-SS>.txt of the program folder, the
// rules that say when a save keeps one, their pruning and their move with a
// rename. Nothing here touches a window.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include <vector>

constexpr char HistoryFolderName[] = "history";
// The size cap of the whole history folder when the registry gives none.
constexpr DWORD DefaultHistoryMB = 256;
constexpr int VersionsPerPage = 200;

// Times are local times as FILETIME counts (100 ns steps).
constexpr ULONGLONG TimeSecond = 10000000ull;
constexpr ULONGLONG TimeMinute = 60 * TimeSecond;
constexpr ULONGLONG TimeDay = 24 * 60 * TimeMinute;
// A stretch of typing keeps a version about this often.
constexpr ULONGLONG VersionInterval = 10 * TimeMinute;

ULONGLONG LocalTimeNow();
ULONGLONG TimeValue(const SYSTEMTIME& time);
SYSTEMTIME TimeParts(ULONGLONG time);

// One kept version, or a file kept beside the page file by an earlier mend
// ("(changed elsewhere ...)", "(earlier file ...)").
struct HistoryEntry {
    std::string path;
    ULONGLONG time = 0;
    int number = 1;          // the " (n)" of versions kept in the same second
    ULONGLONG size = 0;
    ULONGLONG written = 0;   // the file's last write, local time; 0 when not known
    bool beside = false;
    std::string machine;     // the machine that kept it, where its name says
};

// <program folder>\history\<page name>; empty for a name that has no
// folder of its own there (PathForName).
std::string PageHistoryFolder(const std::string& programFolder, const char* pageName);
// The version name for a time, number and machine: "2026-05-01 09-30-00 HOME.txt",
// "... HOME (2).txt". The machine's name keeps the versions that two machines
// keep in the same second of one synced folder apart; without one (the names
// of earlier versions of the program) "2026-05-01 09-30-00.txt", "... (2).txt".
std::string VersionFileName(ULONGLONG time, int number, const std::string& machine);
// This machine's version name.
std::string VersionFileName(ULONGLONG time, int number);
// Reads a version name, with or without a machine; false for any other file
// name. A sync engine's conflict copy of a version reads as that version,
// with copy set.
bool ParseVersionFileName(const std::string& name, ULONGLONG& time, int& number, std::string* machine = nullptr,
                          bool* copy = nullptr);

// A temporary name of a version being kept, which a kill may leave behind:
// "ver", one to four hexadecimal digits (Windows writes four in capitals, Wine
// fewer in small letters, the program's own links four in capitals), ".tmp".
bool IsVersionTemporaryName(const std::string& name);
// The versions of one page's history folder, newest first.
std::vector<HistoryEntry> ListVersions(const std::string& folder);
// The versions and the files kept beside the page file, newest first.
std::vector<HistoryEntry> ListEarlierTexts(const std::string& programFolder, const char* pageName);

// What the rules look at when a text is about to replace a page file.
struct VersionFacts {
    ULONGLONG oldSize = 0;
    ULONGLONG newSize = 0;
    bool haveNewest = false;     // the page has a kept version
    ULONGLONG newestAge = 0;     // how old the newest one is
    bool equalsNewest = false;   // the text being replaced is that version
    bool restore = false;        // a restore replaces the text
};
enum class KeepRule { None, Shorter, Aged, Restore };
// Which rule keeps the text being replaced, or None.
KeepRule VersionDue(const VersionFacts& facts);

// One keeping of a version before a save replaces a page file. An empty
// folder keeps nothing. Never fails the save: a failure is only reported.
struct VersionKeep {
    std::string folder;
    bool restore = false;
    // The page's newest version as last seen (an empty path: none), so that
    // a save need not list the folder; looked at again when it is gone.
    // After the keeping, the newest version as it is now.
    bool newestKnown = false;
    HistoryEntry newest;
    // Results.
    std::string pending;          // a second name of the page file, until FinishVersion
    ULONGLONG pendingTime = 0;
    ULONGLONG pendingSize = 0;
    std::string kept;             // the version's path, when one was kept
    DWORD error = ERROR_SUCCESS;  // why one that was due could not be kept
};
// The page file at pagePath, about to be replaced by newSize bytes, is kept
// as a version when the rules say so: as a second name of the same file where
// the file system allows it (no bytes copied), held under a temporary name as
// pending until the save's move has given the page file a new file, then
// FinishVersion names it; else as a copy written under a temporary name and
// moved into place at once. So a version is whole and its own, or not there.
void KeepVersionBeforeSave(VersionKeep& keep, const std::string& pagePath, ULONGLONG newSize);
// After the save's move: the pending second name becomes the version. When
// the save failed instead, DropPendingVersion removes it (the page file keeps
// its text).
void FinishVersion(VersionKeep& keep);
void DropPendingVersion(VersionKeep& keep);
// A kill between such a keeping and the save's move leaves the version a
// second name of the page file, which a program that writes the page file in
// place would change too: each version in folder that is still one becomes a
// copy of its own, or, where no copy can be made, goes (the page file holds
// the same text).
void SeparateFromPageFile(const std::string& folder, const std::string& pagePath);
// Keeps text as a version unless it equals the newest one: the text shown
// before another program's change or a restore replaces it.
void KeepTextVersion(VersionKeep& keep, const std::string& text);

// Pruning. Versions of the last day are all kept; older ones thin to the
// newest of each day for 30 days, then the newest of each month for a year;
// each page keeps at most VersionsPerPage, and all pages together at most
// capBytes, the oldest going first. A page's newest version, the one written
// last, always stays; a version named after now ages from its file's time.
// pages[i] lists page i's versions newest first; the result says which stay.
std::vector<std::vector<bool>> ChooseKeptVersions(const std::vector<std::vector<HistoryEntry>>& pages, ULONGLONG now,
                                                  ULONGLONG capBytes);
// Prunes every page folder under root and removes versions left half-written
// by a program that ended while keeping one. Only versions and the program's
// own temporary files that lie plainly in the folders are looked at
// (PlainFolder): a user's file, a link and what it leads to stay. With a cap of 0 nothing is kept
// any more and nothing is removed. stop ends the walk early when it turns true.
void PruneHistory(const std::string& root, ULONGLONG capBytes, volatile LONG* stop = nullptr);

// Moves a page's versions to a new page name, one by one, merging by file
// name into a history the new name already has; other files stay; a version of the same name on both
// sides keeps both, the moved one under the next free number.
bool MoveHistory(const std::string& programFolder, const char* oldName, const char* newName);
// The same for a page's versions from one pages folder's history to another's.
bool MoveHistoryToFolder(const std::string& fromFolder, const std::string& toFolder, const char* pageName);
// The same between two page history folders.
bool MoveVersions(const std::string& from, const std::string& to);

// The run-time state of the earlier texts, one member of AppState: the cap
// from the registry, the first failure since start and the pruning thread.
class HistoryState {
public:
    HistoryState() = default;
    HistoryState(const HistoryState&) = delete;
    HistoryState& operator=(const HistoryState&) = delete;
    ~HistoryState() { StopPruning(); }

    // Reads historyMB under the settings key; absent means DefaultHistoryMB.
    void LoadSetting();
    bool Enabled() const { return capMB != 0; }
    // The folder that a page's versions go to, empty when none are kept.
    std::string FolderFor(const char* programFolder, const char* pageName) const;
    // A keeping for that page: its folder and the newest version last seen.
    void Prepare(VersionKeep& keep, const char* programFolder, const char* pageName) const;
    // After a rename the newest versions seen are looked up again.
    void Forget() { newest.clear(); }
    // Takes in a keeping's result: a failure is remembered for the dialog, a
    // kept version sets the pruning going.
    void Note(const VersionKeep& keep, const char* programFolder);
    // Runs PruneHistory on a thread of its own, unless one runs already.
    void StartPruning(const char* programFolder);
    void StopPruning();

    DWORD capMB = DefaultHistoryMB;
    DWORD failure = ERROR_SUCCESS;    // the first since start, for the dialog
    std::string failedFolder;

private:
    static DWORD WINAPI Prune(void* self);
    std::map<std::string, HistoryEntry> newest;   // by page folder
    HANDLE pruner = nullptr;
    std::string pruneRoot;
    volatile LONG stop = 0;
};
