// Find: the system's Find dialog, the search over every page, F3 and Shift+F3.
#include "app/FindDialog.h"
#include "app/AppState.h"
#include "app/CommonDialogs.h"
#include "app/Messages.h"
#include "app/FindPlacement.h"
#include "notebook/PageText.h"
#include "notebook/Search.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "res/resource.h"
#include <commdlg.h>
#include <dlgs.h>
#include <cstring>
#include <string>

namespace {
// The dialog keeps pointers to both for as long as it is open.
char gFindWhat[256];
FINDREPLACEA gFind;
HWND gFindDialog = nullptr;
// Hidden with the main window, to be shown again with it.
bool gHiddenWithWindow = false;

// What F3 and Shift+F3 search for: the last search made in the dialog.
struct Query {
    std::string text;
    bool matchCase = false;
    bool wholeWord = false;
};
Query gLastQuery;

bool IsOpen() { return gFindDialog && IsWindow(gFindDialog); }

std::string EditText(HWND edit)
{
    int length = GetWindowTextLengthA(edit);
    std::string text(length + 1, '\0');
    // The count copied can be below the length asked for when the text holds
    // double-byte characters.
    text.resize(GetWindowTextA(edit, &text[0], length + 1));
    return text;
}

// An ANSI edit control counts its positions in bytes on Windows; Wine's
// counts characters, which differs once the text holds double-byte ones.
bool CountsCharacters(HWND edit, const std::string& text, const LeadBytes& leads)
{
    size_t characters = leads.CharactersIn(text.data(), text.size());
    if (characters == text.size())
        return false;
    LRESULT last = SendMessageA(edit, EM_LINEINDEX, SendMessageA(edit, EM_GETLINECOUNT, 0, 0) - 1, 0);
    size_t units = static_cast<size_t>(last + SendMessageA(edit, EM_LINELENGTH, last, 0));
    return units == characters;
}

void GetSelection(HWND edit, const std::string& text, size_t& start, size_t& end)
{
    DWORD first = 0, last = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = first;
    end = last;
    LeadBytes leads(GetACP());
    if (CountsCharacters(edit, text, leads)) {
        start = leads.BytesOf(text.data(), text.size(), first);
        end = leads.BytesOf(text.data(), text.size(), last);
    }
}

// Selects the bytes [start, end) and scrolls them into view.
void Select(HWND edit, const std::string& text, size_t start, size_t end)
{
    LeadBytes leads(GetACP());
    if (CountsCharacters(edit, text, leads)) {
        start = leads.CharactersIn(text.data(), start);
        end = leads.CharactersIn(text.data(), end);
    }
    SendMessageA(edit, EM_SETSEL, start, end);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

// A page's text as the edit control would show it, read as a shown page is:
// none when the file cannot be read whole or names a device.
bool ReadPageText(int index, std::string& text)
{
    const Page* page = gAppState->pageList.GetAt(index);
    if (!page || IsReservedDeviceName(page->GetName()))
        return false;
    std::string path;
    gAppState->BuildPageTextPath(path, *page);
    PageRead read;
    ReadPageFile(path, read);
    if (read.error != 0)
        return false;
    text.swap(read.text);
    return true;
}

// Tells the outcome in a box owned by the dialog while it shows, so that the
// dialog keeps the activation afterwards.
void Tell(HWND window, UINT textId)
{
    std::wstring text = InterfaceText(textId);
    std::wstring query = AnsiToWide(gLastQuery.text.c_str());
    if (!InsertAtMarker(text, query))
        text = query + L"\n\n" + text;
    HWND owner = IsOpen() && IsWindowVisible(gFindDialog) ? gFindDialog : window;
    MessageBoxW(owner, text.c_str(), InterfaceText(IDS_FIND_CAPTION, 50).c_str(), MB_OK | MB_ICONINFORMATION);
}

// Shows the page of the match as a tab click would (its text saved first when
// it was changed) and selects the match there.
void ShowMatch(const TextMatcher& matcher, bool down, const PageMatch& match, std::string& current)
{
    AppState& app = *gAppState;
    size_t start = match.start;
    if (match.page != app.pageList.currentIndex) {
        if (!app.SelectPage(match.page))
            return;
        // Found in the file; selected in what the control holds.
        current = EditText(app.editControl);
        size_t shown = 0;
        if (down ? matcher.FindForward(current, 0, shown) : matcher.FindBackward(current, current.size() + 1, shown))
            start = shown;
    }
    Select(app.editControl, current, start, start + matcher.Length());
    if (IsOpen() && IsWindowVisible(gFindDialog))
        MoveDialogOffSelection(gFindDialog, app.editControl);
}

// The selection as the text to find, when there is one and it is on one line.
bool SeedFromSelection()
{
    HWND edit = gAppState->editControl;
    std::string text = EditText(edit);
    size_t start = 0, end = 0;
    GetSelection(edit, text, start, end);
    if (end <= start || end > text.size())
        return false;
    std::string selected = text.substr(start, end - start);
    if (selected.find_first_of("\r\n") != std::string::npos)
        return false;
    // A longer selection is cut to the dialog's buffer, between two characters.
    LeadBytes leads(GetACP());
    size_t fits = 0;
    for (size_t at = 0; at < selected.size();) {
        at += leads.CharLength(selected.data(), selected.size(), at);
        if (at >= sizeof(gFindWhat))
            break;
        fits = at;
    }
    selected.resize(fits);
    lstrcpynA(gFindWhat, selected.c_str(), sizeof(gFindWhat));
    return true;
}
}

void FindAgain(HWND window, bool down)
{
    if (gLastQuery.text.empty())
        return;
    AppState& app = *gAppState;
    TextMatcher matcher(gLastQuery.text, gLastQuery.matchCase, gLastQuery.wholeWord, GetACP(), LOCALE_USER_DEFAULT);
    std::string current = EditText(app.editControl);
    size_t start = 0, end = 0;
    GetSelection(app.editControl, current, start, end);
    PageMatch match;
    switch (FindInPages(matcher, down, current, start, end, app.pageList.currentIndex, app.pageList.GetCount(),
                        ReadPageText, match)) {
    case SearchOutcome::Found: ShowMatch(matcher, down, match, current); break;
    case SearchOutcome::OnlySelected: Tell(window, IDS_FIND_ONLY_SELECTED); break;
    case SearchOutcome::NotFound: Tell(window, IDS_FIND_NOT_FOUND); break;
    }
}

void OpenFindDialog(HWND window)
{
    bool seeded = SeedFromSelection();
    if (IsOpen()) {
        if (seeded)
            SetDlgItemTextA(gFindDialog, edt1, gFindWhat);
        ShowWindow(gFindDialog, SW_SHOW);
        SetActiveWindow(gFindDialog);
        return;
    }
    // The options stay as the user left them at the last search.
    DWORD options = gFind.lStructSize ? gFind.Flags & (FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD) : FR_DOWN;
    gFind = FINDREPLACEA{};
    gFind.lStructSize = sizeof(gFind);
    gFind.hwndOwner = window;
    gFind.lpstrFindWhat = gFindWhat;
    gFind.wFindWhatLen = sizeof(gFindWhat);
    gFind.Flags = options;
    gFindDialog = ShowFindDialog(gFind);
    gHiddenWithWindow = false;
}

bool IsFindDialogMessage(MSG& message)
{
    return IsOpen() && IsDialogMessageA(gFindDialog, &message);
}

bool IsFindMessage(UINT message)
{
    static const UINT findMessage = RegisterWindowMessageA(FINDMSGSTRINGA);
    return message == findMessage;
}

LRESULT OnFindMessage(HWND window, LPARAM lParam)
{
    const FINDREPLACEA& request = *reinterpret_cast<const FINDREPLACEA*>(lParam);
    if (request.Flags & FR_DIALOGTERM) {
        gFindDialog = nullptr;
        gHiddenWithWindow = false;
        return 0;
    }
    if (request.Flags & FR_FINDNEXT) {
        gLastQuery.text = request.lpstrFindWhat;
        gLastQuery.matchCase = (request.Flags & FR_MATCHCASE) != 0;
        gLastQuery.wholeWord = (request.Flags & FR_WHOLEWORD) != 0;
        FindAgain(window, (request.Flags & FR_DOWN) != 0);
    }
    return 0;
}

void HideFindDialog()
{
    if (!IsOpen() || !IsWindowVisible(gFindDialog))
        return;
    ShowWindow(gFindDialog, SW_HIDE);
    gHiddenWithWindow = true;
}

void RestoreFindDialog()
{
    // Above the window, without the activation: the text keeps the focus.
    // Wine brings the window to the top above the dialog it owns when the
    // window is shown and activated.
    if (IsOpen() && (gHiddenWithWindow || IsWindowVisible(gFindDialog)))
        SetWindowPos(gFindDialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    gHiddenWithWindow = false;
}

