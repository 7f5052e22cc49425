// The capture key: its registration, the clipboard's text and the append.
#include "app/CaptureKey.h"
#include "app/Append.h"
#include "app/AppState.h"
#include "app/HotKey.h"
#include "app/LauncherLink.h"
#include "app/Messages.h"
#include "app/TimeStamp.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <cwchar>

namespace {
constexpr char SpareCaptureAtomName[] = "HALVO::QPD::CAPTURE::NEXT";

// Another program may hold the clipboard open for a moment.
constexpr int OpenAttempts = 10;
constexpr DWORD OpenRetryMs = 20;

std::string WideToCodePage(const wchar_t* wide, size_t length)
{
    int size = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), &text[0], size, nullptr, nullptr);
    return text;
}

// The clipboard's data of that format, at most up to the end of its memory.
std::string ClipboardData(UINT format)
{
    HANDLE data = GetClipboardData(format);
    if (!data)
        return "";
    const void* locked = GlobalLock(data);
    if (!locked)
        return "";
    size_t bytes = GlobalSize(data);
    std::string text;
    if (format == CF_UNICODETEXT) {
        const wchar_t* wide = static_cast<const wchar_t*>(locked);
        text = WideToCodePage(wide, wcsnlen(wide, bytes / sizeof(wchar_t)));
    } else {
        const char* ansi = static_cast<const char*>(locked);
        text.assign(ansi, strnlen(ansi, bytes));
    }
    GlobalUnlock(data);
    return text;
}

// The page the text goes to: the stored one, else the first. A stored page
// that has been renamed or deleted since makes no page of its old name.
std::string CapturePage()
{
    AppState& app = *gAppState;
    Page* page = app.capture.setting.page[0] ? app.pageList.FindByNameIgnoringCase(app.capture.setting.page) : nullptr;
    if (!page)
        page = app.pageList.GetAt(0);
    return page ? page->GetName() : "";
}
}

void RegisterCaptureKey(HWND window)
{
    CaptureKey& capture = gAppState->capture;
    capture.setting.Load();
    capture.atom = GlobalAddAtomA(CaptureKeyAtomName);
    capture.id = capture.atom;
    DWORD key = capture.setting.hotKey;
    // Scroll Lock alone is the show key's.
    if (key == 0 || !IsAllowedHotKey(key) || HotKeyModifiers(key) == 0) {
        // A Linux desktop keeps a binding of an earlier run: none removes it.
        TellLauncherKey(0, LauncherKey::Capture);
        return;
    }
    TellLauncherKey(key, LauncherKey::Capture);
    capture.registered = RegisterHotKey(window, capture.id, HotKeyModifiers(key), HotKeyVirtualKey(key)) != 0;
}

void UnregisterCaptureKey(HWND window)
{
    CaptureKey& capture = gAppState->capture;
    if (capture.registered)
        UnregisterHotKey(window, capture.id);
    capture.registered = false;
}

bool ChangeCaptureKey(HWND window, DWORD setting, std::wstring* refusal)
{
    CaptureKey& capture = gAppState->capture;
    DWORD current = capture.setting.hotKey;
    bool same = capture.registered && HotKeyVirtualKey(setting) == HotKeyVirtualKey(current) &&
                HotKeyModifiers(setting) == HotKeyModifiers(current);
    if (setting == 0) {
        UnregisterCaptureKey(window);
        TellLauncherKey(0, LauncherKey::Capture);
    } else if (same) {
        TellLauncherKey(setting, LauncherKey::Capture);
    } else {
        if (!IsAllowedHotKey(setting) || HotKeyModifiers(setting) == 0)
            return false;
        // Under the Linux launcher the desktop binds the key, as the show key's.
        std::wstring held;
        if (!RegisterInTurn(window, capture.id, capture.atom, capture.spareAtom, SpareCaptureAtomName,
                            capture.registered, HotKeyModifiers(setting), HotKeyVirtualKey(setting),
                            [&] { return LauncherBindsKey(setting, held, LauncherKey::Capture); })) {
            if (refusal && !held.empty())
                *refusal = held;
            return false;
        }
    }
    capture.setting.hotKey = setting;
    capture.setting.Save();
    return true;
}

bool IsCaptureKey(WPARAM id)
{
    const CaptureKey& capture = gAppState->capture;
    return capture.registered && id == capture.id;
}

std::string ClipboardText(HWND owner)
{
    bool open = false;
    for (int attempt = 0; attempt < OpenAttempts && !(open = OpenClipboard(owner) != 0); ++attempt)
        Sleep(OpenRetryMs);
    if (!open)
        return "";
    // The system gives either text format from the other.
    std::string text = IsClipboardFormatAvailable(CF_UNICODETEXT) ? ClipboardData(CF_UNICODETEXT)
                                                                   : ClipboardData(CF_TEXT);
    CloseClipboard();
    return text;
}

bool OnCaptureKey()
{
    AppState& app = *gAppState;
    std::string text = ClipboardText(app.mainWindow);
    std::wstring note;
    bool added = false;
    if (text.empty()) {
        note = InterfaceText(IDS_CAPTURE_NOTHING);
    } else {
        if (app.capture.setting.stamp)
            text = TimeAndDateNow() + " " + text;
        AppendOutcome outcome = AppendToPage(CapturePage().c_str(), text);
        note = outcome.why;
        added = outcome.written;
        if (outcome.written) {
            note = InterfaceText(IDS_CAPTURE_ADDED);
            InsertAtMarker(note, AnsiToWide(outcome.page.c_str()));
        }
    }
    app.capture.note.Show(app.instance, note, app.displayScale.Dpi());
    return added;
}
