// The pages folder's registry value.
#include "store/PagesFolder.h"
#include <windows.h>

// Keeps one string value per program folder under a single per-user key: the reader hands back a
// tidied path and leaves folder alone when it fails, and the writer creates the key if needed and
// stores the text as given.
bool ReadPagesFolder(const char* programFolder, std::string& folder)
{
    HKEY key;
    if (!programFolder || RegOpenKeyExA(HKEY_CURRENT_USER, PagesFoldersKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    char value[MAX_PATH + 1] = {};
    DWORD type = 0;
    // One byte is held back, so text stored without its terminating zero still ends inside the
    // buffer. A longer value makes the query fail and counts as none.
    DWORD size = sizeof(value) - 1;
    LONG result = RegQueryValueExA(key, programFolder, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    value[size < sizeof(value) ? size : sizeof(value) - 1] = '\0';
    // "D:\notes\" becomes "D:\notes", but "D:\" has only three characters and keeps its backslash,
    // since "D:" alone means the drive's current directory.
    std::string read = value;
    // Paths are built as folder, backslash, name.
    while (read.size() > 3 && (read.back() == '\\' || read.back() == '/'))
        read.pop_back();
    if (read.empty())
        return false;
    folder = read;
    return true;
}

bool WritePagesFolder(const char* programFolder, const std::string& folder)
{
    HKEY key;
    if (!programFolder || RegCreateKeyExA(HKEY_CURRENT_USER, PagesFoldersKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                          &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(key, programFolder, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                 static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
