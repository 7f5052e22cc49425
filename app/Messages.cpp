// Loading interface texts and showing warnings.
#include "app/Messages.h"
#include "app/AppState.h"
#include "notebook/ModuleStrings.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <string>

// Texts are loaded by id, joined by plain concatenation and shown in wide message boxes; both
// write warnings share one composed text. gAppState must be set before a text is loaded or a box
// is asked for, as it holds the resource module and the sessionEnded flag. Once that flag is set,
// no box opens to wait for an answer.
int LoadInterfaceText(UINT id, wchar_t* buffer, int size)
{
    int length = LoadModuleString(gAppState->resourceModule, id, buffer, size);
    if (length == 0)
        length = LoadModuleString(GetModuleHandleA(nullptr), id, buffer, size);
    return length;
}

std::wstring InterfaceText(UINT id, int size)
{
    // A larger size is cut to this buffer's, so a text has at most 299 units before its null.
    wchar_t text[300];
    if (size > static_cast<int>(ARRAYSIZE(text)))
        size = ARRAYSIZE(text);
    LoadInterfaceText(id, text, size);
    return text;
}

void SetCaption(HWND window, const std::wstring& text)
{
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool InsertAtMarker(std::wstring& text, const std::wstring& insert)
{
    // The search runs once, so a "%s" within insert stays as text: "Save %s?" with "a%s" gives
    // "Save a%s?".
    size_t marker = text.find(L"%s");
    if (marker == std::wstring::npos)
        return false;
    text.replace(marker, 2, insert);
    return true;
}

void ShowWarning(HWND owner, const std::wstring& text)
{
    if (gAppState->sessionEnded)
        return;
    MessageBoxW(owner, text.c_str(), InterfaceText(IDS_WARNING_CAPTION, 50).c_str(), MB_OK | MB_ICONWARNING);
}

std::wstring SystemReason(DWORD error)
{
    wchar_t reason[300] = L"";
    // No arguments are passed, so inserts such as %1 must stay unexpanded. An error without a
    // system text leaves reason empty.
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                   ARRAYSIZE(reason), nullptr);
    return reason;
}

namespace {
// String textId, the path and the system's reason for error, composed rather
// than formatted: the string comes from a language module.
std::wstring WriteWarningText(UINT textId, const char* path, DWORD error)
{
    return InterfaceText(textId) + L"\n\n" + AnsiToWide(path) + L"\n\n" + SystemReason(error);
}
}

void ShowWriteWarning(HWND owner, UINT textId, const char* path, DWORD error)
{
    ShowWarning(owner, WriteWarningText(textId, path, error));
}

bool AskToCloseUnsaved(HWND owner, const char* path, DWORD error)
{
    // With the session ended the answer is yes, unasked.
    if (gAppState->sessionEnded)
        return true;
    std::wstring text = WriteWarningText(IDS_SAVE_FAILED, path, error) + L"\n" + InterfaceText(IDS_CLOSE_UNSAVED);
    // Staying is the default, so a hasty Enter keeps the text.
    return MessageBoxW(owner, text.c_str(), InterfaceText(IDS_WARNING_CAPTION, 50).c_str(),
                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
}
