// Loading interface texts and showing warnings.
#include "app/Messages.h"
#include "app/AppState.h"
#include "notebook/ModuleStrings.h"
#include "res/resource.h"
#include <string>

int LoadInterfaceText(UINT id, char* buffer, int size)
{
    int length = LoadModuleString(gAppState->resourceModule, id, buffer, size);
    if (length == 0)
        length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, size);
    return length;
}

bool InsertAtMarker(std::string& text, const std::string& insert)
{
    size_t marker = text.find("%s");
    if (marker == std::string::npos)
        return false;
    text.replace(marker, 2, insert);
    return true;
}

void ShowWarning(HWND owner, const char* text)
{
    if (gAppState->sessionEnded)
        return;
    char caption[50];
    LoadInterfaceText(IDS_WARNING_CAPTION, caption, ARRAYSIZE(caption));
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONWARNING);
}

namespace {
// String textId, the path and the system's reason for error, composed rather
// than formatted: the string comes from a language module.
std::string WriteWarningText(UINT textId, const char* path, DWORD error)
{
    char reason[300] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   reason, ARRAYSIZE(reason), nullptr);
    char message[300];
    LoadInterfaceText(textId, message, ARRAYSIZE(message));
    return std::string(message) + "\n\n" + path + "\n\n" + reason;
}
}

void ShowWriteWarning(HWND owner, UINT textId, const char* path, DWORD error)
{
    ShowWarning(owner, WriteWarningText(textId, path, error).c_str());
}

bool AskToCloseUnsaved(HWND owner, const char* path, DWORD error)
{
    if (gAppState->sessionEnded)
        return true;
    char question[300];
    LoadInterfaceText(IDS_CLOSE_UNSAVED, question, ARRAYSIZE(question));
    std::string text = WriteWarningText(IDS_SAVE_FAILED, path, error) + "\n" + question;
    char caption[50];
    LoadInterfaceText(IDS_WARNING_CAPTION, caption, ARRAYSIZE(caption));
    // Staying is the default, so a hasty Enter keeps the text.
    return MessageBoxA(owner, text.c_str(), caption, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
}
