// Pages folder dialog, run modally by the command dispatcher.
#include "dialogs/PagesFolderDialog.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "dialogs/ProgramDialog.h"
#include "store/PageNames.h"
#include "store/SystemLibrary.h"
#include "res/resource.h"
#include <shlobj.h>
#include <string>

namespace {
// The folder the user confirmed, for the move after the dialog has closed.
char gChosen[MAX_PATH];

void SetText(HWND dialog, int control, UINT textId)
{
    SetDlgItemTextW(dialog, control, InterfaceText(textId).c_str());
}

// Fills in the captions and offers the present pages folder, selected whole, so that typing or
// pasting replaces it at once.
BOOL OnInitDialog(HWND dialog)
{
    SetCaption(dialog, InterfaceText(IDS_PAGES_FOLDER_CAPTION, 50));
    SetText(dialog, IDC_PAGES_FOLDER_LABEL, IDS_PAGES_FOLDER_LABEL);
    SetText(dialog, IDC_PAGES_FOLDER_BROWSE, IDS_PAGES_FOLDER_BROWSE);
    SetText(dialog, IDOK, IDS_OK);
    SetText(dialog, IDCANCEL, IDS_CANCEL);
    SetDlgItemTextA(dialog, IDC_PAGES_FOLDER_PATH, gAppState->pageList.PagesFolder());
    // Typed or pasted text stops at 259 characters, which leaves room for the terminating null in
    // the MAX_PATH buffer that OnOk reads into.
    SendDlgItemMessageA(dialog, IDC_PAGES_FOLDER_PATH, EM_LIMITTEXT, MAX_PATH - 1, 0);
    HWND path = GetDlgItem(dialog, IDC_PAGES_FOLDER_PATH);
    SetFocus(path);
    SendMessageA(path, EM_SETSEL, 0, -1);
    // FALSE tells the dialog manager that the focus is already set; with TRUE it would move the
    // focus to its own default control.
    return FALSE;
}

// The shell's folder chooser, looked up when it is first asked for, so that
// the program's start loads no shell library.
void OnBrowse(HWND dialog)
{
    using BrowseProc = LPITEMIDLIST(WINAPI*)(LPBROWSEINFOA);
    using PathProc = BOOL(WINAPI*)(LPCITEMIDLIST, LPSTR);
    using FreeProc = void(WINAPI*)(void*);
    HMODULE shell = LoadSystemLibrary("shell32.dll");
    const auto browse = FindProc<BrowseProc>(shell, "SHBrowseForFolderA");
    const auto pathOf = FindProc<PathProc>(shell, "SHGetPathFromIDListA");
    const auto free = FindProc<FreeProc>(LoadSystemLibrary("ole32.dll"), "CoTaskMemFree");
    // Checked before the chooser opens, so an item list is never received that could not be turned
    // into a path or freed. Without these functions the button does nothing, and a path can still
    // be typed.
    if (!browse || !pathOf || !free)
        return;
    char display[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = dialog;
    info.pszDisplayName = display;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = browse(&info);
    // Null when the user cancels: the path field keeps its text.
    if (!chosen)
        return;
    char path[MAX_PATH] = {};
    if (pathOf(chosen, path))
        SetDlgItemTextA(dialog, IDC_PAGES_FOLDER_PATH, path);
    // The shell allocates the item list and the caller owns it, so it is freed whether or not it
    // gave a path.
    free(chosen);
}

void OnOk(HWND dialog)
{
    char path[MAX_PATH] = {};
    GetDlgItemTextA(dialog, IDC_PAGES_FOLDER_PATH, path, ARRAYSIZE(path));
    std::string folder = path;
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (folder.empty()) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    // Copied out before the dialog ends, because RunPagesFolderDialog needs the path when the edit
    // control no longer exists.
    lstrcpynA(gChosen, folder.c_str(), ARRAYSIZE(gChosen));
    EndDialog(dialog, IDOK);
}
}

void RunPagesFolderDialog(HWND owner)
{
    AppState& app = *gAppState;
    // The text shown goes to its file first, so the move takes it along.
    if (!app.SaveTextOrWarn())
        return;
    if (RunProgramDialog(IDD_PAGES_FOLDER, owner, PagesFolderDialogProc) != IDOK)
        return;
    std::wstring report;
    // Silent only when the move succeeded and left nothing to report.
    if (app.MovePagesFolder(gChosen, report) && report.empty())
        return;
    ShowWarning(owner, report);
}

INT_PTR CALLBACK PagesFolderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return TRUE;
        // Esc and the close box arrive here as IDCANCEL too.
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_PAGES_FOLDER_BROWSE: OnBrowse(dialog); return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
