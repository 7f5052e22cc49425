// The copies' notes: one value per program file, named by its full path.
#include "store/CopyRecord.h"
#include "store/RegistryPaths.h"
#include "store/SystemLibrary.h"
#include <windows.h>
#include <string>

namespace {
std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ThisProgramFile(char (&program)[MAX_PATH])
{
    DWORD length = GetModuleFileNameA(nullptr, program, ARRAYSIZE(program));
    return length != 0 && length < ARRAYSIZE(program);
}
}

void RecordThisCopy()
{
    char program[MAX_PATH];
    HKEY key = nullptr;
    if (!ThisProgramFile(program) ||
        RegCreateKeyExA(HKEY_CURRENT_USER, CopiesKeyPath, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    DWORD noted = 1;
    if (RegQueryValueExA(key, program, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        RegSetValueExA(key, program, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&noted), sizeof(noted));
    RegCloseKey(key);
}

void ForgetThisCopy()
{
    char program[MAX_PATH];
    HKEY key = nullptr;
    if (!ThisProgramFile(program) ||
        RegOpenKeyExA(HKEY_CURRENT_USER, CopiesKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, program);
    RegCloseKey(key);
}

namespace {
// The class of the main window (app/MainWindow.h): one copy runs at a time.
constexpr char RunningWindowClass[] = "QUIRPAD";

// Whether a quirpad runs, and the folder of its program file: empty when
// that cannot be told.
bool RunningCopy(std::string& folder)
{
    folder.clear();
    HWND running = FindWindowA(RunningWindowClass, nullptr);
    if (!running)
        return false;
    using QueryName = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);
    auto query = FindProc<QueryName>(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA");
    DWORD id = 0;
    GetWindowThreadProcessId(running, &id);
    HANDLE process = OpenProcess(0x1000 /* PROCESS_QUERY_LIMITED_INFORMATION */, FALSE, id);
    char program[MAX_PATH] = "";
    DWORD length = ARRAYSIZE(program);
    if (process && query && query(process, 0, program, &length))
        folder = FolderOf(program);
    if (process)
        CloseHandle(process);
    return true;
}

// True when a copy runs whose program file is not in programFolder, or when
// the program file of the one that runs cannot be told.
bool AnotherCopyRuns(const char* programFolder)
{
    std::string folder;
    return RunningCopy(folder) && (folder.empty() || lstrcmpiA(folder.c_str(), programFolder) != 0);
}
}

bool AnotherCopyUsesSettings(const char* programFolder)
{
    if (AnotherCopyRuns(programFolder))
        return true;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CopiesKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    bool another = false;
    char name[MAX_PATH + 1];
    for (DWORD i = 0; !another; ++i) {
        DWORD length = ARRAYSIZE(name);
        LSTATUS status = RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            continue;
        // A copy whose folder was deleted since uses nothing any more.
        another = lstrcmpiA(FolderOf(name).c_str(), programFolder) != 0 &&
                  GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
    }
    RegCloseKey(key);
    return another;
}

bool ThisFoldersCopyMayRun(const char* programFolder)
{
    std::string folder;
    return RunningCopy(folder) && (folder.empty() || lstrcmpiA(folder.c_str(), programFolder) == 0);
}
