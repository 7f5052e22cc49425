// The colours the pad is drawn in: the system's (light, and high contrast),
// or a dark palette of its own when the user or Windows' app mode asks for it.
#pragma once
#include <windows.h>

// The user's choice, the DWORD value ThemeValueName under the settings key;
// absent or unknown: follow Windows.
enum class ThemeChoice : DWORD { FollowWindows = 0, Light = 1, Dark = 2 };
constexpr char ThemeValueName[] = "theme";

// The dark palette. Each text colour on its background has a contrast of at
// least 7:1 (the shown tab's text on its lighter face too).
struct DarkPalette {
    static constexpr COLORREF Text = RGB(232, 232, 232);
    static constexpr COLORREF Window = RGB(30, 30, 30);
    static constexpr COLORREF Bar = RGB(43, 43, 43);
    static constexpr COLORREF Tab = RGB(36, 36, 36);
    static constexpr COLORREF ShownTab = RGB(72, 72, 72);
    static constexpr COLORREF Mark = RGB(86, 156, 255);   // the shown tab's outer edge
    static constexpr COLORREF Edge = RGB(96, 96, 96);
};

class Theme {
public:
    Theme() = default;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;
    ~Theme() { DropBrushes(); }

    // Reads the user's choice, Windows' app mode and high contrast again;
    // true when the pad's colours change with them.
    bool Refresh();
    // The pad's own dark palette is in use: never in high contrast, which
    // takes the system's colours only.
    bool Dark() const { return dark; }
    bool HighContrast() const { return highContrast; }
    ThemeChoice Choice() const { return choice; }
    // Stores the user's choice and refreshes.
    bool Choose(ThemeChoice chosen);

    // The system menu's "Colours" pop-up, made once and kept.
    HMENU menu = nullptr;

    // Brushes of the dark palette, made on first use and kept.
    HBRUSH WindowBrush() { return Brush(windowBrush, DarkPalette::Window); }
    HBRUSH BarBrush() { return Brush(barBrush, DarkPalette::Bar); }
    HBRUSH TabBrush() { return Brush(tabBrush, DarkPalette::Tab); }

private:
    static HBRUSH Brush(HBRUSH& brush, COLORREF colour);
    void DropBrushes();
    ThemeChoice choice = ThemeChoice::FollowWindows;
    bool dark = false;
    bool highContrast = false;
    HBRUSH windowBrush = nullptr;
    HBRUSH barBrush = nullptr;
    HBRUSH tabBrush = nullptr;
};

// The WM_SETTINGCHANGE that tells of a new app mode or high contrast.
bool IsColourSettingChange(WPARAM wParam, LPARAM lParam);

// Colours of the main window's text controls (WM_CTLCOLOREDIT, and
// WM_CTLCOLORSTATIC for a read-only page): null for the system's own.
HBRUSH TextControlColours(HDC dc);
// The main window and its children in the colours of the theme in use: the
// caption where the system offers a dark one, and everything drawn again.
// The tool bars take the theme's colours when they are made.
void ApplyTheme(HWND mainWindow);
// The "Colours" pop-up appended to the system menu, its texts from
// the interface language, and the user's choice from it: true when command
// was one of its items, changed when the pad's colours change with it.
void AppendThemeMenu(HMENU systemMenu);
void LabelThemeMenu();
bool OnThemeCommand(WPARAM command, bool& changed);
