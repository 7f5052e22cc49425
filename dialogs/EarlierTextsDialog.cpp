// Earlier texts dialog, run modally by the command dispatcher.
#include "dialogs/EarlierTextsDialog.h"
#include "app/AppState.h"
#include "app/LongLineView.h"
#include "notebook/PageText.h"
#include "app/Messages.h"
#include "dialogs/ProgramDialog.h"
#include "res/resource.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/SystemLibrary.h"
#include "store/ThisCopy.h"
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The list reads only this much of each file: enough for a first line.
constexpr DWORD FirstBytes = 256;
constexpr size_t FirstLineShown = 80;

// What the open dialog holds; it lives on RunEarlierTextsDialog's stack.
struct DialogData {
    std::vector<HistoryEntry> entries;
    HFONT previewFont = nullptr;
};

DialogData& Data(HWND dialog)
{
    return *reinterpret_cast<DialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Up to limit bytes of the file from its start; the whole file for ~0u.
bool ReadStart(const std::string& path, DWORD limit, std::string& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    bool read = false;
    if (size != INVALID_FILE_SIZE && high == 0) {
        DWORD wanted = size < limit ? size : limit;
        try {
            bytes.resize(wanted);
            DWORD done = 0;
            read = wanted == 0 || (ReadFile(file, &bytes[0], wanted, &done, nullptr) && done == wanted);
        } catch (const std::bad_alloc&) {
            read = false;
        }
    }
    CloseHandle(file);
    if (!read)
        bytes.clear();
    return read;
}

void SetText(HWND dialog, int control, UINT id)
{
    SetDlgItemTextW(dialog, control, InterfaceText(id).c_str());
}

// The menu text without its "...".
void SetDialogCaption(HWND dialog)
{
    std::wstring caption = InterfaceText(IDS_MENU_EARLIER);
    while (!caption.empty() && (caption.back() == L'.' || caption.back() == L' '))
        caption.pop_back();
    SetCaption(dialog, caption);
}

// Why versions could not be kept since start, or, for an empty list, when
// they are kept.
void ShowStatus(HWND dialog, bool empty)
{
    const HistoryState& history = gAppState->history;
    if (history.failure == ERROR_SUCCESS) {
        if (empty)
            SetText(dialog, IDC_EARLIER_STATUS, IDS_EARLIER_NONE);
        return;
    }
    std::wstring text = InterfaceText(IDS_EARLIER_FAILED) + L" " + AnsiToWide(history.failedFolder.c_str()) + L": " +
                        SystemReason(history.failure);
    SetDlgItemTextW(dialog, IDC_EARLIER_STATUS, text.c_str());
}

void FillList(HWND dialog, DialogData& data)
{
    const Page* page = gAppState->pageList.GetCurrent();
    if (!page)
        return;
    data.entries = ListEarlierTexts(gAppState->pageList.PagesFolder(), page->GetName());
    HWND list = GetDlgItem(dialog, IDC_EARLIER_LIST);
    const int tabs[] = {90, 140};
    SendMessageA(list, LB_SETTABSTOPS, ARRAYSIZE(tabs), reinterpret_cast<LPARAM>(tabs));
    const std::wstring beside = InterfaceText(IDS_EARLIER_BESIDE);
    // Drawn once, when all rows are in.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_INITSTORAGE, data.entries.size(), data.entries.size() * 120);
    for (const HistoryEntry& entry : data.entries) {
        std::string start;
        ReadStart(entry.path, FirstBytes, start);
        std::wstring row = DescribeEarlierText(entry, start, beside.c_str());
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// The preview reads at most the start of a large version, and shows a line
// too long to wrap in its twin control that does not wrap: the wrapping one
// lays out one long line in a time that grows with the square of its length.
// 16 KB, and 8 KB of a text with such a line: with 64 KB a Down key took
// 80-110 ms to the next preview here, most of it the control laying the text
// out. Restore still reads the whole file.
constexpr DWORD PreviewBytes = 16 * 1024;
constexpr size_t LongLinePreviewBytes = 8 * 1024;

// The preview control: the one that wraps, or its twin. The shown one bears
// IDC_EARLIER_PREVIEW; the other is emptied and hidden.
HWND PreviewFor(HWND dialog, bool wrap)
{
    HWND shown = GetDlgItem(dialog, IDC_EARLIER_PREVIEW);
    HWND other = GetDlgItem(dialog, IDC_EARLIER_PREVIEW_UNWRAPPED);
    const bool wraps = !(GetWindowLongA(shown, GWL_STYLE) & ES_AUTOHSCROLL);
    if (!other || wraps == wrap)
        return shown;
    SetWindowTextA(shown, "");
    SetWindowLongA(shown, GWL_ID, IDC_EARLIER_PREVIEW_UNWRAPPED);
    SetWindowLongA(other, GWL_ID, IDC_EARLIER_PREVIEW);
    SetWindowPos(other, shown, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (GetFocus() == shown)
        SetFocus(other);
    ShowWindow(shown, SW_HIDE);
    return other;
}

void ShowPreview(HWND dialog)
{
    DialogData& data = Data(dialog);
    LRESULT selected = SendDlgItemMessageA(dialog, IDC_EARLIER_LIST, LB_GETCURSEL, 0, 0);
    std::string text;
    bool part = false;
    if (selected >= 0 && static_cast<size_t>(selected) < data.entries.size()) {
        ReadStart(data.entries[selected].path, PreviewBytes, text);
        part = data.entries[selected].size > text.size();
    }
    const bool wrap = LongestLine(text) <= WrapLineLimit;
    if (!wrap && text.size() > LongLinePreviewBytes) {
        text.resize(LongLinePreviewBytes);
        part = true;
    }
    // Cut where a character ends, never inside one.
    if (part)
        EndAtCharacter(&text[0]);
    text.resize(strlen(text.c_str()));
    HWND preview = PreviewFor(dialog, wrap);
    // The note goes in with the text: the control lays the text out once.
    if (part) {
        const std::wstring note = L"\r\n\r\n" + InterfaceText(IDS_EARLIER_PREVIEW_PART);
        SetWindowTextW(preview, (AnsiToWide(text.c_str()) + note).c_str());
    } else {
        SetWindowTextA(preview, text.c_str());
    }
    EnableWindow(GetDlgItem(dialog, IDC_EARLIER_RESTORE), selected >= 0 && !gAppState->shownFile.readOnly);
}

BOOL OnInitDialog(HWND dialog, LPARAM lParam)
{
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    DialogData& data = *reinterpret_cast<DialogData*>(lParam);
    SetDialogCaption(dialog);
    SetText(dialog, IDC_EARLIER_RESTORE, IDS_EARLIER_RESTORE);
    SetText(dialog, IDCANCEL, IDS_EARLIER_CLOSE);
    if (const Page* page = gAppState->pageList.GetCurrent()) {
        LOGFONTA font;
        page->DescribeFont(font);
        data.previewFont = CreateFontIndirectA(&font);
        for (int preview : {IDC_EARLIER_PREVIEW, IDC_EARLIER_PREVIEW_UNWRAPPED})
            SendDlgItemMessageA(dialog, preview, WM_SETFONT, reinterpret_cast<WPARAM>(data.previewFont), FALSE);
    }
    FillList(dialog, data);
    ShowStatus(dialog, data.entries.empty());
    HWND list = GetDlgItem(dialog, IDC_EARLIER_LIST);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    ShowPreview(dialog);
    SetFocus(list);
    return FALSE;
}

// An earlier text that the page would not hold as it is (a zero byte ends
// the control's text, and bytes the code page cannot give back would be saved
// as others) is not restored: the box names the file and why.
void TellNotRestored(HWND dialog, const std::string& path, UINT reason)
{
    const std::wstring text = InterfaceText(IDS_EARLIER_NOT_RESTORED) + L"\n\n" + AnsiToWide(path.c_str()) +
                              L"\n\n" + InterfaceText(reason);
    MessageBoxW(dialog, text.c_str(), InterfaceText(IDS_WARNING_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
}

void OnRestore(HWND dialog)
{
    DialogData& data = Data(dialog);
    LRESULT selected = SendDlgItemMessageA(dialog, IDC_EARLIER_LIST, LB_GETCURSEL, 0, 0);
    if (selected < 0 || static_cast<size_t>(selected) >= data.entries.size()) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    const std::string& path = data.entries[selected].path;
    PageRead read;
    ReadPageFile(path, read);
    if (read.error == 0 && read.reason != 0) {
        TellNotRestored(dialog, path, read.reason);
        return;
    }
    if (read.error != 0 || !read.stamp.exists || !RestoreEarlierText(read.text)) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    EndDialog(dialog, IDOK);
}

void OnDestroy(HWND dialog)
{
    DialogData& data = Data(dialog);
    for (int preview : {IDC_EARLIER_PREVIEW, IDC_EARLIER_PREVIEW_UNWRAPPED})
        SendDlgItemMessageA(dialog, preview, WM_SETFONT, 0, FALSE);
    if (data.previewFont)
        DeleteObject(data.previewFont);
    data.previewFont = nullptr;
}
}

std::wstring DescribeEarlierText(const HistoryEntry& entry, const std::string& firstBytes, const wchar_t* besideLabel)
{
    SYSTEMTIME t = TimeParts(entry.time);
    char head[40];
    snprintf(head, ARRAYSIZE(head), "%04u-%02u-%02u %02u:%02u:%02u\t", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond);
    std::wstring row = AnsiToWide(head) + ByteSizeText(entry.size) + L"\t";
    std::wstring label;
    if (entry.beside) {
        // The kind of file is the bracket of its name: "changed elsewhere ..." or "earlier file ...".
        std::string name = entry.path.substr(entry.path.find_last_of('\\') + 1);
        size_t open = name.rfind(" (");
        std::string kind = open == std::string::npos ? name : name.substr(open + 2);
        if (kind.size() > 5)
            kind.resize(kind.size() - 5);   // ").txt"
        label = L"[" + std::wstring(besideLabel) + L": " + AnsiToWide(kind.c_str()) + L"] ";
    }
    // A version that another machine of the synced folder kept says which.
    static const std::string thisMachine = ThisMachineName();
    if (!entry.machine.empty() && lstrcmpiA(entry.machine.c_str(), thisMachine.c_str()) != 0)
        label += L"[" + AnsiToWide(entry.machine.c_str()) + L"] ";
    size_t end = firstBytes.find_first_of(std::string("\r\n\0", 3));
    std::string line = firstBytes.substr(0, end);
    for (char& c : line)
        if (c == '\t')
            c = ' ';
    if (line.size() > FirstLineShown)
        line.resize(FirstLineShown);
    return row + label + AnsiToWide(line.c_str());
}

bool RestoreEarlierText(const std::string& text)
{
    AppState& app = *gAppState;
    const Page* page = app.pageList.GetCurrent();
    if (!page || app.shownFile.readOnly)
        return false;
    // The text now shown first, so that a restore can itself be undone.
    VersionKeep keep;
    app.history.Prepare(keep, app.pageList.GetFolder(), page->GetName());
    keep.restore = true;
    std::string current;
    if (CopyEditText(app.editControl, current))
        KeepTextVersion(keep, current);
    app.history.Note(keep, app.pageList.GetFolder());
    // Only the bytes before a zero byte would reach the control.
    std::string shown = text.substr(0, text.find('\0'));
    SendMessageA(app.editControl, EM_SETSEL, 0, -1);
    app.longLines.BeforeInsert(app.editControl, shown);
    SendMessageA(app.editControl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(shown.c_str()));
    return true;
}

void RunEarlierTextsDialog(HWND owner)
{
    // The versions the writer thread may be keeping are in the list.
    gAppState->WaitForBackgroundSave();
    DialogData data;
    RunProgramDialog(IDD_EARLIER_TEXTS, owner, EarlierTextsDialogProc, reinterpret_cast<LPARAM>(&data));
}

INT_PTR CALLBACK EarlierTextsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, lParam);
    case WM_DESTROY: OnDestroy(dialog); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_EARLIER_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ShowPreview(dialog);
            return TRUE;
        case IDC_EARLIER_RESTORE: OnRestore(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
