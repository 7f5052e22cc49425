// Command-line switches, the usage box, and the requests to the running instance.
#include "app/CommandLine.h"
#include "app/Append.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "res/resource.h"
#include <cstring>
#include <vector>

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
    if (length == 13 && _strnicmp(word + 1, "uninstalling", 12) == 0)
        return StartCommand::PurgeByUninstaller;
    if (length == 7 && _strnicmp(word + 1, "append", 6) == 0)
        return StartCommand::Append;
    if (length == 8 && _strnicmp(word + 1, "capture", 7) == 0)
        return StartCommand::Capture;
    return StartCommand::Unknown;
}

// The next argument as the C run-time splits a command line: white space
// separates, double quotes group, 2n backslashes before a quote give n and
// the quote groups, 2n + 1 give n and a plain quote. False at the end.
bool NextArgument(const char*& at, std::string& argument)
{
    while (*at == ' ' || *at == '\t')
        ++at;
    if (!*at)
        return false;
    argument.clear();
    bool quoted = false;
    while (*at && (quoted || (*at != ' ' && *at != '\t'))) {
        size_t backslashes = 0;
        while (at[backslashes] == '\\')
            ++backslashes;
        if (at[backslashes] == '"') {
            argument.append(backslashes / 2, '\\');
            at += backslashes;
            if (backslashes % 2) {
                argument += '"';
            } else if (quoted && at[1] == '"') {
                argument += '"';   // "" inside quotes: one quote, still quoted
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else if (backslashes) {
            argument.append(backslashes, '\\');
            at += backslashes;
        } else {
            argument += *at++;
        }
    }
    return true;
}

// "/append <page> <text>" and nothing more; None when the line has no
// "/append" at all, so that the other switches are read as before.
StartCommand ParseAppend(const char* arguments, AppendArguments* append)
{
    std::vector<std::string> words;
    std::string word;
    bool mentioned = false;
    for (const char* at = arguments; NextArgument(at, word);) {
        if (SwitchOf(word.c_str(), word.size()) == StartCommand::Append)
            mentioned = true;
        words.push_back(word);
    }
    if (!mentioned)
        return StartCommand::None;
    if (words.size() != 3 || SwitchOf(words[0].c_str(), words[0].size()) != StartCommand::Append)
        return StartCommand::WrongAppend;
    if (append) {
        append->page = words[1];
        append->text = words[2];
    }
    return StartCommand::Append;
}

void ShowUsage(HINSTANCE instance)
{
    // Before any settings are read: the built-in texts.
    char text[600];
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

// An append needs a window to go to, but this start must end with the
// append's result: a start without switches is made to be the instance,
// hidden. Appends that find none at the same moment take turns here, so only
// the first starts one.
HWND FindOrStartHidden()
{
    HWND running = FindWindowA(MainWindowClass, nullptr);
    if (running)
        return running;
    HANDLE turn = CreateMutexA(nullptr, FALSE, "Local\\QUIRPAD::APPEND::START");
    if (turn)
        WaitForSingleObject(turn, StartWaitMs);
    running = FindWindowA(MainWindowClass, nullptr);
    if (!running && !IsAnotherStarting()) {
        char exe[MAX_PATH], folder[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, ARRAYSIZE(exe));
        GetProgramFolder(folder, ARRAYSIZE(folder));
        std::string commandLine = std::string("\"") + exe + "\"";
        // None of this start's handles: a script reading its output must not
        // wait for the instance's end.
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started = {};
        if (CreateProcessA(exe, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &started)) {
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
        }
    }
    if (!running)
        running = WaitForRunningWindow();
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
    return running;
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

StartCommand ParseCommandLine(const char* arguments, AppendArguments* append)
{
    StartCommand command = ParseAppend(arguments ? arguments : "", append);
    if (command != StartCommand::None)
        return command;
    const char* at = arguments ? arguments : "";
    // "/uninstalling" is the uninstaller's word beside "/purge", and nothing alone.
    bool uninstalling = false;
    for (;;) {
        while (*at == ' ' || *at == '\t')
            ++at;
        if (!*at)
            break;
        size_t length = strcspn(at, " \t");
        StartCommand word = SwitchOf(at, length);
        at += length;
        if (word == StartCommand::PurgeByUninstaller && !uninstalling) {
            uninstalling = true;
            continue;
        }
        if (word == StartCommand::Unknown || word == StartCommand::Append || word == StartCommand::PurgeByUninstaller ||
            (command != StartCommand::None && command != word))
            return StartCommand::Unknown;
        command = word;
    }
    if (!uninstalling)
        return command;
    return command == StartCommand::Purge ? StartCommand::PurgeByUninstaller : StartCommand::Unknown;
}

bool HandToRunningInstance(HINSTANCE instance, StartCommand command, int& exitCode, const AppendArguments& append)
{
    exitCode = 0;
    if (command == StartCommand::Unknown || command == StartCommand::WrongAppend) {
        ShowUsage(instance);
        exitCode = command == StartCommand::WrongAppend ? 2 : 1;
        return true;
    }
    if (command == StartCommand::Append) {
        exitCode = SendAppend(FindOrStartHidden(), append.page, append.text);
        return true;
    }
    if (command == StartCommand::Capture) {
        HWND running = FindOrStartHidden();
        DWORD_PTR answer = 0;
        bool added = running && SendMessageTimeoutA(running, WM_QUIRPAD_CAPTURE, 0, 0, SMTO_ABORTIFHUNG,
                                                    StartWaitMs, &answer) && answer == CaptureAnswerAdded;
        exitCode = added ? 0 : 1;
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
