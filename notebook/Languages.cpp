// Interface languages: the modules in "lang" under the current directory, and the menu texts.
#include "app/AppState.h"
#include "app/Messages.h"
#include "res/resource.h"
#include <cstring>

HMODULE AppState::LoadLanguageModule(int row)
{
    if (row == 0)
        return GetModuleHandleA(nullptr);
    if (row < 0 || row >= LanguageCount)
        return nullptr;
    char path[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(ARRAYSIZE(path), path);
    if (length == 0 || length >= ARRAYSIZE(path))
        return nullptr;
    static const char folder[] = "\\lang\\";
    const char* file = languages[row].moduleFile;
    if (length + strlen(folder) + strlen(file) + 1 > ARRAYSIZE(path))
        return nullptr;
    strcat(path, folder);
    strcat(path, file);
    return LoadLibraryA(path);
}

bool AppState::IsLanguageAvailable(int row)
{
    if (row == 0)
        return true;
    HMODULE module = LoadLanguageModule(row);
    if (!module)
        return false;
    FreeLibrary(module);
    return true;
}

bool AppState::SelectLanguage(int row)
{
    if (row < 0 || row >= LanguageCount)
        return false;
    HMODULE own = GetModuleHandleA(nullptr);
    if (row == pageList.language && resourceModule == own)
        return true;
    ReleaseLanguageModule();
    if (row == 0) {
        pageList.language = 0;
        resourceModule = own;
        return true;
    }
    resourceModule = LoadLanguageModule(row);
    if (!resourceModule) {
        resourceModule = own;
        return false;
    }
    pageList.language = row;
    return true;
}

void AppState::ReleaseLanguageModule()
{
    if (resourceModule && resourceModule != GetModuleHandleA(nullptr)) {
        FreeLibrary(resourceModule);
        resourceModule = nullptr;
    }
}

bool AppState::SwitchLanguage(int row)
{
    int previous = pageList.language;
    if (!SelectLanguage(row))
        return false;
    CheckMenuItem(languageMenu, previous, MF_BYPOSITION | MF_UNCHECKED);
    CheckMenuItem(languageMenu, row, MF_BYPOSITION | MF_CHECKED);
    LabelMenus();
    return true;
}

void AppState::LabelMenus()
{
    struct Label {
        HMENU menu;
        UINT item;
        UINT text;
    };
    const Label labels[] = {
        {bookmarksMenu, CMD_PAGE_NEW, IDS_PAGE_NEW},
        {bookmarksMenu, CMD_PAGE_EDIT, IDS_PAGE_EDIT},
        {bookmarksMenu, CMD_PAGE_DELETE, IDS_PAGE_DELETE},
        {bookmarksMenu, CMD_PAGE_EXPORT, IDS_PAGE_EXPORT},
        // A pop-up item's identifier is the handle of its menu.
        {systemMenu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(bookmarksMenu)), IDS_MENU_PAGES},
        {systemMenu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(languageMenu)), IDS_MENU_LANGUAGE},
        {systemMenu, CMD_HOTKEY, IDS_MENU_HOTKEY},
        {systemMenu, CMD_AUTOSTART, IDS_MENU_AUTOSTART},
        {systemMenu, CMD_ABOUT, IDS_MENU_ABOUT},
    };
    char text[300];
    MENUITEMINFOA info = {};
    info.cbSize = 44;   // the structure without the fields of later versions
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = text;
    for (const Label& label : labels) {
        // A module from before a text existed leaves it to the built-in one.
        info.cch = LoadInterfaceText(label.text, text, ARRAYSIZE(text));
        SetMenuItemInfoA(label.menu, label.item, FALSE, &info);
    }
}
