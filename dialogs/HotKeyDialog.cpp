// Hot key dialog, run modally by the command dispatcher.
#include "dialogs/HotKeyDialog.h"
#include "app/AppState.h"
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

BOOL OnInitDialog(HWND dialog)
{
    SetCaption(dialog, InterfaceText(IDS_HOTKEY_CAPTION, 50));
    SetText(dialog, IDC_HOTKEY_LABEL, IDS_HOTKEY_LABEL);
    SetText(dialog, IDOK, IDS_OK);
    SetText(dialog, IDCANCEL, IDS_CANCEL);
    HWND control = GetDlgItem(dialog, IDC_HOTKEY);
    ShowOwnKeyNames(control);
    // A typed key alone, or with Shift alone, would be taken from every
    // program: the control adds Ctrl+Alt to it.
    SendMessageA(control, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
    SendMessageA(control, HKM_SETHOTKEY, HotKeyToControl(gAppState->hotKey.setting.value), 0);
    SetFocus(control);
    return FALSE;
}

void OnOk(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDC_HOTKEY);
    // An emptied control means the key a first start has.
    DWORD setting = HotKeyFromControl(static_cast<WORD>(SendMessageA(control, HKM_GETHOTKEY, 0, 0)));
    std::wstring refusal;
    if (ChangeShowHotKey(gAppState->mainWindow, setting, &refusal)) {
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
