// The global hot key that shows the window: its registration, change and name.
#pragma once
#include "store/HotKeySetting.h"
#include <windows.h>
#include <functional>
#include <string>

constexpr char HotKeyAtomName[] = "HALVO::QPD::SHOW";

// The show key's setting, its two identifiers (a change registers the new key
// under the one not in use), the one in use, and whether it could be
// registered: without it the window must stay reachable from the task bar.
struct ShowHotKey {
    HotKeySetting setting;
    ATOM atom = 0;
    ATOM spareAtom = 0;
    ATOM id = 0;
    bool registered = false;
};

// The key and MOD_ flags of a stored setting; 0 is Scroll Lock alone.
UINT HotKeyVirtualKey(DWORD setting);
UINT HotKeyModifiers(DWORD setting);
DWORD MakeHotKeySetting(UINT virtualKey, UINT modifiers);

// Whether the hot key dialog could give the setting: 0 or Scroll Lock alone,
// else a key with Ctrl, Alt or Win among its modifiers and no other flags.
bool IsAllowedHotKey(DWORD setting);

// The hot key control's word (key, HOTKEYF_ flags) to a setting and back.
DWORD HotKeyFromControl(WORD controlValue);
WORD HotKeyToControl(DWORD setting);

// "Scroll Lock", "Ctrl+Alt+Q": the modifiers, then the key's name as the system gives it.
std::string HotKeyName(DWORD setting);

// Registers the stored key on the window; warns, naming it, when another program holds it.
void RegisterShowHotKey(HWND window);
void UnregisterShowHotKey(HWND window);

// Registers setting in place of the current key, which stays registered until
// the new one is; then stores it. False when another program holds it, or
// the Linux desktop has it for something else (said in refusal).
bool ChangeShowHotKey(HWND window, DWORD setting, std::wstring* refusal = nullptr);

// Registers the key under whichever of a key's two identifiers (atom, and the
// spare one, added by spareName at the first change) is not in use, then lets
// the one in use go: the old key works until the new one does. False, with
// everything as it was, when another program holds the key or accepted,
// asked once the key is registered, says no.
bool RegisterInTurn(HWND window, ATOM& id, ATOM atom, ATOM& spareAtom, const char* spareName, bool& registered,
                    UINT modifiers, UINT virtualKey, const std::function<bool()>& accepted = {});

// Interface text textId with its "%s" replaced by the key's name.
std::wstring ComposeKeyText(UINT textId, DWORD setting);
