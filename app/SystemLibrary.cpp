// Loading system libraries by their full path.
#include "app/SystemLibrary.h"
#include <string>

// Joins the system folder and file into a full path, so no folder search finds file; null on
// failure.
HMODULE LoadSystemLibrary(const char* file)
{
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, ARRAYSIZE(folder));
    if (length == 0 || length >= ARRAYSIZE(folder))
        return nullptr;
    std::string path = std::string(folder) + "\\" + file;
    return LoadLibraryA(path.c_str());
}
