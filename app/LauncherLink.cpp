// The launcher's variables read, the key file written, the autostart entry copied.
#include "app/LauncherLink.h"
#include "app/AppState.h"
#include "app/HotKey.h"
#include "app/Messages.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <stdlib.h>

namespace {
// A variable of the environment; empty when it is not set.
std::string Variable(const char* name)
{
    char value[MAX_PATH * 2];
    DWORD length = GetEnvironmentVariableA(name, value, ARRAYSIZE(value));
    return length > 0 && length < ARRAYSIZE(value) ? std::string(value, length) : std::string();
}

struct NamedKey {
    UINT key;
    const char* name;
};

// The keys the hot key control gives that are neither letters, digits nor
// function keys, by their X names.
constexpr NamedKey XKeyNames[] = {
    {VK_SCROLL, "Scroll_Lock"}, {VK_PAUSE, "Pause"}, {VK_SNAPSHOT, "Print"}, {VK_INSERT, "Insert"},
    {VK_DELETE, "Delete"}, {VK_HOME, "Home"}, {VK_END, "End"}, {VK_PRIOR, "Prior"}, {VK_NEXT, "Next"},
    {VK_LEFT, "Left"}, {VK_RIGHT, "Right"}, {VK_UP, "Up"}, {VK_DOWN, "Down"}, {VK_SPACE, "space"},
    {VK_RETURN, "Return"}, {VK_TAB, "Tab"}, {VK_BACK, "BackSpace"}, {VK_ESCAPE, "Escape"},
    {VK_MULTIPLY, "KP_Multiply"}, {VK_ADD, "KP_Add"}, {VK_SUBTRACT, "KP_Subtract"},
    {VK_DECIMAL, "KP_Decimal"}, {VK_DIVIDE, "KP_Divide"}, {VK_OEM_1, "semicolon"}, {VK_OEM_PLUS, "equal"},
    {VK_OEM_COMMA, "comma"}, {VK_OEM_MINUS, "minus"}, {VK_OEM_PERIOD, "period"}, {VK_OEM_2, "slash"},
    {VK_OEM_3, "grave"}, {VK_OEM_4, "bracketleft"}, {VK_OEM_5, "backslash"}, {VK_OEM_6, "bracketright"},
    {VK_OEM_7, "apostrophe"},
};

std::string XName(UINT key)
{
    char name[16] = "";
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        wsprintfA(name, "%c", key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
    else if (key >= VK_F1 && key <= VK_F24)
        wsprintfA(name, "F%u", key - VK_F1 + 1);
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        wsprintfA(name, "KP_%u", key - VK_NUMPAD0);
    else
        for (const NamedKey& named : XKeyNames)
            if (named.key == key)
                return named.name;
    return name;
}

const char* KeyFileVariable(LauncherKey which)
{
    return which == LauncherKey::Show ? "QUIRPAD_KEY_FILE" : "QUIRPAD_CAPTURE_KEY_FILE";
}

const char* AnswerVariable(LauncherKey which)
{
    return which == LauncherKey::Show ? "QUIRPAD_KEY_ANSWER" : "QUIRPAD_CAPTURE_KEY_ANSWER";
}

// The key's line: the show key's 0 is Scroll Lock, the capture key's none.
std::string KeyLine(DWORD setting, LauncherKey which)
{
    return which == LauncherKey::Capture && setting == 0 ? std::string() : XKeyName(setting);
}

// How long the dialog waits for the launcher's answer to a key.
constexpr int LauncherAnswerMs = 5000;

// A file of a few lines (an answer, a desktop entry), read whole up to a
// bound; false when it is not there yet.
bool ReadSmallFile(const std::string& path, std::string& text)
{
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    text.clear();
    char buffer[4096];
    DWORD read = 0;
    BOOL ok = TRUE;
    while (text.size() < 64 * 1024 && (ok = ReadFile(handle, buffer, sizeof(buffer), &read, nullptr)) && read > 0)
        text.append(buffer, read);
    CloseHandle(handle);
    return ok != FALSE;
}

// The next line of text from offset on, without its end; offset moves past it.
std::string NextLine(const std::string& text, size_t& offset)
{
    size_t end = text.find('\n', offset);
    std::string found = text.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
    offset = end == std::string::npos ? text.size() : end + 1;
    while (!found.empty() && (found.back() == '\r' || found.back() == ' ' || found.back() == '\t'))
        found.pop_back();
    return found;
}

// The launcher's answer to the key: empty holder when bound; false when
// there is none for this key (yet). Lines: the key, what holds it, a free key.
bool ReadAnswer(LauncherKey which, const std::string& key, std::string& holder, std::string& freeKey)
{
    std::string answer = Variable(AnswerVariable(which));
    std::string text;
    if (answer.empty() || key.empty() || !ReadSmallFile(answer, text))
        return false;
    size_t offset = 0;
    if (NextLine(text, offset) != key)
        return false;
    holder = NextLine(text, offset);
    freeKey = NextLine(text, offset);
    return true;
}

// The virtual key of an X key name, 0 when the hot key control has none.
UINT KeyOfXName(const std::string& name)
{
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0];
    for (UINT key = VK_F1; key <= VK_F24; ++key)
        if (XName(key) == name)
            return key;
    for (UINT key = VK_NUMPAD0; key <= VK_NUMPAD9; ++key)
        if (XName(key) == name)
            return key;
    for (const NamedKey& named : XKeyNames)
        if (name == named.name)
            return named.key;
    return 0;
}

// "Control+Alt+q" as a hot key setting; false for a name the program has not.
bool SettingOfXKey(const std::string& name, DWORD& setting)
{
    struct Modifier {
        const char* prefix;
        UINT flag;
    };
    constexpr Modifier Modifiers[] = {{"Control+", MOD_CONTROL}, {"Alt+", MOD_ALT}, {"Shift+", MOD_SHIFT}, {"Mod4+", MOD_WIN}};
    UINT modifiers = 0;
    size_t offset = 0;
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& modifier : Modifiers)
            if (name.compare(offset, lstrlenA(modifier.prefix), modifier.prefix) == 0) {
                modifiers |= modifier.flag;
                offset += lstrlenA(modifier.prefix);
                found = true;
            }
    }
    UINT key = KeyOfXName(name.substr(offset));
    if (!key)
        return false;
    setting = key == VK_SCROLL && modifiers == 0 ? 0 : MakeHotKeySetting(key, modifiers);
    return true;
}

// The sentence that names the free key the launcher found, or asks for another.
std::wstring FreeKeyText(const std::string& freeKey, UINT freeTextId, UINT noneTextId)
{
    DWORD setting = 0;
    if (!freeKey.empty() && SettingOfXKey(freeKey, setting))
        return ComposeKeyText(freeTextId, setting);
    return noneTextId ? InterfaceText(noneTextId) : std::wstring();
}

// The launcher's texts are UTF-8 (a shortcut's name may be in any letters).
std::wstring Utf8ToWide(const std::string& text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// Makes the folders of path that are missing, from the top down.
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
}
}

std::string XKeyName(DWORD setting)
{
    std::string key = XName(HotKeyVirtualKey(setting));
    if (key.empty())
        return key;
    UINT modifiers = HotKeyModifiers(setting);
    std::string name;
    if (modifiers & MOD_CONTROL)
        name += "Control+";
    if (modifiers & MOD_ALT)
        name += "Alt+";
    if (modifiers & MOD_SHIFT)
        name += "Shift+";
    if (modifiers & MOD_WIN)
        name += "Mod4+";
    return name + key;
}

void TellLauncherKey(DWORD setting, LauncherKey which)
{
    std::string file = Variable(KeyFileVariable(which));
    if (file.empty())
        return;
    // Written beside it and moved over it: the launcher reads the file as it
    // changes, and never sees it emptied or half written.
    std::string line = KeyLine(setting, which) + "\n";
    std::string written = file + ".new";
    HANDLE handle = CreateFileA(written.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    DWORD size = 0;
    BOOL whole = WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &size, nullptr) &&
                 size == line.size();
    CloseHandle(handle);
    if (!whole || !MoveFileExA(written.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileA(written.c_str());
}

bool LauncherBindsKey(DWORD setting, std::wstring& refusal, LauncherKey which)
{
    std::string answer = Variable(AnswerVariable(which));
    std::string key = KeyLine(setting, which);
    if (answer.empty() || key.empty()) {
        TellLauncherKey(setting, which);
        return true;
    }
    // An answer that names the key is the launcher's to this request: the
    // old one goes first.
    DeleteFileA(answer.c_str());
    TellLauncherKey(setting, which);
    // The launcher wakes at the file's change and asks the desktop's
    // settings (xbindkeys takes up to a second); the dialog waits that long,
    // with a bound.
    for (int waited = 0; waited < LauncherAnswerMs; waited += 50) {
        std::string holder, freeKey;
        if (ReadAnswer(which, key, holder, freeKey)) {
            if (holder.empty())
                return true;
            refusal = ComposeKeyText(IDS_LINUX_KEY_HELD, setting) + L" " + Utf8ToWide(holder);
            std::wstring free = FreeKeyText(freeKey, IDS_LINUX_FREE_KEY_SHORT, 0);
            if (!free.empty())
                refusal += L" " + free;
            return false;
        }
        Sleep(50);
    }
    // No answer: the launcher is busy or gone; the key is the program's.
    return true;
}

std::wstring LauncherRefusal(DWORD setting, bool brief, LauncherKey which)
{
    std::string holder, freeKey;
    if (!ReadAnswer(which, KeyLine(setting, which), holder, freeKey) || holder.empty())
        return std::wstring();
    if (brief) {
        std::wstring free = FreeKeyText(freeKey, IDS_LINUX_FREE_KEY_SHORT, 0);
        return ComposeKeyText(IDS_LINUX_KEY_HELD, setting) + L" " + Utf8ToWide(holder) + (free.empty() ? L"" : L" " + free);
    }
    std::wstring refusal = ComposeKeyText(IDS_LINUX_KEY_HELD_AT_START, setting) + L" " + Utf8ToWide(holder) + L".";
    return refusal + L"\n\n" + FreeKeyText(freeKey, IDS_LINUX_FREE_KEY, IDS_LINUX_NO_FREE_KEY);
}

namespace {
// The launcher answers the key of a start within a few seconds (it looks for
// a free key when the key is held); the timer looks for the answer that long.
// The main window's timers: 0x515x the saves, 0x516x following the pages
// folder, 0x517x the launcher's answer.
constexpr UINT_PTR LauncherAnswerTimer = 0x5170;
constexpr UINT LauncherAnswerTickMs = 200;
constexpr int LauncherAnswerTicks = 100;
int answerTicksLeft = 0;

void CALLBACK OnLauncherAnswerTimer(HWND window, UINT, UINT_PTR timer, DWORD)
{
    DWORD setting = gAppState->hotKey.setting.value;
    std::string holder, freeKey;
    bool answered = ReadAnswer(LauncherKey::Show, KeyLine(setting, LauncherKey::Show), holder, freeKey);
    if (!answered && --answerTicksLeft > 0)
        return;
    KillTimer(window, timer);
    if (answered && !holder.empty())
        ShowWarning(window, LauncherRefusal(setting, false));
}
}

void WatchLauncherAnswer(HWND window)
{
    if (Variable(AnswerVariable(LauncherKey::Show)).empty())
        return;
    answerTicksLeft = LauncherAnswerTicks;
    SetTimer(window, LauncherAnswerTimer, LauncherAnswerTickMs, OnLauncherAnswerTimer);
}

UINT LauncherSavePauseMs(UINT standard)
{
    std::string value = Variable("QUIRPAD_SAVE_PAUSE_MS");
    UINT pause = value.empty() ? 0 : static_cast<UINT>(strtoul(value.c_str(), nullptr, 10));
    return pause >= 50 && pause < standard ? pause : standard;
}

std::wstring LauncherBindHint(DWORD setting)
{
    if (Variable("QUIRPAD_KEY_FILE").empty())
        return std::wstring();
    if (XKeyName(setting).empty())
        return ComposeKeyText(IDS_LINUX_KEY_UNNAMED, setting);
    std::string command = Variable("QUIRPAD_BIND_COMMAND");
    if (command.empty())
        return std::wstring();
    return ComposeKeyText(IDS_LINUX_BIND_BY_HAND, setting) + L"\n\n" + AnsiToWide(command.c_str()) + L"\n\n" +
           AnsiToWide(Variable("QUIRPAD_BIND_PLACE").c_str());
}

bool IsLauncherAutostartOn(const std::string& entry)
{
    std::string text;
    if (!ReadSmallFile(entry, text))
        return false;
    // The desktops turn an entry off with a line of its [Desktop Entry]
    // group, leaving the file: Hidden=true (the XDG way, Xfce's) or
    // X-GNOME-Autostart-enabled=false (GNOME's tools).
    bool inside = false;
    for (size_t offset = 0; offset < text.size();) {
        std::string line = NextLine(text, offset);
        if (!line.empty() && line[0] == '[') {
            inside = line == "[Desktop Entry]";
            continue;
        }
        size_t equals = line.find('=');
        if (!inside || equals == std::string::npos)
            continue;
        std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        while (!value.empty() && (value[0] == ' ' || value[0] == '\t'))
            value.erase(0, 1);
        if ((name == "Hidden" && value == "true") || (name == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}

bool LauncherAutostart(std::string& entry, std::string& content)
{
    entry = Variable("QUIRPAD_AUTOSTART");
    content = Variable("QUIRPAD_AUTOSTART_ENTRY");
    return !entry.empty() && !content.empty();
}

bool SetLauncherAutostart(const std::string& entry, const std::string& content, bool on)
{
    if (!on)
        return DeleteFileA(entry.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    MakeFolders(entry);
    return CopyFileA(content.c_str(), entry.c_str(), FALSE) != 0;
}
