// The Startup folder shortcut, made and read through the shell's link object.
#include "app/Autostart.h"
#include "app/AppState.h"
#include "app/LauncherLink.h"
#include "app/Messages.h"
#include "app/Startup.h"
#include "store/SystemLibrary.h"
#include "res/resource.h"
#include <objbase.h>
#include <shlobj.h>

namespace {
constexpr char ShortcutName[] = "\\quirpad.lnk";

// COM for the length of one operation, on this thread. ole32 is loaded only
// when a shortcut is made or read, so a start does not pay for it.
class ComScope {
public:
    ComScope()
    {
        static HMODULE ole32 = LoadSystemLibrary("ole32.dll");
        auto initialize = FindProc<HRESULT(WINAPI*)(void*, DWORD)>(ole32, "CoInitializeEx");
        create = FindProc<CreateProc>(ole32, "CoCreateInstance");
        uninitialize = FindProc<void(WINAPI*)()>(ole32, "CoUninitialize");
        if (initialize && create && uninitialize)
            initialized = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    }
    ~ComScope()
    {
        if (initialized)
            uninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    // A new object of the class with the interface, or null.
    void* Create(REFCLSID classId, REFIID interfaceId) const
    {
        void* object = nullptr;
        if (!initialized || FAILED(create(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, &object)))
            return nullptr;
        return object;
    }

private:
    using CreateProc = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    CreateProc create = nullptr;
    void(WINAPI* uninitialize)() = nullptr;
    bool initialized = false;
};

// A shell link object and its file interface; released when it goes.
class LinkObject {
public:
    explicit LinkObject(const ComScope& com)
        : link(static_cast<IShellLinkA*>(com.Create(CLSID_ShellLink, IID_IShellLinkA)))
    {
        if (link)
            link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    }
    ~LinkObject()
    {
        if (file)
            file->Release();
        if (link)
            link->Release();
    }
    LinkObject(const LinkObject&) = delete;
    LinkObject& operator=(const LinkObject&) = delete;

    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
};

bool WidePath(const std::string& path, WCHAR* wide, int size)
{
    return MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, size) > 0;
}

void ProgramFile(char* path, DWORD size)
{
    DWORD length = GetModuleFileNameA(nullptr, path, size);
    path[length < size ? length : size - 1] = '\0';
}
}

bool StartupShortcutPath(std::string& path, bool create)
{
    // The shell, like ole32, is loaded only when the Startup folder is asked for.
    using FolderProc = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    static HMODULE shell32 = LoadSystemLibrary("shell32.dll");
    auto folderPath = FindProc<FolderProc>(shell32, "SHGetFolderPathA");
    char folder[MAX_PATH];
    int id = CSIDL_STARTUP | (create ? CSIDL_FLAG_CREATE : 0);
    if (!folderPath || FAILED(folderPath(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return false;
    path = std::string(folder) + ShortcutName;
    return true;
}

bool IsStartingWithWindows()
{
    std::string path;
    std::string content;
    // Under the Linux launcher the desktop's autostart entry starts quirpad.
    if (LauncherAutostart(path, content))
        return IsLauncherAutostartOn(path);
    if (!StartupShortcutPath(path, false) || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    ComScope com;
    LinkObject shortcut(com);
    WCHAR wide[MAX_PATH];
    if (!shortcut.file || !WidePath(path, wide, ARRAYSIZE(wide)) || FAILED(shortcut.file->Load(wide, STGM_READ)))
        return false;
    char target[MAX_PATH] = "";
    char program[MAX_PATH];
    ProgramFile(program, ARRAYSIZE(program));
    // Another copy's shortcut does not start this one.
    return SUCCEEDED(shortcut.link->GetPath(target, ARRAYSIZE(target), nullptr, SLGP_RAWPATH)) &&
           lstrcmpiA(target, program) == 0;
}

bool SetStartWithWindows(bool on)
{
    std::string path;
    std::string content;
    if (LauncherAutostart(path, content))
        return SetLauncherAutostart(path, content, on);
    if (!StartupShortcutPath(path, on))
        return false;
    if (!on)
        return DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    ComScope com;
    LinkObject shortcut(com);
    WCHAR wide[MAX_PATH];
    if (!shortcut.file || !WidePath(path, wide, ARRAYSIZE(wide)))
        return false;
    char program[MAX_PATH];
    ProgramFile(program, ARRAYSIZE(program));
    // Started in its own folder, where it finds its language modules (the
    // pages may be kept in another).
    char folder[MAX_PATH];
    GetProgramFolder(folder, ARRAYSIZE(folder));
    shortcut.link->SetPath(program);
    shortcut.link->SetWorkingDirectory(folder);
    shortcut.link->SetDescription("quirpad");
    return SUCCEEDED(shortcut.file->Save(wide, TRUE));
}

void RefreshAutostartCheck()
{
    CheckMenuItem(gAppState->systemMenu, CMD_AUTOSTART,
                  MF_BYCOMMAND | (IsStartingWithWindows() ? MF_CHECKED : MF_UNCHECKED));
}

void ToggleStartWithWindows(HWND window)
{
    if (!SetStartWithWindows(!IsStartingWithWindows())) {
        std::string path;
        std::string content;
        ShowWarning(window, InterfaceText(LauncherAutostart(path, content) ? IDS_LINUX_AUTOSTART_FAILED : IDS_AUTOSTART_FAILED));
    }
    RefreshAutostartCheck();
}
