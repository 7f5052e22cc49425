// Page properties dialog, run modally by the command dispatcher.
#include "dialogs/PageProperties.h"
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/CommonDialogs.h"
#include "app/Messages.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include "res/resource.h"

namespace {
// The font the sample shows; owned by the open dialog.
HFONT sampleFont = nullptr;

constexpr char NewPageName[] = "New category";

HWND Sample(HWND dialog) { return GetDlgItem(dialog, IDC_FONT_SAMPLE); }

HFONT SampleFontOf(HWND dialog)
{
    return reinterpret_cast<HFONT>(SendMessageA(Sample(dialog), WM_GETFONT, 0, 0));
}

BOOL OnInitDialog(HWND dialog)
{
    AppState& app = *gAppState;
    LoadPropertiesTexts(dialog);

    // A copy of the dialog's font for the sample: ApplyView deletes the font
    // that the control holds, and the dialog's own font must survive.
    HWND sample = Sample(dialog);
    LOGFONTA font = {};
    GetObjectA(SampleFontOf(dialog), sizeof(font), &font);
    sampleFont = CreateFontIndirectA(&font);
    SendMessageA(sample, WM_SETFONT, reinterpret_cast<WPARAM>(sampleFont), FALSE);

    Page preview;
    preview.ApplyView(sample, app.displayScale.Dpi());
    sampleFont = SampleFontOf(dialog);

    HWND name = GetDlgItem(dialog, IDC_NAME);
    LRESULT selectionStart = 0;
    if (app.dialogMode == 0) {
        SetWindowTextA(name, NewPageName);
    } else {
        Page* current = app.pageList.GetCurrent();
        if (current) {
            current->ApplyView(sample, app.displayScale.Dpi());
            sampleFont = SampleFontOf(dialog);
        }
        SetWindowTextA(name, current ? current->GetName() : "");
        selectionStart = SendMessageA(name, EM_LINELENGTH, 0, 0);
    }
    SetFocus(name);
    SendMessageA(name, EM_SETSEL, selectionStart, SendMessageA(name, EM_LINELENGTH, 0, 0));
    return FALSE;
}

void OnSelectFont(HWND dialog)
{
    Page* current = gAppState->pageList.GetCurrent();
    LOGFONTA font = {};
    // The chooser gives sizes in points at the screen's DPI: the page's font
    // at the window's scale shows the size the user sees.
    if (current)
        current->DescribeFont(font, gAppState->displayScale.Dpi());
    CHOOSEFONTA chooser = {};
    chooser.lStructSize = 60;
    chooser.hwndOwner = dialog;
    chooser.lpLogFont = &font;
    chooser.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ShowFontDialog(chooser))
        return;
    // Away from 96 DPI the height is the one the chosen size has at 96,
    // shown at the window's scale: a size chosen at any DPI is stored alike.
    UINT dpi = gAppState->displayScale.Dpi();
    if (dpi != BaseDpi && chooser.iPointSize > 0)
        font.lfHeight = MulDiv(-MulDiv(chooser.iPointSize, BaseDpi, 720), static_cast<int>(dpi), BaseDpi);
    if (sampleFont)
        DeleteObject(sampleFont);
    sampleFont = CreateFontIndirectA(&font);
    SendMessageA(Sample(dialog), WM_SETFONT, reinterpret_cast<WPARAM>(sampleFont), FALSE);
    InvalidateRect(Sample(dialog), nullptr, TRUE);
}

// A name whose files the system would read as another name's is refused
// with a word why; the other refused names keep the dialog open silently.
void TellUnsafeName(HWND dialog)
{
    MessageBoxW(dialog, InterfaceText(IDS_NAME_UNSAFE).c_str(), InterfaceText(IDS_PROPERTIES_CAPTION).c_str(),
                MB_OK | MB_ICONWARNING);
    SetFocus(GetDlgItem(dialog, IDC_NAME));
}

BOOL OnOk(HWND dialog)
{
    AppState& app = *gAppState;
    char name[PageNameCapacity];
    GetDlgItemTextA(dialog, IDC_NAME, name, ARRAYSIZE(name));
    bool adding = app.dialogMode == 0;
    // A longer name is cut where a character ends, never inside one.
    PageNameCheck check = CheckPageName(name, app.pageList, adding ? nullptr : app.pageList.GetCurrent());
    if (check == PageNameCheck::UnsafePath)
        TellUnsafeName(dialog);
    if (check != PageNameCheck::Usable)
        return FALSE;

    if (adding) {
        Page page;
        page.SetName(name);
        // Refused when the page being left cannot be saved; the user was told,
        // and may fix the file or cancel.
        if (!app.AddPage(page))
            return FALSE;
        if (app.pageList.GetCount() == 2)
            EnableDeleteCommand(true);
    } else if (!app.RenameCurrentPage(name)) {
        // The user was told why; the page keeps its name and its text.
        return FALSE;
    }

    LOGFONTA font = {};
    Page* current = app.pageList.GetCurrent();
    if (current && GetObjectA(sampleFont, sizeof(font), &font)) {
        current->fontCharSet = font.lfCharSet;
        current->fontHeight = Page::StoredHeight(font.lfHeight, app.displayScale.Dpi());
        current->fontWeight = font.lfWeight;
        current->fontItalic = font.lfItalic;
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        current->SetFaceName(font.lfFaceName);
        current->ApplyView(app.editControl, app.displayScale.Dpi());
    }
    app.SaveSettings();
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL OnCommand(HWND dialog, WORD command)
{
    switch (command) {
    case IDC_SELECT_FONT:
        OnSelectFont(dialog);
        return TRUE;
    case IDC_OK:
        return OnOk(dialog);
    case IDC_CANCEL:
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        // IDOK among them: Enter in the name field does not confirm.
        return FALSE;
    }
}
}

void LoadPropertiesTexts(HWND dialog)
{
    struct Text {
        int control;
        UINT string;
    };
    static const Text texts[] = {
        {IDC_NAME_LABEL, IDS_NAME_LABEL}, {IDC_SELECT_FONT, IDS_SELECT_FONT}, {IDC_FONT_GROUP, IDS_FONT_GROUP},
        {IDC_OK, IDS_OK}, {IDC_CANCEL, IDS_CANCEL},
    };
    // The controls take UTF-16 whatever the code page; the dialog's own
    // caption through SetCaption (app/Messages.h).
    for (const Text& entry : texts)
        SetDlgItemTextW(dialog, entry.control, InterfaceText(entry.string).c_str());
    SetCaption(dialog, InterfaceText(IDS_PROPERTIES_CAPTION));
}

INT_PTR CALLBACK PagePropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam));
    case WM_NCDESTROY:
        if (sampleFont)
            DeleteObject(sampleFont);
        return TRUE;
    default:
        return FALSE;
    }
}
