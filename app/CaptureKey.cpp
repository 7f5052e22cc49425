// The capture key: its registration and the append of the clipboard's text.
#include "app/CaptureKey.h"
#include "app/Append.h"
#include "app/AppState.h"
#include "app/Clipboard.h"
#include "app/HotKey.h"
#include "app/LauncherLink.h"
#include "app/Messages.h"
#include "app/TimeStamp.h"
#include "store/AnsiText.h"
#include "res/resource.h"

namespace {
constexpr char SpareCaptureAtomName[] = "HALVO::QPD::CAPTURE::NEXT";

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

bool OnCaptureKey()
{
    AppState& app = *gAppState;
    std::string text;
    size_t lost = 0;
    std::wstring note;
    bool added = false;
    if (!ReadClipboardText(app.mainWindow, text, lost)) {
        note = InterfaceText(IDS_CAPTURE_BUSY);
    } else if (text.empty()) {
        note = InterfaceText(IDS_CAPTURE_NOTHING);
    } else {
        if (app.capture.setting.stamp)
            text = TimeAndDateNow() + " " + text;
        AppendOutcome outcome = AppendToPage(CapturePage().c_str(), text);
        note = outcome.why;
        added = outcome.written;
        if (outcome.written && lost > 0) {
            // Each such character went in as '?': the note says how many.
            note = InterfaceText(IDS_CAPTURE_ADDED_LOST);
            InsertAtMarker(note, std::to_wstring(lost));
        } else if (outcome.written) {
            note = InterfaceText(IDS_CAPTURE_ADDED);
            InsertAtMarker(note, AnsiToWide(outcome.page.c_str()));
        }
    }
    app.capture.note.Show(app.instance, note, app.displayScale.Dpi());
    return added;
}
