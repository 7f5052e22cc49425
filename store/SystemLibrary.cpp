// Loading system libraries by their full path, and what the program takes from them.
#include "store/SystemLibrary.h"
#include <string>

// Finds functions of system libraries at run time. The two wrappers look theirs up once, on the
// first call, and each has an answer for a null pointer.
HMODULE LoadSystemLibrary(const char* file)
{
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, ARRAYSIZE(folder));
    // On success the length leaves out the closing null; a result of ARRAYSIZE(folder) or more is
    // the size needed, and folder holds no path.
    if (length == 0 || length >= ARRAYSIZE(folder))
        return nullptr;
    std::string path = std::string(folder) + "\\" + file;
    return LoadLibraryA(path.c_str());
}

LSTATUS DeleteKeyWithSubkeys(HKEY root, const char* path)
{
    using DeleteKeyProc = LSTATUS(WINAPI*)(HKEY, LPCSTR);
    // A failed lookup is kept as well: every later call then returns ERROR_PROC_NOT_FOUND.
    static DeleteKeyProc deleteKey = FindProc<DeleteKeyProc>(LoadSystemLibrary("shlwapi.dll"), "SHDeleteKeyA");
    return deleteKey ? deleteKey(root, path) : ERROR_PROC_NOT_FOUND;
}

std::wstring ByteSizeText(ULONGLONG bytes)
{
    using FormatProc = PWSTR(WINAPI*)(LONGLONG, PWSTR, UINT);
    static FormatProc format = FindProc<FormatProc>(LoadSystemLibrary("shlwapi.dll"), "StrFormatByteSizeW");
    wchar_t text[64] = L"";
    if (format && format(static_cast<LONGLONG>(bytes), text, ARRAYSIZE(text)))
        return text;
    return std::to_wstring(bytes);
}

bool RunsUnderWine()
{
    return FindProc<FARPROC>(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}
