// Files that no page shows any more, kept aside when a page takes their name.
#include "app/AppState.h"
#include <cstdio>

namespace {
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// " (earlier file 2026-12-24 10-31)": when the file was last written, in local time.
std::string EarlierMark(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    SYSTEMTIME time;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
        GetLocalTime(&time);
    char mark[40];
    snprintf(mark, ARRAYSIZE(mark), " (earlier file %04u-%02u-%02u %02u-%02u", time.wYear, time.wMonth, time.wDay,
             time.wHour, time.wMinute);
    return mark;
}
}

bool AppState::KeepEarlierFile(const char* name, std::string& kept)
{
    kept.clear();
    Page page;
    page.SetName(name);
    std::string path;
    BuildPageTextPath(path, page);
    // A folder of that name is no page's text: the save refuses it instead.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // The kept name is never a listed page's file, nor a file already there;
    // a number tells apart files kept in the same minute.
    std::string stem = path.substr(0, path.size() - 4) + EarlierMark(path);
    for (int number = 1; number < 100; ++number) {
        std::string candidate = stem + (number > 1 ? " " + std::to_string(number) : "") + ")";
        std::string pageName = candidate.substr(candidate.rfind('\\') + 1);
        if (pageList.FindByNameIgnoringCase(pageName.c_str()) || Exists(candidate + ".txt"))
            continue;
        kept = candidate + ".txt";
        if (MoveFileExA(path.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        kept.clear();
        return false;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}
