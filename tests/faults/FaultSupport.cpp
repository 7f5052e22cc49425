// Fault-test helpers.
#include "FaultSupport.h"
#include <winioctl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace faults {

// Builds the inputs of the fault tests and turns what is left on disk, in the registry and in the
// program's windows into strings and counts that a test can compare. In a kill test, a page made
// by Lines is read back with ReadShared after the process ends, and CountWhatTheKillLeft sorts the
// result and adds any loss to a Tally. The Tally prints its totals when it goes out of scope, so a
// test that a failed assertion ends early still reports them. Text and liveness queries to the
// program's windows carry a time limit, so a hung process gives a failure value instead of
// blocking the test.
Tally::~Tally()
{
    std::cout << scenario << ": tried " << tried << ", crashes " << crashes << ", bytes lost " << bytesLost
              << std::endl;
}

uint32_t Seed()
{
    char text[32];
    // The call returns 0 when the variable is unset or empty, which leads to the fixed seed. Base
    // 0 lets the value be written in decimal, hex or octal: "0x10" gives 16. Text that is no
    // number gives seed 0.
    if (GetEnvironmentVariableA("QUIRPAD_FAULT_SEED", text, ARRAYSIZE(text)))
        return static_cast<uint32_t>(strtoul(text, nullptr, 0));
    return 20240321u;
}

std::string Lines(char letter, size_t size)
{
    // With its CRLF a line is 64 bytes. A size of 100 gives one full line and then 36 letters
    // without a line break, while 64 KB gives exactly 1024 lines and no remainder.
    std::string line(62, letter);
    line += "\r\n";
    std::string text;
    text.reserve(size);
    while (text.size() + line.size() <= size)
        text += line;
    text.append(size - text.size(), letter);
    return text;
}

std::string ReadShared(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<none>";
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    bool whole = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                                   read == bytes.size());
    CloseHandle(file);
    return whole ? bytes : "<none>";
}

size_t SameBytes(const std::string& expected, const std::string& actual)
{
    // The form with both end iterators stops at the shorter text, so either one may be empty or
    // longer than the other.
    auto end = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    return static_cast<size_t>(end.first - expected.begin());
}

void CountWhatTheKillLeft(const std::string& old, const std::string& expected, const std::string& now, int& keptOld,
                          int& wroteNew, Tally& tally)
{
    if (now == old) {
        ++keptOld;
    } else if (now == expected) {
        ++wroteNew;
    } else {
        // Only the part of expected after the common prefix counts as lost: if 4 of 10 bytes
        // match, 6 are added. A file that holds expected plus extra bytes adds 0 but still fails
        // the test.
        tally.bytesLost += static_cast<long long>(expected.size() - SameBytes(expected, now));
        ADD_FAILURE() << "the page file holds " << now.size() << " bytes, neither the old nor the new text";
    }
}

bool Responsive(HWND window, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    // WM_NULL changes nothing in the window. The result is 0 both on a timeout and for a window
    // that no longer exists.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

HWND FindWarning(DWORD processId)
{
    return test::FindDialog(processId, "Warning");
}

std::string WaitForWarning(DWORD processId, DWORD timeoutMs)
{
    HWND box = nullptr;
    // The condition stores the handle it finds, so box is valid for the code below once the wait
    // succeeds.
    if (!test::WaitUntil([&] { return (box = FindWarning(processId)) != nullptr; }, timeoutMs))
        return "";
    test::Pump(50);   // the box fills its texts after it shows
    return test::DialogText(box);
}

bool DismissBox(DWORD processId)
{
    HWND box = test::FindDialog(processId);
    if (!box)
        return false;
    // Posted, not sent, so this thread does not wait inside the box's own handling of the button;
    // the wait below sees it close.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return test::WaitUntil([&] { return !IsWindow(box); });
}

size_t TextLength(HWND edit, DWORD timeoutMs)
{
    DWORD_PTR length = 0;
    // An empty edit control answers 0, so failure needs a value that no real length takes.
    if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, timeoutMs, &length))
        return ~size_t(0);
    return length;
}

std::string EditText(HWND edit, DWORD timeoutMs)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, timeoutMs, &length))
        return "<no answer>";
    // WM_GETTEXT counts the terminating null in its buffer size but not in its result, hence one
    // byte more here and the cut to copied afterwards.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(edit, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL,
                             timeoutMs, &copied))
        return "<no answer>";
    text.resize(copied);
    return text;
}

RECT MoveWindowByCaption(test::Program& program)
{
    RECT start;
    GetWindowRect(program.Window(), &start);
    // The grab point lies below the top frame, halfway down the caption. With a frame of 4 and a
    // caption of 23 that is 15 pixels below the top, so the drag goes 80 right and 55 down.
    test::Drag({start.left + 60, start.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2},
               {start.left + 140, start.top + 70});
    test::WaitUntil([&] { return !program.InMoveSize(); });
    RECT moved;
    GetWindowRect(program.Window(), &moved);
    return moved;
}

void MakeHugeFile(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    // Windows would otherwise allocate the whole size; Wine's files are sparse anyway.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &done, nullptr);
    WriteFile(file, "huge head", 9, &done, nullptr);
    LARGE_INTEGER end;
    // The shift is done in 64 bits because 4 GB does not fit an int. Writing 10 bytes from there
    // makes the high half of the size 1 and the low half 10, which Fingerprint prints as "1:10".
    end.QuadPart = (4LL << 30);
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    WriteFile(file, "0123456789", 10, &done, nullptr);
    CloseHandle(file);
}

std::string Fingerprint(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return "<none>";
    std::string print = std::to_string(data.nFileSizeHigh) + ":" + std::to_string(data.nFileSizeLow) + " written " +
                        std::to_string(data.ftLastWriteTime.dwHighDateTime) + ":" +
                        std::to_string(data.ftLastWriteTime.dwLowDateTime);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return print + " folder";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return print + " unreadable";
    char bytes[16];
    DWORD read = 0;
    ReadFile(file, bytes, sizeof(bytes), &read, nullptr);
    print += " head " + std::string(bytes, read);
    LARGE_INTEGER back;
    // A file shorter than 10 bytes refuses this seek. The pointer then stays at the end, where the
    // head read left it, and the tail comes out empty.
    back.QuadPart = -10;
    SetFilePointerEx(file, back, nullptr, FILE_END);
    ReadFile(file, bytes, 10, &read, nullptr);
    print += " tail " + std::string(bytes, read);
    CloseHandle(file);
    return print;
}

std::vector<std::string> TemporaryFiles(const std::string& folder)
{
    std::vector<std::string> found;
    for (const std::string& name : test::FilesIn(folder)) {
        // The size check keeps the pointer inside the name, and the comparison ignores case, so
        // "Main.txt.TMP" is found too.
        if (name.size() >= 4 && lstrcmpiA(name.c_str() + name.size() - 4, ".tmp") == 0)
            found.push_back(name);
    }
    return found;
}

std::string TestName(const std::string& words)
{
    std::string name;
    bool capital = true;
    for (char c : words) {
        // A run of other characters is dropped and capitalises the next letter once: "8 MB,
        // page-switch" becomes "8MBPageSwitch". The casts matter because isalnum and toupper are
        // undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(c))) {
            capital = true;
            continue;
        }
        name += capital ? static_cast<char>(toupper(static_cast<unsigned char>(c))) : c;
        capital = false;
    }
    return name;
}

std::string WindowState(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HWND focus = test::FocusIn(window);
    char name[64] = "";
    GetClassNameA(focus, name, ARRAYSIZE(name));
    HWND box = test::FindDialog(processId);
    return std::string("visible ") + (IsWindowVisible(window) ? "yes" : "no") + ", minimised " +
           (IsIconic(window) ? "yes" : "no") + ", in front " + (GetForegroundWindow() == window ? "yes" : "no") +
           ", focus in " + (focus ? name : "nothing") +
           (box ? ", a box is open: \"" + test::DialogText(box) + "\"" : "");
}

namespace {
void SnapshotKey(HKEY parent, const std::string& path, std::string& out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    out += "[" + path + "]\n";
    std::vector<std::string> lines;
    for (DWORD i = 0;; ++i) {
        char name[512];
        // Both lengths are input and output of the call, so they are set again for each value.
        DWORD nameLength = ARRAYSIZE(name);
        BYTE data[4096];
        DWORD size = sizeof(data);
        DWORD type = 0;
        LONG result = RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS)
            continue;
        char head[600];
        // A DWORD value named Left holding 16 becomes "Left type 4: 10 00 00 00".
        snprintf(head, ARRAYSIZE(head), "%s type %lu:", name, type);
        std::string line = head;
        for (DWORD b = 0; b < size; ++b) {
            char hex[4];
            snprintf(hex, ARRAYSIZE(hex), " %02x", data[b]);
            line += hex;
        }
        lines.push_back(line + "\n");
    }
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD length = ARRAYSIZE(name);
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.push_back(name);
    }
    // Closed before the recursion, which opens each child by its full path from parent, so no
    // handles pile up with depth.
    RegCloseKey(key);
    // The registry promises no enumeration order; sorting lets two snapshots with the same content
    // compare equal.
    std::sort(lines.begin(), lines.end());
    std::sort(children.begin(), children.end());
    for (const std::string& line : lines)
        out += line;
    for (const std::string& child : children)
        SnapshotKey(parent, path + "\\" + child, out);
}
}

std::string RegistrySnapshot()
{
    std::string out;
    SnapshotKey(HKEY_CURRENT_USER, test::MainKey, out);
    return out;
}

}

namespace faults {

bool TypingLeft(const std::string& folder, const std::string& page)
{
    const std::string history = folder + "\\history\\" + page;
    for (const std::string& name : test::FilesIn(history)) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // The length check comes before the suffix test: for the 7 characters "typing ", size() -
        // 8 would wrap and compare would throw. An empty journal does not count as typing left.
        if (name.compare(0, 7, "typing ") == 0 && name.size() > 8 &&
            name.compare(name.size() - 8, 8, ".journal") == 0 &&
            GetFileAttributesExA((history + "\\" + name).c_str(), GetFileExInfoStandard, &data) &&
            (data.nFileSizeLow | data.nFileSizeHigh) != 0)
            return true;
    }
    return false;
}

bool ShowPastNotice(test::Program& program)
{
    test::SendChord({VK_SCROLL});
    // The box has to be gone before the wait below, which wants the focus in the edit control.
    if (WaitForWarning(program.ProcessId()).empty() || !DismissBox(program.ProcessId()))
        return false;
    const bool shown = test::WaitUntilActivated([&] { return program.IsShown() && program.Focus() == program.Edit(); });
    test::PressKeys({VK_SCROLL});
    return shown;
}

}
