// Shut-down reasons, from user32 where the system has them (Vista and later).
#include "app/ShutdownReason.h"
#include "app/Messages.h"
#include "store/SystemLibrary.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <string>

namespace {
using CreateReasonProc = BOOL(WINAPI*)(HWND, LPCWSTR);
using DestroyReasonProc = BOOL(WINAPI*)(HWND);

// user32 from the system folder by its full name, never a file of that name
// in the current directory.
template <typename Proc>
Proc FindInUser32(const char* function)
{
    static HMODULE user32 = LoadSystemLibrary("user32.dll");
    return FindProc<Proc>(user32, function);
}

bool reasonGiven = false;
}

void BlockShutdown(HWND window, const char* pageName)
{
    auto create = FindInUser32<CreateReasonProc>("ShutdownBlockReasonCreate");
    if (!create)
        return;
    std::wstring reason = InterfaceText(IDS_LOGOFF_UNSAVED);
    InsertAtMarker(reason, AnsiToWide(pageName));
    reasonGiven = create(window, reason.c_str()) != FALSE;
}

void AllowShutdown(HWND window)
{
    if (!reasonGiven)
        return;
    auto destroy = FindInUser32<DestroyReasonProc>("ShutdownBlockReasonDestroy");
    if (destroy)
        destroy(window);
    reasonGiven = false;
}
