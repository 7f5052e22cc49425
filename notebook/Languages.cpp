// Interface languages: the modules in "lang" under the current directory, and the menu texts.
#include "app/AppState.h"
#include "app/Messages.h"
#include "app/Theme.h"
#include "res/resource.h"
#include <cstring>

#ifndef LOAD_LIBRARY_AS_IMAGE_RESOURCE
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#endif

namespace {
// A language module is only read, never run: the current directory may be a
// download folder or a shared drive, and a module loaded as a library would
// run its entry point and TLS callbacks inside the program. Mapped as an
// image, the system also refuses a file that is truncated or not a module at
// all; a system that does not know that flag (it came after XP) refuses it as
// a parameter, and the module is then mapped as a plain data file.
HMODULE LoadAsData(const char* path)
{
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
        module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

// "<current directory>\\lang\\<file>"; false when it does not fit in MAX_PATH.
bool BuildModulePath(const char* file, char (&path)[MAX_PATH])
{
    DWORD length = GetCurrentDirectoryA(ARRAYSIZE(path), path);
    if (length == 0 || length >= ARRAYSIZE(path))
        return false;
    static const char folder[] = "\\lang\\";
    if (length + strlen(folder) + strlen(file) + 1 > ARRAYSIZE(path))
        return false;
    strcat(path, folder);
    strcat(path, file);
    return true;
}
}

std::wstring LanguageDisplayName(const LanguageEntry& entry)
{
    wchar_t name[64] = L"";
    MultiByteToWideChar(1251, 0, entry.displayName, -1, name, ARRAYSIZE(name));
    return name;
}

HMODULE AppState::LoadLanguageModule(int row)
{
    if (row == 0)
        return GetModuleHandleA(nullptr);
    if (row < 0 || row >= LanguageCount)
        return nullptr;
    char path[MAX_PATH];
    if (!BuildModulePath(languages[row].moduleFile, path))
        return nullptr;
    return LoadAsData(path);
}

bool AppState::IsLanguageAvailable(int row)
{
    if (row == 0)
        return true;
    // Mapped as data, a module costs about a millisecond to look at, so a
    // file that is there but damaged is found now and its row grayed.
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
    SaveSettings();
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
        {bookmarksMenu, CMD_PAGE_EARLIER, IDS_MENU_EARLIER},
        // A pop-up item's identifier is the handle of its menu.
        {systemMenu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(bookmarksMenu)), IDS_MENU_PAGES},
        {systemMenu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(languageMenu)), IDS_MENU_LANGUAGE},
        {systemMenu, CMD_FIND, IDS_MENU_FIND},
        {systemMenu, CMD_HOTKEY, IDS_MENU_HOTKEY},
        {systemMenu, CMD_AUTOSTART, IDS_MENU_AUTOSTART},
        {systemMenu, CMD_PAGES_FOLDER, IDS_MENU_PAGES_FOLDER},
        {systemMenu, CMD_ABOUT, IDS_MENU_ABOUT},
    };
    // Set through the wide call, so that the module's letters reach the menu
    // whatever the system's code page is.
    wchar_t text[300];
    MENUITEMINFOW info = {};
    info.cbSize = 44;   // the structure without the fields of later versions
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = text;
    for (const Label& label : labels) {
        // A module from before a text existed leaves it to the built-in one.
        info.cch = LoadInterfaceText(label.text, text, ARRAYSIZE(text));
        SetMenuItemInfoW(label.menu, label.item, FALSE, &info);
    }
    LabelThemeMenu();
}
