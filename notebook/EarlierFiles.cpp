// Files that no page shows any more, kept aside when a page takes their name.
#include "app/AppState.h"
#include "notebook/PageText.h"

namespace {
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// When the file was last written, in local time.
SYSTEMTIME LastWritten(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    SYSTEMTIME time;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
        GetLocalTime(&time);
    return time;
}
}

bool AppState::KeepEarlierFile(const char* name, std::string& kept)
{
    kept.clear();
    std::string path;
    BuildPageTextPath(path, name);
    // A folder of that name is no page's text: the save refuses it instead.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // The kept name is never a listed page's file, nor a file already there;
    // a number tells apart files kept in the same minute.
    const SYSTEMTIME written = LastWritten(path);
    for (int number = 1; number < 100; ++number) {
        std::string candidate = KeptFileName(path, "earlier file", written, number);
        std::string pageName = candidate.substr(candidate.rfind('\\') + 1);
        pageName.resize(pageName.size() - 4);
        if (pageList.FindByNameIgnoringCase(pageName.c_str()) || Exists(candidate))
            continue;
        kept = candidate;
        if (MoveFileExA(path.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        kept.clear();
        return false;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}
