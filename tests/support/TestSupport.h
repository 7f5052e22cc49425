// Helpers shared by the tests: scratch folders, the program's registry key,
// files, waiting, and driving the real quirpad.exe with SendInput.
#pragma once
#include "Process.h"
#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

constexpr char MainKey[] = "SOFTWARE\\tolvex\\quirpad";
constexpr char PagesKey[] = "SOFTWARE\\tolvex\\quirpad\\pages";

// Polls condition every few milliseconds, pumping this thread's messages.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
void Pump(DWORD ms);

// Running under Wine rather than Windows.
bool IsWine();

// Call right after the input that makes another window active: waits until
// active() holds and, under Wine, until Wine has let go of the modifier keys
// that the change of the active window releases (see TestSupport.cpp), so that
// the next chord arrives whole.
bool WaitUntilActivated(const std::function<bool()>& active);

// A program's main window: visible, restored and in front.
bool IsInFront(HWND window);
// The window with the keyboard focus in the thread of window, or null.
HWND FocusIn(HWND window);
// Scroll Lock, then waits until the main window is in front with the focus
// in its text; a second press puts the Scroll Lock light back.
bool ShowByHotKey(HWND window);

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "\\" + name; }
private:
    std::string path;
};

// Deletes folder with everything in it.
void RemoveTree(const std::string& folder);

// Deletes the program's whole registry subtree.
void ResetRegistry();
bool KeyExists(const std::string& path);
bool ReadDword(const std::string& path, const char* name, DWORD& value);
bool ReadString(const std::string& path, const char* name, std::string& value);
std::vector<std::string> SubkeyNames(const std::string& path);
void WriteDword(const std::string& path, const char* name, DWORD value);
void WriteString(const std::string& path, const char* name, const std::string& value);
void WriteRaw(const std::string& path, const char* name, DWORD type, const std::string& bytes);
// A value's bytes, of any type up to 256 bytes.
bool ReadRaw(const std::string& path, const char* name, std::string& bytes);
std::string PageKey(const std::string& name);

// Puts text (ANSI bytes) on the clipboard, as copying it in another program does.
bool CopyToClipboard(const std::string& text);

void WriteFileBytes(const std::string& path, const std::string& bytes);
bool ReadFileBytes(const std::string& path, std::string& bytes);
// A sparse file of size bytes, nothing but zeros, so it costs no disk.
void WriteSparseFile(const std::string& path, long long size);
bool FileExists(const std::string& path);
// The file's bytes, or "<none>" when it cannot be read.
std::string FileText(const std::string& path);
FILETIME LastWriteTime(const std::string& path);
// Both leave out the record of what a copy wrote there (notebook/WrittenFiles.h),
// which the program keeps beside its pages, unless withRecords.
std::vector<std::string> FilesIn(const std::string& folder, bool withRecords = false);
// Every file under folder (through links too), by its path below it, with its bytes.
std::map<std::string, std::string> FolderSnapshot(const std::string& folder, const std::string& below = "",
                                                  bool withRecords = false);
// A symbolic link at link to target, made by the host's ln -s under Wine
// (which the program then meets as Windows meets a junction), by
// CreateSymbolicLinkA on Windows. RemoveHostLink removes the link alone.
bool MakeHostLink(const std::string& target, const std::string& link, bool folder);
void RemoveHostLink(const std::string& link);

// The prefix's display scale (LogPixels under HKCU\Control Panel\Desktop) for
// the life of the object; what was there before, or nothing, comes back when
// it goes. Each program reads it as it starts.
class LogPixels {
public:
    explicit LogPixels(DWORD dpi);
    ~LogPixels();
    LogPixels(const LogPixels&) = delete;
    LogPixels& operator=(const LogPixels&) = delete;

private:
    HKEY key = nullptr;
    DWORD old = 0;
    bool had = false;
};

// Folder of the program under test: QUIRPAD_PROGRAM_DIR, else bin beside the tests.
std::string ProgramDir();

// Key input as a user gives it.
void KeyDown(WORD key);
void KeyUp(WORD key);
void SendChord(const std::vector<WORD>& keys);   // all down, then all up, in one go
void PressKeys(const std::vector<WORD>& keys);   // a chord, then a moment for the program
void TypeText(const std::string& text);          // ASCII; '\n' is Enter
void MoveMouse(POINT screen);   // and waits until the cursor is there
void ClickAt(POINT screen, bool right = false);
void ClickWindow(HWND window, POINT client, bool right = false);
// Presses the left button at from, moves to to in steps, and releases it.
void Drag(POINT from, POINT to);

// Top-level windows of a process with the given class, or any class when empty.
std::vector<HWND> ProcessWindows(DWORD processId, const char* className = "");
// The pixels of part of a window's client area (client coordinates) as they
// stand on the screen, row by row.
std::vector<COLORREF> ScreenPixels(HWND window, const RECT& part);
// The pixels of a rectangle of the screen (screen coordinates), read from the
// screen's own DC: what the user sees, whatever process drew it.
std::vector<COLORREF> ScreenPixels(const RECT& screen);
// The whole window as it stands on the screen, its frame included, row by row.
std::vector<COLORREF> WindowPixels(HWND window);

// A window's frame on the screen, and a rectangle as "left,top-right,bottom".
RECT FrameOf(HWND window);
std::string RectText(const RECT& rect);

// The first dialog box (class #32770) of the process, or null.
HWND FindDialog(DWORD processId, const std::string& caption = "");
// A tab's name in another process's tab control, read through a buffer in its memory.
std::string TabTextOf(HANDLE process, HWND tabs, int index);
std::string WindowText(HWND window);
// The window's text as UTF-16 holds it, given in UTF-8: what the window shows
// whatever the code page. A window of another process is read from what the
// system keeps of it (GetWindowTextW), one that keeps its own text (a tool
// tip) through WM_GETTEXT in its wide form.
std::string WideWindowText(HWND window);
// What the window answers to the wide WM_GETTEXTLENGTH and WM_GETTEXT, in
// UTF-8: a window of another process answers through its own procedure, and
// its frame paints its caption from the same answer. "<n of m copied>" when
// the two answers disagree.
std::string AnsweredText(HWND window);
// The texts of a dialog's static controls, joined with newlines, each read
// with read.
std::string DialogText(HWND dialog, std::string (*read)(HWND) = WindowText);

// Starts exe in folder with arguments and waits for its end; its exit code, or ~0u if it hangs.
DWORD RunToEnd(const std::string& exe, const std::string& folder, const std::string& arguments = "",
               DWORD timeoutMs = 10000);

// The real program, started in its own folder with that folder as current directory.
class Program {
public:
    // Copies quirpad.exe (and, with languages, lang\*.dll) into folder.
    explicit Program(const std::string& folder, bool languages = false);
    // The program that is already in folder, as a setup put it there.
    struct InstalledThere {};
    Program(InstalledThere, const std::string& folder);
    // The same in a folder whose name the ANSI code page may not hold
    // (folder then holds its name through the ANSI interfaces).
    explicit Program(const std::wstring& folder);

    // Waits until its main window exists (hidden, unless the arguments show it).
    bool Start(const std::string& arguments = "");
    bool Close(DWORD timeoutMs = 10000); // WM_CLOSE, then waits for the end
    DWORD ExitCode() const { return process.ExitCode(); }   // STILL_ACTIVE while it runs
    bool Running() const { return process.Running(); }
    void Kill() { process.Kill(); }   // also when the object goes

    HWND Window() const { return window; }
    HWND Edit() const;
    HWND Tabs() const;
    HWND PinToolbar() const;
    HWND PageToolbar() const;
    DWORD ProcessId() const { return process.Id(); }

    bool ShowByHotKey() { return test::ShowByHotKey(window); }
    bool IsShown() const { return IsInFront(window); }
    HWND Focus() const { return FocusIn(window); }
    bool InMoveSize() const;          // in the modal loop of a move or resize

    std::string EditText() const;
    int TabCount() const;
    int SelectedTab() const;
    std::string TabText(int index) const;
    RECT TabRect(int index) const;    // in the tab strip's client coordinates
    // Sends a message whose lParam points to a structure, through the program's memory.
    LRESULT SendWithBuffer(HWND target, UINT message, WPARAM wParam, void* data, size_t size) const;

    std::string folder;

private:
    Process process;
    HWND window = nullptr;
    std::wstring wideFolder;
};

// A window of the test process that can take the activation from the program.
class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    void Activate();
    // Activate, then waits until it is the foreground window with the keys
    // whole again (WaitUntilActivated); false when it did not become it.
    bool TakeFocus();
    HWND Handle() const { return window; }
private:
    HWND window = nullptr;
};

}
