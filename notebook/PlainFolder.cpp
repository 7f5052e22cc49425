// Entries that lie plainly in a folder of the program's own.
#include "notebook/PlainFolder.h"
#include "notebook/FileHandle.h"
#include "store/PageNames.h"
#include "store/SystemLibrary.h"

namespace {
using FinalPathProc = DWORD(WINAPI*)(HANDLE, char*, DWORD, DWORD);

// Where the system says an entry lies, after every link on the way; false
// when it cannot say. Vista and later; earlier systems have no links to files.
bool FinalPathOf(const std::string& path, std::string& final)
{
    static const FinalPathProc finalPath =
        FindProc<FinalPathProc>(LoadSystemLibrary("kernel32.dll"), "GetFinalPathNameByHandleA");
    if (!finalPath)
        return false;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    FileHandle entry(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry.IsValid())
        return false;
    char buffer[MAX_PATH * 2];
    DWORD length = finalPath(entry.Get(), buffer, ARRAYSIZE(buffer), 0);
    if (length == 0 || length >= ARRAYSIZE(buffer))
        return false;
    final.assign(buffer, length);
    return true;
}

bool HasFinalPath()
{
    return FindProc<FinalPathProc>(LoadSystemLibrary("kernel32.dll"), "GetFinalPathNameByHandleA") != nullptr;
}

// The system's final path of an entry found in a folder whose final path is
// folderFinal is that path and the name found: nothing on the way leads
// elsewhere. Wine marks a symbolic link to a folder as a reparse point but
// not one to a file; the final path shows where either leads, as it shows a
// junction on Windows.
bool LiesIn(const std::string& folderFinal, const std::string& path, const char* name)
{
    if (!HasFinalPath())
        return true;
    std::string final;
    return !folderFinal.empty() && FinalPathOf(path, final) &&
           SameNameIgnoringCase(final.c_str(), (folderFinal + "\\" + name).c_str());
}
}

PlainFolder::PlainFolder(const std::string& folder) : path(folder)
{
    const size_t cut = path.find_last_of('\\');
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (cut == std::string::npos || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    if (!HasFinalPath()) {
        plain = true;
        return;
    }
    std::string parentFinal;
    plain = FinalPathOf(path.substr(0, cut + 1), parentFinal) && FinalPathOf(path, finalPath);
    // A root's final path ends in a backslash; any other is a name in it.
    if (plain && !parentFinal.empty() && parentFinal.back() == '\\')
        parentFinal.pop_back();
    plain = plain && SameNameIgnoringCase(finalPath.c_str(), (parentFinal + "\\" + path.substr(cut + 1)).c_str());
}

bool PlainFolder::Holds(const WIN32_FIND_DATAA& found, bool folder) const
{
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!plain || isFolder != folder || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    return LiesIn(finalPath, path + "\\" + found.cFileName, found.cFileName);
}
