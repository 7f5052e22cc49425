// Test helpers: everything here works on the real registry, files and windows.
#include "notebook/WrittenFiles.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <winioctl.h>
#include <shlwapi.h>
#include <cstddef>
#include <cstring>
#include <cstdio>

namespace test {

// Dispatches the messages of the calling thread. The queue is emptied at least once, even for ms
// of 0, and the sleep between rounds keeps the wait from taking a whole processor.
void Pump(DWORD ms)
{
    // The sum may wrap past zero; the signed difference in the loop's test still holds. With end
    // at 5 and the count at 0xFFFFFFFB the difference is 10, so the loop goes on.
    DWORD end = GetTickCount() + ms;
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Tests the condition before any waiting and once more after the timeout, so that a change during
// the last pump still counts. The condition runs many times and must bear being repeated; several
// callers also use it to store what they found.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        // Unsigned subtraction gives the time gone by even when the tick count wraps in between.
        if (GetTickCount() - start > timeoutMs)
            return condition();
        // Pumping instead of plain sleeping keeps the test's own windows answering while another
        // process acts on them.
        Pump(10);
    }
    return true;
}

ScratchFolder::ScratchFolder()
{
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(ARRAYSIZE(temp), temp);
    char name[MAX_PATH];
    // The process id keeps test processes that run side by side apart, the counter the objects
    // within one process: the second folder of process 1234 ends in "1234-2". GetTempPathA's
    // result ends in a backslash, so the format has none.
    snprintf(name, ARRAYSIZE(name), "%squirpad-test-%lu-%d", temp, GetCurrentProcessId(), ++counter);
    path = name;
    CreateDirectoryA(path.c_str(), nullptr);
}

// Empties the folder depth first, since RemoveDirectoryA takes only an empty one. Failures are not
// reported, and a folder that does not exist is passed over.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = folder + "\\" + name;
            // A link is removed, never what it leads to.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                RemoveHostLink(child);
                continue;
            }
            // DeleteFileA refuses a read-only file, so the attributes go first.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        // An open search holds on to the folder, so it ends before the folder itself is removed.
        FindClose(search);
    }
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(folder.c_str());
}

namespace {
// Null when the key is missing or cannot be read; otherwise the caller closes the key.
HKEY OpenKey(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Opens the key if it exists, else creates it along with missing parents. The caller closes it.
HKEY CreateKey(const std::string& path)
{
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

INPUT KeyInput(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
    // These keys share their scan codes with the numeric pad; the extended flag tells the two
    // apart. Without it Home would carry the scan code of the pad's 7.
    switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_INSERT: case VK_DELETE:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        flags |= KEYEVENTF_EXTENDEDKEY;
        break;
    }
    input.ki.dwFlags = flags;
    return input;
}

// The input goes to the system, not to a given window: whatever has the keyboard focus receives
// it, so callers see to the focus first.
void SendKey(WORD key, DWORD flags)
{
    INPUT input = KeyInput(key, flags);
    SendInput(1, &input, sizeof(input));
}
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(path);
}

// SHDeleteKeyA takes the subkeys along, which RegDeleteKeyA would refuse to do. A missing key is
// no problem, so this can run before the first test as well as after each.
void ResetRegistry()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\tolvex");
}

bool KeyExists(const std::string& path)
{
    HKEY key = OpenKey(path);
    if (key)
        RegCloseKey(key);
    return key != nullptr;
}

// True only for a REG_DWORD of four bytes. On false, value may still have been written to, for
// instance by a REG_BINARY of four bytes.
bool ReadDword(const std::string& path, const char* name, DWORD& value)
{
    HKEY key = OpenKey(path);
    if (!key)
        return false;
    DWORD type = 0;
    DWORD size = sizeof(value);
    bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                type == REG_DWORD && size == sizeof(value);
    RegCloseKey(key);
    return read;
}

bool ReadString(const std::string& path, const char* name, std::string& value)
{
    HKEY key = OpenKey(path);
    if (!key)
        return false;
    char buffer[2048];
    DWORD type = 0;
    // One byte is held back for the terminator added below, because the registry may hold a string
    // without one. A value of more than 2047 bytes does not fit and reads as false.
    DWORD size = sizeof(buffer) - 1;
    bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
                type == REG_SZ;
    RegCloseKey(key);
    if (read) {
        buffer[size] = '\0';
        // The assignment stops at the first null, so a terminator stored with the value does not
        // become part of the string.
        value = buffer;
    }
    return read;
}

std::vector<std::string> SubkeyNames(const std::string& path)
{
    std::vector<std::string> names;
    HKEY key = OpenKey(path);
    if (!key)
        return names;
    char name[512];
    for (DWORD i = 0;; ++i) {
        // The call overwrites length with the length of the name it found, so it has to be set to
        // the buffer's size again in each round.
        DWORD length = ARRAYSIZE(name);
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

void WriteDword(const std::string& path, const char* name, DWORD value)
{
    WriteRaw(path, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof(value)));
}

void WriteString(const std::string& path, const char* name, const std::string& value)
{
    // The count of size + 1 takes in the terminator that belongs to a REG_SZ: "ab" is stored as
    // three bytes.
    WriteRaw(path, name, REG_SZ, std::string(value.c_str(), value.size() + 1));
}

// Type and bytes are not checked against each other, so a test can also store a value that does
// not fit its type, such as a REG_DWORD of two bytes. The key is created when it is missing.
void WriteRaw(const std::string& path, const char* name, DWORD type, const std::string& bytes)
{
    HKEY key = CreateKey(path);
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

// Reads a value of any type, up to 256 bytes; a longer one counts as a failure.
bool ReadRaw(const std::string& path, const char* name, std::string& bytes)
{
    HKEY key = OpenKey(path);
    if (!key)
        return false;
    char data[256];
    DWORD size = sizeof(data);
    bool read = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // After a failure size may hold the length that would have been needed, such as 300, which is
    // more than data has. So bytes is emptied then.
    bytes.assign(data, read ? size : 0);
    return read;
}

std::string PageKey(const std::string& name)
{
    return std::string(PagesKey) + "\\" + name;
}

bool CopyToClipboard(const std::string& text)
{
    // The clipboard takes only movable memory; the extra byte holds the terminator that ends
    // CF_TEXT.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return false;
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Once this succeeds the memory belongs to the system and must not be freed here; only after a
    // failure is it still the test's own.
    bool set = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    if (!set)
        GlobalFree(memory);
    return set;
}

// Replaces a file that is already there. Nothing is shared while it is open, so no other process
// can read it half written.
void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void WriteSparseFile(const std::string& path, long long size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    // The mark comes before the length is set, so that the file system need not find disk space
    // for the whole size. Where it is refused, the file still gets its length.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &done, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

// Leaves bytes untouched when the file cannot be opened. Sharing both reading and writing lets it
// open a file that another process is still writing, if that process shares reading.
bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, nullptr);
    bytes.assign(size, '\0');
    DWORD read = 0;
    // An empty file is a success without any read; otherwise a read that comes up short is a
    // failure.
    bool ok = size == 0 || (ReadFile(file, &bytes[0], size, &read, nullptr) && read == size);
    CloseHandle(file);
    return ok;
}

std::string FileText(const std::string& path)
{
    std::string bytes;
    return ReadFileBytes(path, bytes) ? bytes : "<none>";
}

// True for a folder too.
bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A path that cannot be queried gives a time of zero, since data starts out cleared.
FILETIME LastWriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

namespace {
// The host's path of a path of the prefix, under Wine; empty elsewhere.
std::string HostPath(const std::string& path)
{
    using UnixNameProc = char*(CDECL*)(const WCHAR*);
    // Looked up once and then kept. Windows has no such export, so the pointer is null there and
    // each path comes back empty, which callers take as the sign to use the Windows calls.
    static const UnixNameProc unixName = reinterpret_cast<UnixNameProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    std::wstring wide(path.begin(), path.end());
    char* name = unixName ? unixName(wide.c_str()) : nullptr;
    if (!name)
        return std::string();
    // The text is copied before it is freed: Wine allocates it on the process heap and leaves it
    // to the caller.
    std::string host = name;
    HeapFree(GetProcessHeap(), 0, name);
    return host;
}

// Starts a host program with its arguments quoted. Wine gives no handle that
// waits for a host program's end: the caller waits for its effect.
bool RunHost(const std::string& commandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // CreateProcessA asks for a command line it may write to, so it gets a copy.
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // Closing the handles does not end the program. True therefore means that it was started, not
    // that it has done its work.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}
}

bool MakeHostLink(const std::string& target, const std::string& link, bool folder)
{
    const std::string hostTarget = HostPath(target), hostLink = HostPath(link);
    if (hostTarget.empty() || hostLink.empty()) {
        // Vista and later; 1 is SYMBOLIC_LINK_FLAG_DIRECTORY.
        using SymbolicLinkProc = BOOLEAN(WINAPI*)(const char*, const char*, DWORD);
        // Found at run time, so that the tests also load on a system whose kernel32 lacks it; the
        // link then counts as not made.
        auto symbolicLink = reinterpret_cast<SymbolicLinkProc>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
        return symbolicLink && symbolicLink(link.c_str(), target.c_str(), folder ? 1 : 0);
    }
    // ln may still be at work when RunHost returns, so the link counts as made only once it can be
    // seen through the Windows path.
    return RunHost("/bin/ln -s \"" + hostTarget + "\" \"" + hostLink + "\"") &&
           WaitUntil([&] { return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

void RemoveHostLink(const std::string& link)
{
    const std::string hostLink = HostPath(link);
    if (!hostLink.empty() && RunHost("/bin/rm -f \"" + hostLink + "\""))
        WaitUntil([&] { return GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES; });
    else {
        // RemoveDirectoryA takes a link to a folder and DeleteFileA a link to a file. The one that
        // does not fit fails without effect, so the kind of link need not be known.
        RemoveDirectoryA(link.c_str());
        DeleteFileA(link.c_str());
    }
}

// Maps each file's path relative to the first folder to its bytes, so two snapshots can be
// compared as a whole. The prefix grows with the depth: for sub\a.txt the inner call gets "sub\"
// as below and stores "sub\a.txt". Empty folders leave no entry.
std::map<std::string, std::string> FolderSnapshot(const std::string& folder, const std::string& below,
                                                  bool withRecords)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (auto& file : FolderSnapshot(folder + "\\" + name, below + name + "\\", withRecords))
                files.insert(file);
        } else if (withRecords || !IsWrittenFilesName(name.c_str())) {
            std::string bytes;
            // The result is not looked at: a file that cannot be opened is still listed, with
            // empty contents.
            ReadFileBytes(folder + "\\" + name, bytes);
            files[below + name] = bytes;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return files;
}

// Looks at this one folder only and leaves subfolders out. The names come in the order in which
// the file system gives them, so a test that compares lists has to allow for that.
std::vector<std::string> FilesIn(const std::string& folder, bool withRecords)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (withRecords || !IsWrittenFilesName(found.cFileName)))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string ProgramDir()
{
    char dir[MAX_PATH];
    // A set variable wins over the place worked out below; the call gives 0 when it is not set.
    if (GetEnvironmentVariableA("QUIRPAD_PROGRAM_DIR", dir, ARRAYSIZE(dir)))
        return dir;
    // From the test's own path two parts are cut: C:\build\tests\t.exe becomes C:\build\tests,
    // then C:\build, and the result is C:\build\bin.
    GetModuleFileNameA(nullptr, dir, ARRAYSIZE(dir));
    PathRemoveFileSpecA(dir);   // ...\tests
    PathRemoveFileSpecA(dir);   // the build tree
    return std::string(dir) + "\\bin";
}

// The key stays down for the whole desktop until KeyUp is called for it, so the two must come in
// pairs.
void KeyDown(WORD key) { SendKey(key, 0); }
void KeyUp(WORD key) { SendKey(key, KEYEVENTF_KEYUP); }

void SendChord(const std::vector<WORD>& keys)
{
    // One call, so that no other input comes between the keys.
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        inputs.push_back(KeyInput(key, 0));
    // Released in reverse order, as a hand does: Ctrl+F is sent as Ctrl down, F down, F up, Ctrl
    // up.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        inputs.push_back(KeyInput(*key, KEYEVENTF_KEYUP));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void PressKeys(const std::vector<WORD>& keys)
{
    SendChord(keys);
    // SendInput returns before the receiving program has dealt with the keys; the pause gives it
    // time to.
    Pump(30);
}

bool IsWine()
{
    return GetProcAddress(GetModuleHandleA("ntdll"), "wine_get_version") != nullptr;
}

// Wine's virtual desktop takes the X server's keyboard state a moment after
// the active window changes, and the X server knows nothing of keys that were
// sent with SendInput: every modifier held then is let go, without a key-up.
// That moment comes up to some hundred milliseconds after the new window shows
// as active. A Ctrl+Tab sent then can lose its Ctrl and type a tab. So a Shift
// is held while the window becomes active, and once Wine has let go of it the
// moment is past.
bool WaitUntilActivated(const std::function<bool()>& active)
{
    // Windows keeps the modifiers through a change of window, so the plain wait will do there.
    if (!IsWine())
        return WaitUntil(active);
    KeyDown(VK_SHIFT);
    bool activated = WaitUntil(active);
    // The high bit says that the key is down now. The outcome of this wait is ignored: if Shift is
    // still held after two seconds, the window has become active all the same.
    if (activated)
        WaitUntil([] { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) == 0; }, 2000);
    // Sent in either case, so that Shift does not stay held when the window never became active.
    KeyUp(VK_SHIFT);
    return activated;
}

bool IsInFront(HWND window)
{
    // A minimised window still counts as visible to IsWindowVisible, hence the test for an icon.
    return IsWindowVisible(window) && !IsIconic(window) && GetForegroundWindow() == window;
}

// GetFocus sees only the windows of the calling thread's queue; this asks the thread that owns the
// window, in another process too. Null when no window there has the focus or the query fails.
HWND FocusIn(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

bool ShowByHotKey(HWND window)
{
    // SendChord and not PressKeys: its pause would pass before WaitUntilActivated holds Shift, and
    // the window might become active in that time.
    SendChord({VK_SCROLL});
    HWND edit = GetDlgItem(window, IDC_PAGE_EDIT);
    bool shown = WaitUntilActivated([&] { return IsInFront(window) && FocusIn(window) == edit; });
    // Scroll Lock toggles a light too; a second press keeps it as it was.
    PressKeys({VK_SCROLL});
    // The second press comes after the first check, so the window has to be in front still once it
    // is done.
    return shown && WaitUntil([&] { return IsInFront(window); });
}

void TypeText(const std::string& text)
{
    for (char c : text) {
        if (c == '\n') {
            PressKeys({VK_RETURN});
            continue;
        }
        // The low byte is the key and bit 0 of the high byte stands for Shift: on a US keyboard
        // 'a' gives 0x0041 and 'A' 0x0141. Only Shift is looked at, so the text must be made of
        // characters that the layout types plainly or with Shift.
        SHORT scan = VkKeyScanA(c);
        WORD key = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            PressKeys({VK_SHIFT, key});
        else
            PressKeys({key});
    }
}

namespace {
// A mouse event at an absolute screen position: Wine may otherwise apply the
// button to where the cursor was before a SetCursorPos.
void MouseAt(DWORD flags, POINT at)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 over the primary screen, whatever its size: on a
    // screen 1024 wide, x = 1023 becomes 65535. MulDiv keeps the product from overflowing and
    // rounds the result.
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

void MoveCursorTo(POINT at)
{
    MouseAt(0, at);
    // SendInput does not wait for the cursor to get there, and a button pressed too soon would hit
    // what lies under the old position. After a second the caller goes on regardless.
    WaitUntil([&] {
        POINT cursor;
        GetCursorPos(&cursor);
        return cursor.x == at.x && cursor.y == at.y;
    }, 1000);
}
}

void MoveMouse(POINT screen)
{
    MoveCursorTo(screen);
    Pump(30);
}

void ClickAt(POINT screen, bool right)
{
    MoveCursorTo(screen);
    MouseAt(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, screen);
    // A gap between press and release, so that the window can take the press before the button
    // comes up.
    Pump(20);
    MouseAt(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, screen);
    Pump(50);
}

void Drag(POINT from, POINT to)
{
    MoveCursorTo(from);
    MouseAt(MOUSEEVENTF_LEFTDOWN, from);
    Pump(50);
    const int steps = 10;
    // Moves in ten steps, so that the target sees a run of mouse moves and not one jump.
    // Multiplying before dividing keeps short drags even: over 7 pixels step 3 is at 2, where
    // dividing first would give 0. The last step lands on the end point itself.
    for (int i = 1; i <= steps; ++i) {
        MouseAt(0, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Pump(30);
    }
    MouseAt(MOUSEEVENTF_LEFTUP, to);
    Pump(100);
}

void ClickWindow(HWND window, POINT client, bool right)
{
    // client is a copy, turned into screen coordinates in place; the caller's point does not
    // change.
    ClientToScreen(window, &client);
    ClickAt(client, right);
}

namespace {
// EnumWindows hands its callback a single value, so the filter and the windows found travel
// together behind one pointer.
struct WindowSearch {
    DWORD processId;
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = "";
    GetClassNameA(window, name, ARRAYSIZE(name));
    // An empty class name lets each window of the process through.
    if (owner == search.processId && (!*search.className || strcmp(name, search.className) == 0))
        search.found.push_back(window);
    // TRUE asks for the next window; FALSE would end the enumeration at this one.
    return TRUE;
}
}

// Only top-level windows, hidden ones included; callers that want what the user sees test for
// visibility themselves.
std::vector<HWND> ProcessWindows(DWORD processId, const char* className)
{
    WindowSearch search = {processId, className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(DWORD processId, const std::string& caption)
{
    // "#32770" is the class of the system's dialogs, message boxes included, so the caption is
    // what tells them apart. An empty caption takes the first visible one.
    for (HWND window : ProcessWindows(processId, "#32770")) {
        if (IsWindowVisible(window) && (caption.empty() || WindowText(window) == caption))
            return window;
    }
    return nullptr;
}

std::string WindowText(HWND window)
{
    char text[4096] = "";
    // The message is sent because GetWindowTextA does not fetch the text of a control in another
    // process. A window that hangs costs five seconds at most and gives an empty string; longer
    // texts are cut to the buffer.
    SendMessageTimeoutA(window, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return text;
}

namespace {
// The pixels of part of what dc draws on, row by row.
std::vector<COLORREF> DcPixels(HDC dc, const RECT& part)
{
    const int width = part.right - part.left, height = part.bottom - part.top;
    std::vector<COLORREF> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory; with a positive one the rows would come
    // out bottom up.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, part.left, part.top, SRCCOPY);
    // A DIB's pixel is blue in its low byte, a COLORREF red.
    pixels.reserve(width * height);
    // At 32 bits a pixel the rows have no padding between them, so one pointer can run through the
    // whole picture.
    for (const RGBQUAD* pixel = static_cast<const RGBQUAD*>(bits), *end = pixel + width * height; pixel < end; ++pixel)
        pixels.push_back(RGB(pixel->rgbRed, pixel->rgbGreen, pixel->rgbBlue));
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}
}

// part is in client coordinates, since the DC from GetDC starts at the window's client area.
std::vector<COLORREF> ScreenPixels(HWND window, const RECT& part)
{
    HDC screen = GetDC(window);
    std::vector<COLORREF> pixels = DcPixels(screen, part);
    ReleaseDC(window, screen);
    return pixels;
}

// The DC of the whole screen takes screen coordinates and shows whatever is on top there, no
// matter which program drew it.
std::vector<COLORREF> ScreenPixels(const RECT& screen)
{
    HDC display = GetDC(nullptr);
    std::vector<COLORREF> pixels = DcPixels(display, screen);
    ReleaseDC(nullptr, display);
    return pixels;
}

std::vector<COLORREF> WindowPixels(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    // GetWindowDC counts from the outer corner of the frame, so the rectangle is moved to zero:
    // 100,50-400,250 becomes 0,0-300,200.
    OffsetRect(&outer, -outer.left, -outer.top);
    HDC dc = GetWindowDC(window);
    std::vector<COLORREF> pixels = DcPixels(dc, outer);
    ReleaseDC(window, dc);
    return pixels;
}

// Unlike WindowText, this tells an empty text from a window that does not answer or copies less
// than it announced; either gives a note in angle brackets for the test's output.
std::string AnsweredText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "<no answer>";
    // Room for the terminator: WM_GETTEXT is given the size with it but returns the count without
    // it. For a length of 5 the buffer has 6 and a full answer is 5.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    if (copied != length)
        return "<" + std::to_string(copied) + " of " + std::to_string(length) + " copied>";
    text.resize(copied);
    char utf8[4096] = "";
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, ARRAYSIZE(utf8), nullptr, nullptr);
    return utf8;
}

RECT FrameOf(HWND window)
{
    RECT frame = {};
    GetWindowRect(window, &frame);
    return frame;
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string WideWindowText(HWND window)
{
    wchar_t text[4096] = L"";
    // GetWindowTextW reads a caption without asking the other process, but gets nothing from a
    // control there, so an empty result is followed by the message itself.
    if (!GetWindowTextW(window, text, ARRAYSIZE(text)))
        SendMessageTimeoutW(window, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                            5000, nullptr);
    // A UTF-16 unit takes at most three bytes in UTF-8, so the converted text fits.
    char utf8[4 * ARRAYSIZE(text)] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, ARRAYSIZE(utf8), nullptr, nullptr);
    return utf8;
}

// Joins the texts of the dialog's static controls with line breaks, in the order of its children;
// buttons and edit fields are left out. read chooses how a text is fetched, so the caller can have
// it in ANSI or UTF-8.
std::string DialogText(HWND dialog, std::string (*read)(HWND))
{
    std::string text;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassNameA(child, name, ARRAYSIZE(name));
        if (lstrcmpiA(name, "Static") == 0) {
            std::string part = read(child);
            // An icon in a message box is a static control too; its empty text must not add a
            // blank line.
            if (!part.empty())
                text += (text.empty() ? "" : "\n") + part;
        }
    }
    return text;
}

// Gives ~0u both when the program does not start and when it runs past the timeout, after which it
// is killed; otherwise its own exit code.
DWORD RunToEnd(const std::string& exe, const std::string& folder, const std::string& arguments, DWORD timeoutMs)
{
    Process process;
    if (!process.Start(exe, folder, arguments))
        return ~0u;
    if (process.WaitForEnd(timeoutMs))
        return process.ExitCode();
    process.Kill(0);
    return ~0u;
}

std::string TabTextOf(HANDLE process, HWND tabs, int index)
{
    // A TCITEMA followed by its text buffer, both in the program's memory.
    struct Request {
        TCITEMA item;
        char text[256];
    } request = {};
    // The system does not carry the structure of a tab message across processes, so the control
    // can only follow a pointer into its own process. The request is therefore built here, copied
    // over, and read back after the answer.
    char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(request), MEM_COMMIT,
                                                     PAGE_READWRITE));
    request.item.mask = TCIF_TEXT;
    // The address has to be valid in the program, so it is counted from the remote block;
    // request.text would point into the test process.
    request.item.pszText = remote + offsetof(Request, text);
    request.item.cchTextMax = sizeof(request.text);
    WriteProcessMemory(process, remote, &request, sizeof(request), nullptr);
    // SendMessageA returns only when the control has answered, so the block is complete when it is
    // read and no longer in use when it is freed.
    SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, &request, sizeof(request), nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    request.text[sizeof(request.text) - 1] = '\0';
    return request.text;
}

// Only puts the program's files into the folder; Start runs the copy. The language modules are
// copied on request, so a test can also have a program without them.
Program::Program(const std::string& folder, bool languages)
    : folder(folder)
{
    std::string source = ProgramDir();
    CopyFileA((source + "\\quirpad.exe").c_str(), (folder + "\\quirpad.exe").c_str(), FALSE);
    if (languages) {
        CreateDirectoryA((folder + "\\lang").c_str(), nullptr);
        for (const char* module : {"by.dll", "ru.dll"})
            CopyFileA((source + "\\lang\\" + module).c_str(), (folder + "\\lang\\" + module).c_str(), FALSE);
    }
}

namespace {
std::wstring Widen(const std::string& text)
{
    wchar_t wide[4 * MAX_PATH] = L"";
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, ARRAYSIZE(wide));
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    char narrow[4 * MAX_PATH] = "";
    // A letter that the ANSI code page lacks is replaced, so the result may not name the real
    // folder.
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow, ARRAYSIZE(narrow), nullptr, nullptr);
    return narrow;
}
}

// Copies nothing: the folder must already hold quirpad.exe, which Start runs from there.
Program::Program(InstalledThere, const std::string& folder)
    : folder(folder)
{
}

Program::Program(const std::wstring& folder)
    : folder(Narrow(folder)), wideFolder(folder)
{
    // Here folder is the wide parameter, not the member of the same name, which holds the narrowed
    // form. The filled wideFolder later makes Start take the wide route.
    CopyFileW(Widen(ProgramDir() + "\\quirpad.exe").c_str(), (folder + L"\\quirpad.exe").c_str(), FALSE);
}

bool Program::Start(const std::string& arguments)
{
    bool started = wideFolder.empty() ? process.Start(folder + "\\quirpad.exe", folder, arguments)
                                      : process.Start(wideFolder + L"\\quirpad.exe", wideFolder);
    if (!started)
        return false;
    // Also ends when the process is gone, so that a program that quits at once does not cost the
    // full twenty seconds.
    bool found = WaitUntil(
        [this] {
            for (HWND candidate : ProcessWindows(process.Id(), "QUIRPAD"))
                window = candidate;
            // The pin tool bar is the last child the window makes while it is created.
            return (window && PinToolbar()) || !Running();
        },
        20000);
    process.WaitUntilReady(5000);
    // found is true for an early exit too, so the window is what proves the start.
    return found && window;
}

bool Program::Close(DWORD timeoutMs)
{
    // Posted, not sent: a box that the program opens on closing would otherwise block the test
    // inside the call. While such a box stays open, the wait runs out and gives false.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return WaitUntil([this] { return !Running(); }, timeoutMs);
}


HWND Program::Edit() const { return GetDlgItem(window, IDC_PAGE_EDIT); }
HWND Program::Tabs() const { return GetDlgItem(window, IDC_PAGE_TABS); }
HWND Program::PinToolbar() const { return GetDlgItem(window, IDC_PIN_TOOLBAR); }

HWND Program::PageToolbar() const
{
    // The page tool bar is a child of the rebar, and GetDlgItem looks only at direct children, so
    // the main window could not find it.
    HWND rebar = FindWindowExA(window, nullptr, "ReBarWindow32", nullptr);
    return GetDlgItem(rebar, IDC_PAGE_TOOLBAR);
}

// The system sets this flag while the window's thread is in its loop for moving or sizing. A query
// that fails leaves the flags at zero and reads as false.
bool Program::InMoveSize() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return (info.flags & GUI_INMOVESIZE) != 0;
}

std::string Program::EditText() const
{
    // The system carries WM_GETTEXT across processes by itself, so no remote buffer is needed
    // here. There is no timeout: the call waits for as long as the program takes.
    int length = static_cast<int>(SendMessageA(Edit(), WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    int copied = static_cast<int>(SendMessageA(Edit(), WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0])));
    // The announced length may be more than what is copied; this cuts the string to the real text
    // and drops the terminator.
    text.resize(copied);
    return text;
}

int Program::TabCount() const { return static_cast<int>(SendMessageA(Tabs(), TCM_GETITEMCOUNT, 0, 0)); }
// -1 when no tab is selected.
int Program::SelectedTab() const { return static_cast<int>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0)); }

// For messages whose structure the system does not carry over. data goes to the program, is
// changed there and comes back in place, so it serves as both input and result. A pointer inside
// it would have to be valid in the program, not in the test.
LRESULT Program::SendWithBuffer(HWND target, UINT message, WPARAM wParam, void* data, size_t size) const
{
    void* remote = VirtualAllocEx(process.Handle(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process.Handle(), remote, data, size, nullptr);
    LRESULT result = SendMessageA(target, message, wParam, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process.Handle(), remote, data, size, nullptr);
    VirtualFreeEx(process.Handle(), remote, 0, MEM_RELEASE);
    return result;
}

std::string Program::TabText(int index) const
{
    return TabTextOf(process.Handle(), Tabs(), index);
}

// In client coordinates of the tab control, which is what ClickWindow takes together with Tabs().
RECT Program::TabRect(int index) const
{
    RECT rect = {};
    SendWithBuffer(Tabs(), TCM_GETITEMRECT, index, &rect, sizeof(rect));
    return rect;
}

OtherWindow::OtherWindow()
{
    // The class stays registered for the life of the process, and registering the name again would
    // fail, so only the first object does it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuirpadTestOther";
        RegisterClassA(&windowClass);
        registered = true;
    }
    window = CreateWindowExA(0, "QuirpadTestOther", "other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 300,
                             200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

OtherWindow::~OtherWindow()
{
    DestroyWindow(window);
}

void OtherWindow::Activate()
{
    // Windows may refuse to change the foreground window, and this does not check. TakeFocus is
    // the one that tells whether it worked.
    SetForegroundWindow(window);
    SetActiveWindow(window);
    Pump(50);
}

bool OtherWindow::TakeFocus()
{
    Activate();
    return WaitUntilActivated([&] { return GetForegroundWindow() == window; });
}

LogPixels::LogPixels(DWORD dpi)
{
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                    nullptr);
    DWORD size = sizeof(old), type = 0;
    // A value of another type counts as absent, so the destructor then deletes the entry instead
    // of restoring it.
    had = RegQueryValueExA(key, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&old), &size) == ERROR_SUCCESS &&
          type == REG_DWORD;
    RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
}

// Puts back what the constructor found. Objects that overlap must go in the reverse order of their
// making, or an inner one's saved value would be left behind.
LogPixels::~LogPixels()
{
    if (had)
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old), sizeof(old));
    else
        RegDeleteValueA(key, "LogPixels");
    RegCloseKey(key);
}

}
