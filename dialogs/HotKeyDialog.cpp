// Hot key dialog, run modally by the command dispatcher.
#include "dialogs/HotKeyDialog.h"
#include "app/AppState.h"
#include "app/CaptureKey.h"
#include "app/HotKey.h"
#include "app/LauncherLink.h"
#include "app/Messages.h"
#include "dialogs/HotKeyControl.h"
#include "dialogs/ProgramDialog.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {
void SetText(HWND dialog, int control, UINT textId)
{
    SetDlgItemTextW(dialog, control, InterfaceText(textId).c_str());
}

// A hot key control that shows word (0: empty).
void SetKeyControl(HWND control, WORD word)
{
    ShowOwnKeyNames(control);
    // A typed key alone, or with Shift alone, would be taken from every
    // program: the control adds Ctrl+Alt to it.
    SendMessageA(control, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
    SendMessageA(control, HKM_SETHOTKEY, word, 0);
}

DWORD KeyOfControl(HWND dialog, int control)
{
    return HotKeyFromControl(static_cast<WORD>(SendDlgItemMessageA(dialog, control, HKM_GETHOTKEY, 0, 0)));
}

// The capture key, none by default; the pages it can add to, the stored one
// (or the first) chosen; and the time stamp.
void InitCapture(HWND dialog)
{
    const CaptureSetting& setting = gAppState->capture.setting;
    SetText(dialog, IDC_CAPTURE_LABEL, IDS_CAPTURE_LABEL);
    SetText(dialog, IDC_CAPTURE_PAGE_LABEL, IDS_CAPTURE_PAGE_LABEL);
    SetText(dialog, IDC_CAPTURE_STAMP, IDS_CAPTURE_STAMP);
    SetKeyControl(GetDlgItem(dialog, IDC_CAPTURE_KEY), setting.hotKey ? HotKeyToControl(setting.hotKey) : 0);
    const PageList& pages = gAppState->pageList;
    int chosen = 0;
    for (int i = 0; i < pages.GetCount(); ++i) {
        const char* name = pages.GetAt(i)->GetName();
        SendDlgItemMessageA(dialog, IDC_CAPTURE_PAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (lstrcmpiA(name, setting.page) == 0)
            chosen = i;
    }
    SendDlgItemMessageA(dialog, IDC_CAPTURE_PAGE, CB_SETCURSEL, chosen, 0);
    CheckDlgButton(dialog, IDC_CAPTURE_STAMP, setting.stamp ? BST_CHECKED : BST_UNCHECKED);
}

BOOL OnInitDialog(HWND dialog)
{
    SetCaption(dialog, InterfaceText(IDS_HOTKEY_CAPTION, 50));
    SetText(dialog, IDC_HOTKEY_LABEL, IDS_HOTKEY_LABEL);
    SetText(dialog, IDOK, IDS_OK);
    SetText(dialog, IDCANCEL, IDS_CANCEL);
    HWND control = GetDlgItem(dialog, IDC_HOTKEY);
    SetKeyControl(control, HotKeyToControl(gAppState->hotKey.setting.value));
    // A key the Linux desktop holds: said here too, with a free one.
    std::wstring held = LauncherRefusal(gAppState->hotKey.setting.value, true);
    if (!held.empty())
        SetDlgItemTextW(dialog, IDC_HOTKEY_STATUS, held.c_str());
    InitCapture(dialog);
    SetFocus(control);
    return FALSE;
}

// The capture key, its page and its time stamp; false, after the refusal is
// shown, when another program holds the key.
bool ApplyCapture(HWND dialog)
{
    DWORD setting = KeyOfControl(dialog, IDC_CAPTURE_KEY);
    std::wstring refusal;
    if (!ChangeCaptureKey(gAppState->mainWindow, setting, &refusal)) {
        if (refusal.empty())
            refusal = ComposeKeyText(IDS_HOTKEY_REFUSED, setting);
        SetDlgItemTextW(dialog, IDC_HOTKEY_STATUS, refusal.c_str());
        SetFocus(GetDlgItem(dialog, IDC_CAPTURE_KEY));
        return false;
    }
    CaptureSetting& stored = gAppState->capture.setting;
    int chosen = static_cast<int>(SendDlgItemMessageA(dialog, IDC_CAPTURE_PAGE, CB_GETCURSEL, 0, 0));
    Page* page = gAppState->pageList.GetAt(chosen);
    lstrcpynA(stored.page, page ? page->GetName() : "", ARRAYSIZE(stored.page));
    stored.stamp = IsDlgButtonChecked(dialog, IDC_CAPTURE_STAMP) == BST_CHECKED;
    stored.Save();
    return true;
}

void OnOk(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDC_HOTKEY);
    // An emptied control means the key a first start has.
    DWORD setting = KeyOfControl(dialog, IDC_HOTKEY);
    std::wstring refusal;
    if (ChangeShowHotKey(gAppState->mainWindow, setting, &refusal)) {
        if (!ApplyCapture(dialog))
            return;
        // Under the Linux launcher a key it cannot bind needs the user's hand.
        std::wstring hint = LauncherBindHint(setting);
        if (!hint.empty())
            ShowWarning(dialog, hint);
        EndDialog(dialog, IDOK);
        return;
    }
    if (refusal.empty())
        refusal = ComposeKeyText(IDS_HOTKEY_REFUSED, setting);
    SetDlgItemTextW(dialog, IDC_HOTKEY_STATUS, refusal.c_str());
    SetFocus(control);
}
}

void RunHotKeyDialog(HWND owner)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&controls);
    RunProgramDialog(IDD_HOTKEY, owner, HotKeyDialogProc);
}

INT_PTR CALLBACK HotKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
