// What the Linux launcher quirpad.sh and the program tell each other. Wine
// hands the program the launcher's environment; these variables hold Windows
// paths (the launcher's files seen through drive Z:) or texts:
//   QUIRPAD_KEY_FILE         the program writes its show key there, in the X key
//                            syntax, at start and after each change; the launcher
//                            watches the file and binds that key on the desktop
//   QUIRPAD_KEY_ANSWER       the launcher's answer to each key written: the key,
//                            then an empty line when it is bound, or what holds it,
//                            then a free key it suggests instead (or an empty line)
//   QUIRPAD_CAPTURE_KEY_FILE and QUIRPAD_CAPTURE_KEY_ANSWER: the same for the
//                            capture key, an empty line for none; the launcher
//                            binds it to a command that runs quirpad.exe /capture
//   QUIRPAD_SAVE_PAUSE_MS    the pause after typing before the text is saved:
//                            on Linux the display's end ends the program at once
//   QUIRPAD_BIND_COMMAND     set when the desktop does not let the launcher bind
//                            keys: the command the user binds by hand ...
//   QUIRPAD_BIND_PLACE       ... and where in the desktop's settings
//   QUIRPAD_AUTOSTART        the desktop's autostart entry of quirpad ...
//   QUIRPAD_AUTOSTART_ENTRY  ... and a file with the content it has
// Without the launcher none is set and the program does as on Windows.
#pragma once
#include <windows.h>
#include <string>

// The key of a hot key setting in the X key syntax: the modifiers Control,
// Alt, Shift and Mod4 (the Windows key), then the key's X name, joined by
// "+": "Scroll_Lock", "Control+Alt+F9". Empty for a key with no X name.
std::string XKeyName(DWORD setting);

// The show key and the capture key each have a key file and an answer file.
enum class LauncherKey { Show, Capture };

// Writes the key to its key file, one line, for the launcher to bind; the
// capture key's 0 (none) is an empty line, which unbinds it.
void TellLauncherKey(DWORD setting, LauncherKey which = LauncherKey::Show);

// Writes the key as TellLauncherKey does and waits for the launcher's answer;
// false when the desktop has the key for something else, with the text that
// says so in refusal. True without a launcher that answers.
bool LauncherBindsKey(DWORD setting, std::wstring& refusal, LauncherKey which = LauncherKey::Show);

// What the launcher answered to the key: its holder and a free key, as the
// start-up warning says it, or briefly as "Hot key..." does; empty when it is
// bound or unanswered.
std::wstring LauncherRefusal(DWORD setting, bool brief, LauncherKey which = LauncherKey::Show);

// Looks for the launcher's answer to the show key of a start for a while, and
// warns, naming the key, its holder and a free key, when it is held.
void WatchLauncherAnswer(HWND window);

// The pause before an automatic save: the launcher's, or the standard one.
UINT LauncherSavePauseMs(UINT standard);

// What the user must do to show quirpad with the key on this desktop, when
// the launcher cannot bind it; empty when it can or there is no launcher.
std::wstring LauncherBindHint(DWORD setting);

// The entry is there and not turned off the desktop's way (Hidden=true,
// X-GNOME-Autostart-enabled=false).
bool IsLauncherAutostartOn(const std::string& entry);

// The autostart entry and the file with its content, when the launcher gives them.
bool LauncherAutostart(std::string& entry, std::string& content);

// Makes the entry (its folders first) as a copy of content, or removes it.
bool SetLauncherAutostart(const std::string& entry, const std::string& content, bool on);
