// System menu, about box, delete confirmation, page dialog and export.
#include "app/Commands.h"
#include "app/AppState.h"
#include "app/Autostart.h"
#include "app/CommonDialogs.h"
#include "app/FindDialog.h"
#include "app/Messages.h"
#include "app/Theme.h"
#include "dialogs/EarlierTextsDialog.h"
#include "dialogs/HotKeyDialog.h"
#include "dialogs/PageProperties.h"
#include "dialogs/PagesFolderDialog.h"
#include "dialogs/ProgramDialog.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <mbstring.h>
#include <cstring>
#include <string>

namespace {
constexpr int MenuBitmapSize = 12;

// The picture with each pixel made times x times pixels (no blending, as
// LoadImage's own stretching does); the original is freed.
HBITMAP Enlarged(HBITMAP original, int times)
{
    int size = MenuBitmapSize * times;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HBITMAP large = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ oldFrom = SelectObject(from, original);
    HGDIOBJ oldTo = SelectObject(to, large);
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, size, size, from, 0, 0, MenuBitmapSize, MenuBitmapSize, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(original);
    return large;
}

void SetItemBitmap(HMENU menu, UINT item, UINT bitmapId)
{
    // The same picture for both states, so it always shows in the check-mark
    // area, which grows with the DPI. The pixel art grows by whole pixels
    // only, so it stays sharp: twice its size from 192 DPI on.
    int times = static_cast<int>(gAppState->displayScale.Dpi() / BaseDpi);
    HBITMAP bitmap = LoadBitmapA(gAppState->instance, MAKEINTRESOURCEA(bitmapId));
    if (times > 1)
        bitmap = Enlarged(bitmap, times);
    // A picture for an earlier DPI goes once the new one is in its place.
    MENUITEMINFOA old = {};
    old.cbSize = sizeof(old);
    old.fMask = MIIM_CHECKMARKS;
    bool hadOld = GetMenuItemInfoA(menu, item, FALSE, &old) && old.hbmpChecked;
    SetMenuItemBitmaps(menu, item, MF_BYCOMMAND, bitmap, bitmap);
    if (hadOld)
        DeleteObject(old.hbmpChecked);
}

void ShowAbout(HWND window)
{
    const char* version = gAppState->pageList.GetVersion();
    std::wstring text = AnsiToWide(version ? version : "") + L"\n\r\n" + InterfaceText(IDS_ABOUT_NOTICE);
    MessageBoxW(window, text.c_str(), InterfaceText(IDS_ABOUT_CAPTION, 50).c_str(), MB_OK | MB_ICONINFORMATION);
}

void ConfirmDelete(HWND window)
{
    if (MessageBoxW(window, InterfaceText(IDS_DELETE_QUESTION).c_str(), InterfaceText(IDS_DELETE_CAPTION, 50).c_str(),
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    gAppState->DeletePage(gAppState->pageList.currentIndex);
    if (gAppState->pageList.GetCount() == 1)
        EnableDeleteCommand(false);
}

void RunPageProperties(HWND window, int mode)
{
    gAppState->dialogMode = mode;
    RunProgramDialog(IDD_PAGE_PROPERTIES, window, PagePropertiesProc);
}

// The save dialog's own question, for a file of the name the export writes.
bool ConfirmReplace(HWND window, const char* path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return true;
    std::wstring text = AnsiToWide(path) + L" " + InterfaceText(IDS_REPLACE_QUESTION);
    return MessageBoxW(window, text.c_str(), InterfaceText(IDS_PAGE_EXPORT, 50).c_str(),
                       MB_YESNO | MB_ICONWARNING) == IDYES;
}

void ExportPage(HWND window)
{
    // The dialog accepts up to MAX_PATH - 1 characters; the buffer keeps room
    // for the extension beyond that.
    char path[MAX_PATH + 4];
    path[0] = '\0';
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = 76;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = "*.txt\0*.txt\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // The dialog asked about the name as typed; a name that gets ".txt" only
    // now is asked about again, and "No" goes back to the dialog.
    do {
        if (!ShowSaveDialog(dialog))
            return;
    } while (AppendTextExtension(path) && !ConfirmReplace(window, path));
    if (!gAppState->WriteEditText(path))
        ShowWriteWarning(window, IDS_EXPORT_FAILED, path, GetLastError());
}
}

bool AppendTextExtension(char* path)
{
    const unsigned char* text = reinterpret_cast<const unsigned char*>(path);
    if (_mbsstr(text, reinterpret_cast<const unsigned char*>(".txt")))
        return false;
    strcat(path, ".txt");
    return true;
}

void EnableDeleteCommand(bool enable)
{
    EnableMenuItem(gAppState->bookmarksMenu, CMD_PAGE_DELETE,
                   MF_BYCOMMAND | (enable ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

namespace {
void AppendPageMenu(AppState& app)
{
    app.bookmarksMenu = LoadMenuA(app.instance, MAKEINTRESOURCEA(IDM_BOOKMARKS));
    AppendMenuA(app.systemMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(app.bookmarksMenu), "");
}

void AppendLanguageMenu(AppState& app)
{
    app.languageMenu = CreatePopupMenu();
    for (int row = 0; row < LanguageCount; ++row) {
        UINT state = MF_ENABLED;
        if (row == app.pageList.language)
            state = MF_CHECKED;
        else if (!app.IsLanguageAvailable(row))
            state = MF_GRAYED | MF_DISABLED;
        // Each name in its own letters, whatever the system's code page.
        AppendMenuW(app.languageMenu, MF_STRING | state, app.languages[row].command,
                    LanguageDisplayName(app.languages[row]).c_str());
    }
    AppendMenuA(app.systemMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(app.languageMenu), "");
}

}

void SetMenuBitmaps()
{
    AppState& app = *gAppState;
    SetItemBitmap(app.systemMenu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(app.bookmarksMenu)), IDB_MENU_PAGES);
    SetItemBitmap(app.systemMenu, CMD_ABOUT, IDB_MENU_ABOUT);
    SetItemBitmap(app.bookmarksMenu, CMD_PAGE_NEW, IDB_MENU_NEW);
    SetItemBitmap(app.bookmarksMenu, CMD_PAGE_DELETE, IDB_MENU_DELETE);
    SetItemBitmap(app.bookmarksMenu, CMD_PAGE_EDIT, IDB_MENU_EDIT);
    SetItemBitmap(app.bookmarksMenu, CMD_PAGE_EXPORT, IDB_MENU_EXPORT);
}

// The items after the window's own, in menu order; their texts come from LabelMenus.
void BuildSystemMenu()
{
    AppState& app = *gAppState;
    app.systemMenu = GetSystemMenu(app.mainWindow, FALSE);
    AppendMenuA(app.systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendPageMenu(app);
    AppendLanguageMenu(app);
    AppendMenuA(app.systemMenu, MF_STRING, CMD_FIND, "");
    AppendMenuA(app.systemMenu, MF_STRING, CMD_HOTKEY, "");
    AppendMenuA(app.systemMenu, MF_STRING, CMD_AUTOSTART, "");
    AppendMenuA(app.systemMenu, MF_STRING, CMD_PAGES_FOLDER, "");
    AppendThemeMenu(app.systemMenu);
    AppendMenuA(app.systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(app.systemMenu, MF_STRING, CMD_ABOUT, "");

    // The check mark of "Start with Windows" is set at every opening of the menu.
    SetMenuBitmaps();
    if (app.pageList.GetCount() == 1)
        EnableDeleteCommand(false);
}

bool DispatchCommand(HWND window, WPARAM wParam, LPARAM)
{
    switch (static_cast<DWORD>(wParam)) {
    case CMD_ABOUT:
        ShowAbout(window);
        return true;
    case CMD_LANGUAGE_0:
    case CMD_LANGUAGE_1:
    case CMD_LANGUAGE_2:
        return gAppState->SwitchLanguage(static_cast<int>(wParam - CMD_LANGUAGE_0));
    case CMD_PAGE_NEW:
        RunPageProperties(window, 0);
        return true;
    case CMD_PAGE_EDIT:
        RunPageProperties(window, 1);
        return true;
    case CMD_PAGE_DELETE:
        ConfirmDelete(window);
        return true;
    case CMD_PAGE_EXPORT:
        ExportPage(window);
        return false;
    case CMD_PAGE_EARLIER:
        RunEarlierTextsDialog(window);
        return true;
    case CMD_HOTKEY:
        RunHotKeyDialog(window);
        return true;
    case CMD_AUTOSTART:
        ToggleStartWithWindows(window);
        return true;
    case CMD_FIND:
        OpenFindDialog(window);
        return true;
    case CMD_PAGES_FOLDER:
        RunPagesFolderDialog(window);
        return true;
    default:
        return false;
    }
}
