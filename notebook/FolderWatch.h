// A change notification on the pages folder: a thread waits on it and tells
// the main window, so a page file written by a sync engine is seen at once
// and nothing is polled.
#pragma once
#include <windows.h>
#include <string>

class FolderWatch {
public:
    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch() { Stop(); }

    // Posts message to window after each change of a file's name, size or
    // time in folder (not below it). False when the system gives no notification.
    bool Start(const std::string& folder, HWND window, UINT message);
    void Stop();
    bool Running() const { return thread != nullptr; }

private:
    static DWORD WINAPI Run(void* self);
    HANDLE change = INVALID_HANDLE_VALUE;
    HANDLE stop = nullptr;
    HANDLE thread = nullptr;
    HWND window = nullptr;
    UINT message = 0;
};
