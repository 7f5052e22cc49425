// The purge: each file it deletes is on this copy's record of what it wrote,
// or named by the rules the program names its own files by beside a recorded
// page or in a recorded history folder; every entry is looked at through
// PlainFolder, so nothing is reached through a link or junction.
#include "notebook/Purge.h"
#include "notebook/PageHistory.h"
#include "notebook/PageText.h"
#include "notebook/PlainFolder.h"
#include "notebook/TypingJournal.h"
#include "notebook/WrittenFiles.h"
#include "store/CopyRecord.h"
#include "store/PageList.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include "store/SystemLibrary.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {
// Where each copy's pages folder is named: a value per program folder.
constexpr char FoldersKeyPath[] = "SOFTWARE\\tolvex\\quirpad\\folders";

// A name the program gives a file it keeps beside a page file:
// "<page> (<label> YYYY-MM-DD HH-MM).txt" or "... HH-MM n).txt".
bool IsKeptBesideName(const std::string& name, const std::string& pageName, const char* label)
{
    std::string head = pageName.substr(0, pageName.size() - 4) + " (" + label + " ";
    if (name.size() <= head.size() || !SameNameIgnoringCase(name.substr(0, head.size()).c_str(), head.c_str()))
        return false;
    SYSTEMTIME time = {};
    unsigned year, month, day, hour, minute;
    int used = 0, number = 1;
    const std::string rest = name.substr(head.size());
    if (sscanf(rest.c_str(), "%4u-%2u-%2u %2u-%2u%n", &year, &month, &day, &hour, &minute, &used) != 5)
        return false;
    sscanf(rest.c_str() + used, " %d", &number);
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    return SameNameIgnoringCase(KeptFileName(pageName, label, time, number).c_str(), name.c_str());
}

bool EndsWithTxt(const std::string& name)
{
    return name.size() > 4 && SameNameIgnoringCase(name.substr(name.size() - 4).c_str(), ".txt");
}

// The plain files (or folders) of a plain folder, by name.
std::vector<std::string> EntriesOf(const PlainFolder& folder, bool folders)
{
    std::vector<std::string> names;
    if (!folder.IsPlain())
        return names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.Path() + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != ".." && folder.Holds(found, folders))
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

class FolderPurge {
public:
    FolderPurge(const std::string& path, PurgeOutcome& outcome)
        : folder(path), outcome(outcome), entries(EntriesOf(folder, false))
    {
    }

    void Run(const std::vector<std::string>& recorded)
    {
        // What another copy wrote too is the other copy's as well: deleted
        // here, a sync engine would take it from every machine.
        const std::vector<std::string> shared = WrittenByOthersIn(folder);
        for (const std::string& name : recorded) {
            size_t slash = name.find('\\');
            if (Lists(shared, name))
                NoteShared(name);
            else if (slash == std::string::npos)
                RemoveFile(name);
            else if (SameNameIgnoringCase(name.substr(0, slash).c_str(), HistoryFolderName) &&
                     name.find('\\', slash + 1) == std::string::npos)
                RemoveHistoryFolder(name.substr(slash + 1));
        }
        PlainFolder history(folder.Path() + "\\" + HistoryFolderName);
        if (history.IsPlain())
            RemoveDirectoryA(history.Path().c_str());
    }

    // A page file the settings list that is still there was not this copy's.
    void NoteKept(const char* pageName)
    {
        std::string path;
        if (!PathForName(folder.Path(), pageName, ".txt", path))
            return;
        // Named as it is spelled on the disk.
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        FindClose(search);
        Keep(folder.Path() + "\\" + found.cFileName);
    }

    bool complete = true;

private:
    static bool Lists(const std::vector<std::string>& names, const std::string& name)
    {
        for (const std::string& listed : names)
            if (SameNameIgnoringCase(listed.c_str(), name.c_str()))
                return true;
        return false;
    }

    void Keep(const std::string& path)
    {
        if (!Lists(outcome.kept, path))
            outcome.kept.push_back(path);
    }

    void NoteShared(const std::string& name)
    {
        const std::string path = folder.Path() + "\\" + name;
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            Keep(path);
    }

    // The recorded file, the program's temporary beside it and, for a page
    // file, the files the program kept beside it.
    void RemoveFile(const std::string& name)
    {
        if (name.find_first_of(":/") != std::string::npos || name == "." || name == "..")
            return;
        for (const std::string& entry : entries) {
            bool ours = SameNameIgnoringCase(entry.c_str(), name.c_str()) ||
                        SameNameIgnoringCase(entry.c_str(), (name + ".tmp").c_str()) ||
                        (EndsWithTxt(name) && (IsKeptBesideName(entry, name, "changed elsewhere") ||
                                               IsKeptBesideName(entry, name, "earlier file")));
            if (ours)
                Remove(folder.Path() + "\\" + entry);
        }
    }

    void RemoveHistoryFolder(const std::string& pageFolderName)
    {
        if (pageFolderName.empty() || pageFolderName == "." || pageFolderName == "..")
            return;
        PlainFolder history(folder.Path() + "\\" + HistoryFolderName);
        bool found = false;
        for (const std::string& name : EntriesOf(history, true))
            found = found || SameNameIgnoringCase(name.c_str(), pageFolderName.c_str());
        if (!found)
            return;
        PlainFolder page(history.Path() + "\\" + pageFolderName);
        for (const std::string& name : EntriesOf(page, false)) {
            ULONGLONG time;
            int number;
            // This machine's journal only: another's came with a sync engine.
            if (ParseVersionFileName(name, time, number) || IsVersionTemporaryName(name) ||
                SameNameIgnoringCase(name.c_str(), JournalFileName().c_str()))
                Remove(page.Path() + "\\" + name);
        }
        RemoveDirectoryA(page.Path().c_str());
    }

    void Remove(const std::string& path)
    {
        if (DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
            return;
        complete = false;
        outcome.notDeleted.push_back(path);
    }

    PlainFolder folder;
    PurgeOutcome& outcome;
    std::vector<std::string> entries;
};

bool IsEmptyKey(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD subkeys = 1, values = 1;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return subkeys == 0 && values == 0;
}

bool PagesAreListed()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PagesKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The pages folder the settings give the copy in programFolder, or empty.
std::string PagesFolderOf(const char* programFolder)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, FoldersKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::string();
    char folder[MAX_PATH] = "";
    DWORD size = sizeof(folder) - 1, type = 0;
    bool read = RegQueryValueExA(key, programFolder, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ;
    RegCloseKey(key);
    if (!read)
        return std::string();
    folder[size < sizeof(folder) ? size : sizeof(folder) - 1] = '\0';
    std::string path = folder;
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

// Takes this copy's pages folder out of the settings that other copies keep.
void ForgetPagesFolder(const char* programFolder)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, FoldersKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, programFolder);
    RegCloseKey(key);
}
}

std::vector<std::string> PurgeFolders(const char* programFolder)
{
    std::vector<std::string> folders = {programFolder};
    std::string pages = PagesFolderOf(programFolder);
    if (!pages.empty() && !SameNameIgnoringCase(pages.c_str(), programFolder))
        folders.push_back(pages);
    return folders;
}

PurgeOutcome PurgeCopy(const char* programFolder)
{
    PurgeOutcome outcome;
    PageList pages;
    if (PagesAreListed())
        pages.Load();
    bool complete = true;
    for (const std::string& folder : PurgeFolders(programFolder)) {
        FolderPurge purge(folder, outcome);
        bool recorded = false;
        purge.Run(WrittenFilesIn(folder, &recorded));
        for (int i = 0; i < pages.GetCount(); ++i)
            purge.NoteKept(pages.GetAt(i)->GetName());
        // The record stays while anything on it is left, for a purge later.
        if (purge.complete && recorded && !ForgetWrittenFiles(folder)) {
            purge.complete = false;
            outcome.notDeleted.push_back(folder + "\\" + WrittenFilesName());
        }
        complete = complete && purge.complete;
    }

    if (!complete) {
        outcome.exitCode = PurgeIncomplete;
        return outcome;
    }
    // Pages whose files stay keep their place in the list.
    if (!outcome.kept.empty()) {
        outcome.exitCode = PurgeFilesKept;
        return outcome;
    }
    if (AnotherCopyUsesSettings(programFolder)) {
        // This copy is gone; the others keep the settings as they were.
        ForgetThisCopy();
        ForgetPagesFolder(programFolder);
        outcome.exitCode = PurgeSettingsKept;
        return outcome;
    }
    DeleteKeyWithSubkeys(HKEY_CURRENT_USER, MainKeyPath);
    if (IsEmptyKey(HKEY_CURRENT_USER, "SOFTWARE\\tolvex"))
        RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\tolvex");
    return outcome;
}
