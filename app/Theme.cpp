// The theme in use: the user's choice over Windows' app mode, and high
// contrast over both. Colours come from the handlers, never from the
// controls' styles, so with the light theme everything is drawn as before.
#include "app/Theme.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "store/RegistryPaths.h"
#include "store/SystemLibrary.h"
#include "res/resource.h"

namespace {
constexpr char PersonalizeKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// The dark caption of the system's own windows; DWM answers an error where
// it has no such attribute (before Windows 10's build 19041, and under Wine).
constexpr DWORD UseImmersiveDarkMode = 20;

// A DWORD value of HKEY_CURRENT_USER, or fallback when there is none.
DWORD UserDword(const char* path, const char* name, DWORD fallback)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value) ? value : fallback;
}

bool HighContrastOn()
{
    HIGHCONTRASTA contrast = {};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

void SetDarkCaption(HWND window, bool dark)
{
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static SetAttribute set = FindProc<SetAttribute>(LoadSystemLibrary("dwmapi.dll"), "DwmSetWindowAttribute");
    if (!set)
        return;
    BOOL value = dark;
    set(window, UseImmersiveDarkMode, &value, sizeof(value));
}

// The choices in menu order, with their commands and texts.
struct ThemeItem {
    ThemeChoice choice;
    UINT command;
    UINT text;
};
constexpr ThemeItem ThemeItems[] = {
    {ThemeChoice::FollowWindows, CMD_THEME_FOLLOW, IDS_THEME_FOLLOW},
    {ThemeChoice::Light, CMD_THEME_LIGHT, IDS_THEME_LIGHT},
    {ThemeChoice::Dark, CMD_THEME_DARK, IDS_THEME_DARK},
};

void CheckChoice(const Theme& theme)
{
    for (const ThemeItem& item : ThemeItems)
        if (item.choice == theme.Choice())
            CheckMenuRadioItem(theme.menu, CMD_THEME_FOLLOW, CMD_THEME_DARK, item.command, MF_BYCOMMAND);
}
}

HBRUSH Theme::Brush(HBRUSH& brush, COLORREF colour)
{
    if (!brush)
        brush = CreateSolidBrush(colour);
    return brush;
}

void Theme::DropBrushes()
{
    for (HBRUSH* brush : {&windowBrush, &barBrush, &tabBrush}) {
        if (*brush)
            DeleteObject(*brush);
        *brush = nullptr;
    }
}

bool Theme::Refresh()
{
    bool wasDark = dark, wasHighContrast = highContrast;
    DWORD stored = UserDword(MainKeyPath, ThemeValueName, 0);
    choice = stored <= static_cast<DWORD>(ThemeChoice::Dark) ? static_cast<ThemeChoice>(stored)
                                                             : ThemeChoice::FollowWindows;
    highContrast = HighContrastOn();
    bool wanted = choice == ThemeChoice::Dark ||
                  (choice == ThemeChoice::FollowWindows && UserDword(PersonalizeKeyPath, "AppsUseLightTheme", 1) == 0);
    dark = wanted && !highContrast;
    return dark != wasDark || highContrast != wasHighContrast;
}

bool Theme::Choose(ThemeChoice chosen)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, MainKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        DWORD value = static_cast<DWORD>(chosen);
        RegSetValueExA(key, ThemeValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
    return Refresh();
}

void AppendThemeMenu(HMENU systemMenu)
{
    Theme& theme = gAppState->theme;
    theme.menu = CreatePopupMenu();
    for (const ThemeItem& item : ThemeItems)
        AppendMenuA(theme.menu, MF_STRING, item.command, "");
    AppendMenuA(systemMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(theme.menu), "");
    CheckChoice(theme);
}

void LabelThemeMenu()
{
    AppState& app = *gAppState;
    if (!app.theme.menu)
        return;
    // Wide, so that the module's letters reach the menu in any code page.
    wchar_t text[300];
    MENUITEMINFOW info = {};
    info.cbSize = 44;   // the structure without the fields of later versions
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = text;
    info.cch = LoadInterfaceText(IDS_MENU_THEME, text, ARRAYSIZE(text));
    SetMenuItemInfoW(app.systemMenu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(app.theme.menu)), FALSE, &info);
    for (const ThemeItem& item : ThemeItems) {
        info.fType = MFT_STRING | MFT_RADIOCHECK;
        info.cch = LoadInterfaceText(item.text, text, ARRAYSIZE(text));
        SetMenuItemInfoW(app.theme.menu, item.command, FALSE, &info);
    }
}

bool OnThemeCommand(WPARAM command, bool& changed)
{
    Theme& theme = gAppState->theme;
    for (const ThemeItem& item : ThemeItems) {
        if (command != item.command)
            continue;
        changed = theme.Choose(item.choice);
        CheckChoice(theme);
        return true;
    }
    return false;
}

bool IsColourSettingChange(WPARAM wParam, LPARAM lParam)
{
    if (wParam == SPI_SETHIGHCONTRAST)
        return true;
    const char* area = reinterpret_cast<const char*>(lParam);
    return area && lstrcmpiA(area, "ImmersiveColorSet") == 0;
}

HBRUSH TextControlColours(HDC dc)
{
    Theme& theme = gAppState->theme;
    if (!theme.Dark())
        return nullptr;
    SetTextColor(dc, DarkPalette::Text);
    SetBkColor(dc, DarkPalette::Window);
    return theme.WindowBrush();
}

void ApplyTheme(HWND mainWindow)
{
    SetDarkCaption(mainWindow, gAppState->theme.Dark());
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
