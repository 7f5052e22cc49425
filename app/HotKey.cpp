// The show hot key: stored setting, registration, a change without a gap, and its name.
#include "app/HotKey.h"
#include "app/AppState.h"
#include "app/LauncherLink.h"
#include "app/Messages.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {
// A change registers the new key under the identifier not in use, so the old
// one can stay registered until the new one is.
constexpr char SpareHotKeyAtomName[] = "HALVO::QPD::SHOW::NEXT";

bool IsExtendedKey(UINT key)
{
    switch (key) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_SNAPSHOT: case VK_CANCEL:
        return true;
    default:
        return false;
    }
}

std::string KeyName(UINT key)
{
    char name[64] = "";
    LONG scan = static_cast<LONG>(MapVirtualKeyA(key, 0)) << 16;
    if (IsExtendedKey(key))
        scan |= 1 << 24;
    if (scan && GetKeyNameTextA(scan, name, ARRAYSIZE(name)) > 0) {
        // Wine gives the X server's key names, "Scroll_Lock" for the system's "Scroll Lock".
        for (char* c = name; *c; ++c)
            if (*c == '_')
                *c = ' ';
        return name;
    }
    // A key without a scan code on this keyboard: its code at least.
    wsprintfA(name, "0x%02X", key);
    return name;
}
}

UINT HotKeyVirtualKey(DWORD setting)
{
    return setting == 0 ? VK_SCROLL : LOWORD(setting);
}

UINT HotKeyModifiers(DWORD setting)
{
    return setting == 0 ? 0 : HIWORD(setting);
}

bool IsAllowedHotKey(DWORD setting)
{
    UINT key = LOWORD(setting), modifiers = HIWORD(setting);
    if (setting == 0 || (key == VK_SCROLL && modifiers == 0))
        return true;
    // A key alone, or with Shift alone, would be taken from typing in every program.
    return key > 0 && key < 0xFF && (modifiers & ~(MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN)) == 0 &&
           (modifiers & ~MOD_SHIFT) != 0;
}

DWORD MakeHotKeySetting(UINT virtualKey, UINT modifiers)
{
    return MAKELONG(virtualKey, modifiers);
}

// The hot key control swaps the bits of Shift and Alt against RegisterHotKey's.
DWORD HotKeyFromControl(WORD controlValue)
{
    BYTE flags = HIBYTE(controlValue);
    UINT modifiers = (flags & HOTKEYF_CONTROL ? MOD_CONTROL : 0) | (flags & HOTKEYF_ALT ? MOD_ALT : 0) |
                     (flags & HOTKEYF_SHIFT ? MOD_SHIFT : 0);
    return LOBYTE(controlValue) ? MakeHotKeySetting(LOBYTE(controlValue), modifiers) : 0;
}

WORD HotKeyToControl(DWORD setting)
{
    UINT modifiers = HotKeyModifiers(setting);
    BYTE flags = (modifiers & MOD_CONTROL ? HOTKEYF_CONTROL : 0) | (modifiers & MOD_ALT ? HOTKEYF_ALT : 0) |
                 (modifiers & MOD_SHIFT ? HOTKEYF_SHIFT : 0);
    UINT key = HotKeyVirtualKey(setting);
    if (IsExtendedKey(key))
        flags |= HOTKEYF_EXT;
    return MAKEWORD(key, flags);
}

std::string HotKeyName(DWORD setting)
{
    UINT modifiers = HotKeyModifiers(setting);
    std::string name;
    if (modifiers & MOD_WIN)
        name += "Win+";
    if (modifiers & MOD_CONTROL)
        name += "Ctrl+";
    if (modifiers & MOD_ALT)
        name += "Alt+";
    if (modifiers & MOD_SHIFT)
        name += "Shift+";
    return name + KeyName(HotKeyVirtualKey(setting));
}

void RegisterShowHotKey(HWND window)
{
    AppState& app = *gAppState;
    app.hotKey.setting.Load();
    // A stored key the dialog would refuse (set by hand or by another tool)
    // is not taken from every program: Scroll Lock stands in, and the user is
    // told. The stored value stays until a key is chosen.
    const DWORD stored = app.hotKey.setting.value;
    const bool allowed = IsAllowedHotKey(stored);
    if (!allowed)
        app.hotKey.setting.value = 0;
    app.hotKey.atom = GlobalAddAtomA(HotKeyAtomName);
    app.hotKey.id = app.hotKey.atom;
    app.hotKey.registered = RegisterHotKey(window, app.hotKey.id, HotKeyModifiers(app.hotKey.setting.value),
                                          HotKeyVirtualKey(app.hotKey.setting.value)) != 0;
    TellLauncherKey(app.hotKey.setting.value);
    // Wine takes the key, but on a Linux desktop another X client may hold it.
    if (app.hotKey.registered)
        WatchLauncherAnswer(window);
    if (!allowed)
        ShowWarning(window, ComposeKeyText(IDS_HOTKEY_NOT_ALLOWED, stored).c_str());
    if (!app.hotKey.registered)
        ShowWarning(window, ComposeKeyText(IDS_HOTKEY_TAKEN, app.hotKey.setting.value));
}

void UnregisterShowHotKey(HWND window)
{
    UnregisterHotKey(window, gAppState->hotKey.id);
}

bool ChangeShowHotKey(HWND window, DWORD setting, std::wstring* refusal)
{
    AppState& app = *gAppState;
    // The same key again would clash with itself under the other identifier.
    if (app.hotKey.registered && HotKeyVirtualKey(setting) == HotKeyVirtualKey(app.hotKey.setting.value) &&
        HotKeyModifiers(setting) == HotKeyModifiers(app.hotKey.setting.value)) {
        app.hotKey.setting.value = setting;
        app.hotKey.setting.Save();
        TellLauncherKey(setting);
        return true;
    }
    // Under the Linux launcher the desktop binds the key: one it has for
    // something else is refused as a key another program holds is.
    std::wstring held;
    if (!RegisterInTurn(window, app.hotKey.id, app.hotKey.atom, app.hotKey.spareAtom, SpareHotKeyAtomName,
                        app.hotKey.registered, HotKeyModifiers(setting), HotKeyVirtualKey(setting),
                        [&] { return LauncherBindsKey(setting, held); })) {
        if (refusal && !held.empty())
            *refusal = held;
        return false;
    }
    app.hotKey.setting.value = setting;
    app.hotKey.setting.Save();
    return true;
}

bool RegisterInTurn(HWND window, ATOM& id, ATOM atom, ATOM& spareAtom, const char* spareName, bool& registered,
                    UINT modifiers, UINT virtualKey, const std::function<bool()>& accepted)
{
    if (!spareAtom)
        spareAtom = GlobalAddAtomA(spareName);
    ATOM next = id == atom ? spareAtom : atom;
    if (!RegisterHotKey(window, next, modifiers, virtualKey))
        return false;
    // The old key stays until the new one is taken everywhere.
    if (accepted && !accepted()) {
        UnregisterHotKey(window, next);
        return false;
    }
    if (registered)
        UnregisterHotKey(window, id);
    id = next;
    registered = true;
    return true;
}

std::wstring ComposeKeyText(UINT textId, DWORD setting)
{
    std::wstring composed = InterfaceText(textId);
    std::wstring name = AnsiToWide(HotKeyName(setting).c_str());
    if (!InsertAtMarker(composed, name))
        return name + L": " + composed;
    return composed;
}
