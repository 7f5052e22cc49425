// The edit control's context menu, built afresh for each show so that its
// texts follow the interface language and its items the text's state.
#include "app/EditMenu.h"
#include "app/AppState.h"
#include "app/Clipboard.h"
#include "app/Messages.h"
#include "res/resource.h"
#include <string>

namespace {
// Rows appear in array order; a separator row's text and keys are never read, so its keys may be
// null.
struct EditMenuItem {
    UINT command;   // 0: a separator
    UINT text;
    const wchar_t* keys;
};

// The key names are only label text beside each item; this table binds no key.
const EditMenuItem Items[] = {
    {CMD_EDIT_UNDO, IDS_EDIT_UNDO, L"Ctrl+Z"},
    {CMD_EDIT_REDO, IDS_EDIT_REDO, L"Ctrl+Y"},
    {0, 0, nullptr},
    {CMD_EDIT_CUT, IDS_EDIT_CUT, L"Ctrl+X"},
    {CMD_EDIT_COPY, IDS_EDIT_COPY, L"Ctrl+C"},
    {CMD_EDIT_PASTE, IDS_EDIT_PASTE, L"Ctrl+V"},
    {CMD_EDIT_DELETE, IDS_EDIT_DELETE, L"Del"},
    {0, 0, nullptr},
    {CMD_EDIT_SELECT_ALL, IDS_EDIT_SELECT_ALL, L"Ctrl+A"},
};

bool Enabled(HWND edit, UINT command)
{
    AppState& app = *gAppState;
    const Page* page = app.pageList.GetCurrent();
    const bool writable = (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) == 0;
    DWORD begin = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
    const bool selection = begin != end;
    switch (command) {
    case CMD_EDIT_UNDO: return writable && app.undo.NextUndo(page) != nullptr;
    case CMD_EDIT_REDO: return writable && app.undo.NextRedo(page) != nullptr;
    case CMD_EDIT_CUT:
    case CMD_EDIT_DELETE: return writable && selection;
    case CMD_EDIT_COPY: return selection;
    case CMD_EDIT_PASTE: return writable && ClipboardHasText();
    case CMD_EDIT_SELECT_ALL: {
        const int length = GetWindowTextLengthA(edit);
        return length > 0 && !(begin == 0 && static_cast<int>(end) >= length);
    }
    default: return false;
    }
}

// Undo and redo go through AppState, matching where Enabled looked them up; the rest are messages
// the control carries out itself.
void Carry(HWND edit, UINT command)
{
    AppState& app = *gAppState;
    switch (command) {
    case CMD_EDIT_UNDO: app.UndoEdit(); break;
    case CMD_EDIT_REDO: app.RedoEdit(); break;
    case CMD_EDIT_CUT: SendMessageA(edit, WM_CUT, 0, 0); break;
    case CMD_EDIT_COPY: SendMessageA(edit, WM_COPY, 0, 0); break;
    case CMD_EDIT_PASTE: SendMessageA(edit, WM_PASTE, 0, 0); break;
    case CMD_EDIT_DELETE: SendMessageA(edit, WM_CLEAR, 0, 0); break;
    case CMD_EDIT_SELECT_ALL: SendMessageA(edit, EM_SETSEL, 0, -1); break;
    }
}
}

HMENU BuildEditMenu(HWND edit)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (const EditMenuItem& item : Items) {
        if (!item.command) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // The tab puts the key name in the menu's right-hand column.
        std::wstring text = InterfaceText(item.text) + L"\t" + item.keys;
        UINT flags = MF_STRING | (Enabled(edit, item.command) ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(menu, flags, item.command, text.c_str());
    }
    return menu;
}

void ShowEditMenu(HWND edit, LPARAM where)
{
    // The words are signed: on a monitor left of the primary one, a low word of 0xFF9C is x =
    // -100, which unsigned would be 65436.
    POINT at = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        // From the keyboard: at the caret.
        DWORD begin = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
        // The answer is in client coordinates, hence the conversion to the screen below.
        LRESULT place = SendMessageA(edit, EM_POSFROMCHAR, end, 0);
        at = {static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place))};
        ClientToScreen(edit, &at);
    }
    SetFocus(edit);
    HMENU menu = BuildEditMenu(edit);
    if (!menu)
        return;
    // The chosen identifier comes back as the result and no WM_COMMAND is sent; 0 means the menu
    // was dismissed.
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, edit, nullptr));
    // The menu belongs to no window, so it must be destroyed here; the command is already a plain
    // number.
    DestroyMenu(menu);
    if (command)
        Carry(edit, command);
}
