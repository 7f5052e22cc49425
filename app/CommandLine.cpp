// Command-line switches, the usage box, and the requests to the running instance.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "res/resource.h"
#include <cstring>

namespace {
constexpr DWORD QuitWaitMs = 10000;
constexpr DWORD StartWaitMs = 10000;

StartCommand SwitchOf(const char* word, size_t length)
{
    if (length < 2 || (word[0] != '/' && word[0] != '-'))
        return StartCommand::Unknown;
    if (length == 5 && _strnicmp(word + 1, "show", 4) == 0)
        return StartCommand::Show;
    if (length == 5 && _strnicmp(word + 1, "quit", 4) == 0)
        return StartCommand::Quit;
    if (length == 12 && _strnicmp(word + 1, "quitifsaved", 11) == 0)
        return StartCommand::QuitIfSaved;
    if (length == 6 && _strnicmp(word + 1, "purge", 5) == 0)
        return StartCommand::Purge;
    return StartCommand::Unknown;
}

void ShowUsage(HINSTANCE instance)
{
    // Before any settings are read: the built-in texts.
    char text[300];
    LoadStringA(instance, IDS_USAGE, text, ARRAYSIZE(text));
    MessageBoxA(nullptr, text, "quirpad", MB_OK | MB_ICONINFORMATION);
}

// Starts at the same moment would all find no window yet. The first start
// holds this mutex for as long as it runs; a later one waits for its window.
constexpr char InstanceMutexName[] = "Local\\QUIRPAD";

bool IsFirstInstance()
{
    CreateMutexA(nullptr, FALSE, InstanceMutexName);
    return GetLastError() != ERROR_ALREADY_EXISTS;
}

// Without taking the mutex: a quit must not keep a start beside it waiting.
bool IsAnotherStarting()
{
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, InstanceMutexName);
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
}

HWND WaitForRunningWindow()
{
    HWND running = nullptr;
    for (DWORD waited = 0; waited < StartWaitMs && !(running = FindWindowA(MainWindowClass, nullptr)); waited += 50)
        Sleep(50);
    return running;
}

// A start without switches: restored if minimised and brought forward.
void BringForward(HWND running)
{
    if (IsIconic(running))
        ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    PostMessageA(running, WM_QUIRPAD_KEEP_REACHABLE, 0, 0);
}

void ShowRunning(HWND running)
{
    // The user started this process, so it may bring a window forward; the
    // running instance may only with that right handed on.
    DWORD processId = 0;
    GetWindowThreadProcessId(running, &processId);
    AllowSetForegroundWindow(processId);
    SendMessageTimeoutA(running, WM_QUIRPAD_SHOW, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

// The name of the page that the running instance could not save, to the
// standard output that the setup reads, when this start has one.
void TellUnsavedPage(DWORD_PTR answer)
{
    char name[256] = "";
    if (answer < 0xC000 || answer > 0xFFFF)
        return;
    const ATOM atom = static_cast<ATOM>(answer);
    UINT length = GlobalGetAtomNameA(atom, name, ARRAYSIZE(name));
    GlobalDeleteAtom(atom);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (length && output && output != INVALID_HANDLE_VALUE)
        WriteFile(output, name, length, &written, nullptr);
}

// Closes the running instance as its close button does (ifSaved: only when
// it could save, answering at once); 0 once it has ended, else the exit code.
int QuitRunning(HWND running, bool ifSaved)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(running, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (ifSaved) {
        DWORD_PTR answer = QuitAnswerEnding;
        if (SendMessageTimeoutA(running, WM_QUIRPAD_QUIT, QuitOnlyIfSaved, 0, SMTO_ABORTIFHUNG, QuitWaitMs,
                                &answer) &&
            answer != QuitAnswerEnding) {
            TellUnsavedPage(answer);
            if (process)
                CloseHandle(process);
            return QuitCannotSave;
        }
    } else {
        PostMessageA(running, WM_QUIRPAD_QUIT, 0, 0);
    }
    bool ended;
    if (process) {
        ended = WaitForSingleObject(process, QuitWaitMs) == WAIT_OBJECT_0;
        CloseHandle(process);
    } else {
        DWORD waited = 0;
        for (; waited < QuitWaitMs && IsWindow(running); waited += 50)
            Sleep(50);
        ended = !IsWindow(running);
    }
    return ended ? 0 : 1;
}
}

StartCommand ParseCommandLine(const char* arguments)
{
    StartCommand command = StartCommand::None;
    const char* at = arguments ? arguments : "";
    for (;;) {
        while (*at == ' ' || *at == '\t')
            ++at;
        if (!*at)
            return command;
        size_t length = strcspn(at, " \t");
        StartCommand word = SwitchOf(at, length);
        if (word == StartCommand::Unknown || (command != StartCommand::None && command != word))
            return StartCommand::Unknown;
        command = word;
        at += length;
    }
}

bool HandToRunningInstance(HINSTANCE instance, StartCommand command, int& exitCode)
{
    exitCode = 0;
    if (command == StartCommand::Unknown) {
        ShowUsage(instance);
        exitCode = 1;
        return true;
    }
    HWND running = FindWindowA(MainWindowClass, nullptr);
    if (!running) {
        bool quit = command == StartCommand::Quit || command == StartCommand::QuitIfSaved;
        // Nothing runs: a quit has nothing to do, anything else starts.
        if (quit ? !IsAnotherStarting() : IsFirstInstance())
            return quit;
        running = WaitForRunningWindow();
        if (!running)
            return true;
    }
    switch (command) {
    case StartCommand::Show: ShowRunning(running); break;
    case StartCommand::Quit: exitCode = QuitRunning(running, false); break;
    case StartCommand::QuitIfSaved: exitCode = QuitRunning(running, true); break;
    default: BringForward(running); break;
    }
    return true;
}
