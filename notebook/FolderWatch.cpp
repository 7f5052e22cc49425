// The pages folder's change notification, waited on by a thread of its own.
#include "notebook/FolderWatch.h"

bool FolderWatch::Start(const std::string& folder, HWND target, UINT notifyMessage)
{
    Stop();
    change = FindFirstChangeNotificationA(folder.c_str(), FALSE,
                                          FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                              FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change == INVALID_HANDLE_VALUE)
        return false;
    stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    window = target;
    message = notifyMessage;
    thread = stop ? CreateThread(nullptr, 0, Run, this, 0, nullptr) : nullptr;
    if (!thread) {
        Stop();
        return false;
    }
    return true;
}

void FolderWatch::Stop()
{
    if (thread) {
        SetEvent(stop);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        thread = nullptr;
    }
    if (stop) {
        CloseHandle(stop);
        stop = nullptr;
    }
    if (change != INVALID_HANDLE_VALUE) {
        FindCloseChangeNotification(change);
        change = INVALID_HANDLE_VALUE;
    }
}

DWORD WINAPI FolderWatch::Run(void* self)
{
    FolderWatch& watch = *static_cast<FolderWatch*>(self);
    const HANDLE waits[] = {watch.stop, watch.change};
    // The window thread looks at the files; this one only tells it, and a
    // burst of changes is one look there (it waits a moment first).
    while (WaitForMultipleObjects(ARRAYSIZE(waits), waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        PostMessageA(watch.window, watch.message, 0, 0);
        if (!FindNextChangeNotification(watch.change))
            break;
    }
    return 0;
}
