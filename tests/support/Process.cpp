/*
 * Starts a child process and keeps its process and thread handles in one structure until the
 * object is reused or destroyed. Each start first closes the handles of an earlier process without
 * ending it. A failed start leaves the structure zeroed, so a null process handle tells the
 * queries that there is nothing to ask about. Destruction kills a process that still runs, then
 * closes the handles.
 */
#include "Process.h"

namespace test {

Process::~Process()
{
    if (Running())
        Kill();
    Release();
}

void Process::Release()
{
    if (info.hProcess) {
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    info = {};
}

bool Process::Start(const std::string& exe, const std::string& folder, const std::string& arguments)
{
    Release();
    // The quotes keep a path with spaces together as the first argument. CreateProcess takes a
    // writable command line, hence a local string.
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    if (CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                       &info))
        return true;
    info = {};
    return false;
}

bool Process::StartWithHandles(const std::string& exe, const std::string& folder, const std::string& arguments,
                               HANDLE input, HANDLE error)
{
    Release();
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdError = error;
    // A handle is inherited only if it is marked so. The mark is taken off again after the start,
    // so that later children do not receive these handles too.
    for (HANDLE handle : {input, error})
        if (handle)
            SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    bool started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                  &startup, &info) != 0;
    for (HANDLE handle : {input, error})
        if (handle)
            SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    if (started)
        return true;
    info = {};
    return false;
}

bool Process::Start(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments)
{
    Release();
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                       &info))
        return true;
    info = {};
    return false;
}

bool Process::Running() const
{
    // A zero timeout polls: WAIT_TIMEOUT means the process has not ended.
    return info.hProcess && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitForEnd(DWORD timeoutMs) const
{
    return info.hProcess && WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool Process::WaitUntilReady(DWORD timeoutMs) const
{
    return info.hProcess && WaitForInputIdle(info.hProcess, timeoutMs) == 0;
}

DWORD Process::ExitCode() const
{
    // This value is also the answer when no process was started.
    DWORD code = STILL_ACTIVE;
    if (info.hProcess)
        GetExitCodeProcess(info.hProcess, &code);
    return code;
}

void Process::Kill(DWORD waitMs)
{
    // Termination is only requested here and finishes later, hence the wait.
    TerminateProcess(info.hProcess, 99);
    WaitForEnd(waitMs);
}

}
