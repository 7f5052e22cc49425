// The purge: each file it deletes is named by the page list or by the rules
// the program names its own files by; a folder is entered only when it is a
// real one, never through a link or junction.
#include "notebook/Purge.h"
#include "notebook/PageHistory.h"
#include "notebook/PageText.h"
#include "store/CopyRecord.h"
#include "store/PageList.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include "store/SystemLibrary.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {
bool IsRealFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A name the program gives a file it keeps beside a page file:
// "<page> (<label> YYYY-MM-DD HH-MM).txt" or "... HH-MM n).txt".
bool IsKeptBesideName(const std::string& path, const std::string& pagePath, const char* label)
{
    std::string head = pagePath.substr(0, pagePath.size() - 4) + " (" + label + " ";
    if (path.size() <= head.size() || lstrcmpiA(path.substr(0, head.size()).c_str(), head.c_str()) != 0)
        return false;
    SYSTEMTIME time = {};
    unsigned year, month, day, hour, minute;
    int used = 0, number = 1;
    const std::string rest = path.substr(head.size());
    if (sscanf(rest.c_str(), "%4u-%2u-%2u %2u-%2u%n", &year, &month, &day, &hour, &minute, &used) != 5)
        return false;
    sscanf(rest.c_str() + used, " %d", &number);
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    return lstrcmpiA(KeptFileName(pagePath, label, time, number).c_str(), path.c_str()) == 0;
}

class Purge {
public:
    explicit Purge(const char* programFolder) : folder(programFolder) {}

    void RemovePage(const char* name)
    {
        std::string page;
        if (!PathForName(folder, name, ".txt", page))
            return;
        for (const HistoryEntry& entry : ListEarlierTexts(folder, name))
            if (entry.beside && (IsKeptBesideName(entry.path, page, "changed elsewhere") ||
                                 IsKeptBesideName(entry.path, page, "earlier file")))
                Remove(entry.path);
        Remove(page + ".tmp");
        Remove(page);
    }

    // Every page's history, also of pages deleted since: only the versions
    // and the program's temporary files, then the folders if that emptied them.
    void RemoveHistory()
    {
        std::string history = folder + "\\" + HistoryFolderName;
        if (!IsRealFolder(history))
            return;
        for (const std::string& pageFolder : SubfoldersOf(history)) {
            for (const HistoryEntry& version : ListVersions(pageFolder))
                Remove(version.path);
            for (const std::string& name : FileNamesIn(pageFolder))
                if (IsVersionTemporaryName(name))
                    Remove(pageFolder + "\\" + name);
            RemoveDirectoryA(pageFolder.c_str());
        }
        RemoveDirectoryA(history.c_str());
    }

    bool complete = true;

private:
    void Remove(const std::string& path)
    {
        if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
            GetLastError() != ERROR_PATH_NOT_FOUND)
            complete = false;
    }

    static std::vector<std::string> SubfoldersOf(const std::string& parent) { return Entries(parent, true); }
    static std::vector<std::string> FileNamesIn(const std::string& parent) { return Entries(parent, false); }

    // The real subfolders (full paths) or the file names in parent.
    static std::vector<std::string> Entries(const std::string& parent, bool folders)
    {
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileA((parent + "\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do {
            std::string name = data.cFileName;
            bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (name == "." || name == ".." || folder != folders)
                continue;
            if (!folders)
                found.push_back(name);
            else if (IsRealFolder(parent + "\\" + name))
                found.push_back(parent + "\\" + name);
        } while (FindNextFileA(search, &data));
        FindClose(search);
        return found;
    }

    std::string folder;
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
}

int PurgeCopy(const char* programFolder)
{
    Purge purge(programFolder);
    // Only pages the settings list: without a list the folder holds no page
    // of the program's that could be told from a file of the user's.
    if (PagesAreListed()) {
        PageList pages;
        pages.Load();
        for (int i = 0; i < pages.GetCount(); ++i)
            purge.RemovePage(pages.GetAt(i)->GetName());
    }
    purge.RemoveHistory();

    bool keepSettings = AnotherCopyUsesSettings(programFolder);
    if (!keepSettings) {
        DeleteKeyWithSubkeys(HKEY_CURRENT_USER, MainKeyPath);
        if (IsEmptyKey(HKEY_CURRENT_USER, "SOFTWARE\\tolvex"))
            RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\tolvex");
    } else {
        // This copy is gone; the others keep the settings as they were.
        ForgetThisCopy();
    }
    if (!purge.complete)
        return PurgeIncomplete;
    return keepSettings ? PurgeSettingsKept : PurgeDone;
}
