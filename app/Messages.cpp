// Loading interface texts and showing warnings.
#include "app/Messages.h"
#include "app/AppState.h"
#include "res/resource.h"
#include <string>

int LoadInterfaceText(UINT id, char* buffer, int size)
{
    int length = LoadStringA(gAppState->resourceModule, id, buffer, size);
    if (length == 0)
        length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, size);
    return length;
}

void ShowWarning(HWND owner, const char* text)
{
    if (gAppState->sessionEnded)
        return;
    char caption[50];
    LoadInterfaceText(IDS_WARNING_CAPTION, caption, ARRAYSIZE(caption));
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONWARNING);
}

void ShowWriteWarning(HWND owner, UINT textId, const char* path, DWORD error)
{
    char reason[300] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   reason, ARRAYSIZE(reason), nullptr);
    char message[300];
    LoadInterfaceText(textId, message, ARRAYSIZE(message));
    // Composed, not formatted: the message comes from a language module.
    std::string text = std::string(message) + "\n\n" + path + "\n\n" + reason;
    ShowWarning(owner, text.c_str());
}
