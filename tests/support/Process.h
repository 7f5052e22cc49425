// A process that a test or the benchmark starts and watches.
#pragma once
#include <windows.h>
#include <string>

namespace test {

// Ended (exit code 99) when the object goes, if it still runs.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // Starts exe with folder as its current directory and the quoted exe,
    // then arguments, as its command line. A process started before is let go.
    bool Start(const std::string& exe, const std::string& folder, const std::string& arguments = "");
    // The same with the given standard input and standard error (null for
    // none); the process inherits those two handles only.
    bool StartWithHandles(const std::string& exe, const std::string& folder, const std::string& arguments,
                          HANDLE input, HANDLE error);
    // The same for paths whose letters the ANSI code page may lack.
    bool Start(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments = L"");
    bool Running() const;
    bool WaitForEnd(DWORD timeoutMs) const;
    // Until it has started up and waits for input in its message loop.
    bool WaitUntilReady(DWORD timeoutMs) const;
    DWORD ExitCode() const;   // STILL_ACTIVE while it runs
    void Kill(DWORD waitMs = 5000);

    DWORD Id() const { return info.dwProcessId; }
    DWORD ThreadId() const { return info.dwThreadId; }
    HANDLE Handle() const { return info.hProcess; }

private:
    void Release();
    PROCESS_INFORMATION info = {};
};

}
