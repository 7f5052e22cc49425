// Main window procedure: one handler per message.
#include "app/MainWindow.h"
#include "app/Accessibility.h"
#include "app/AppState.h"
#include "app/Append.h"
#include "app/Autostart.h"
#include "app/Commands.h"
#include "app/Dpi.h"
#include "app/FindDialog.h"
#include "app/Messages.h"
#include "app/ShutdownReason.h"
#include "app/Startup.h"
#include "app/TabStrip.h"
#include "app/Theme.h"
#include "app/TimeStamp.h"
#include "app/Toolbars.h"
#include "res/resource.h"
#include <commctrl.h>

HMODULE gUser32 = nullptr;
SwitchToThisWindowProc gSwitchToThisWindow = nullptr;

namespace {
// The layout at 96 DPI, scaled by the window's: the tool bar row, the pin
// button at its right end, and the text's place in the tab strip.
constexpr int ToolbarRowHeight = 22;
constexpr int PinWidth = 22;
constexpr int PinHeight = 20;
constexpr int PinTop = 1;
constexpr RECT TextInset = {3, 23, 2, 1};   // from the tab strip's display area
// The tab strip's own padding at 96 DPI: along a name and across it.
constexpr int TabPaddingAlong = 6;
constexpr int TabPaddingAcross = 3;

// Posted by the end of a session, read if the process lives on.
constexpr UINT SessionGoesOnMessage = WM_APP + 0x67;

// Shared by every tool-tip request: 39 characters and the terminator.
wchar_t gTipText[40];
char gAnsiTipText[40];

// Where a text control goes in the tab strip's display area, at the scale.
RECT TextPlace(const RECT& display, const DisplayScale& scale)
{
    return {display.left + scale.Scale(TextInset.left), display.top + scale.Scale(TextInset.top),
            display.right - scale.Scale(TextInset.right), display.bottom - scale.Scale(TextInset.bottom)};
}

void OnExitSizeMove(HWND window);

LRESULT OnSize(WPARAM kind, int width, int height)
{
    // A minimised window shows no children, and the restore brings the same
    // size back: laying out now would only make the edit control wrap its
    // whole text twice.
    if (kind == SIZE_MINIMIZED)
        return 0;
    AppState& app = *gAppState;
    const DisplayScale& scale = app.displayScale;
    int row = scale.Scale(ToolbarRowHeight);
    int pinWidth = scale.Scale(PinWidth);
    MoveWindow(app.rebar, 0, 0, width, row, TRUE);
    MoveWindow(app.pinToolbar, width - pinWidth, scale.Scale(PinTop), pinWidth, scale.Scale(PinHeight), FALSE);
    MoveWindow(app.tabControl, 0, row, width, height - row, TRUE);
    RECT display = {0, 0, width, height};
    SendMessageA(app.tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    RECT text = TextPlace(display, scale);
    MoveWindow(app.editControl, text.left, text.top, text.right - text.left, text.bottom - text.top, TRUE);
    return 0;
}

// The main window's icons at the size for its DPI, from the icon's sizes.
void SetIcons(HWND window, UINT dpi)
{
    HINSTANCE own = gAppState->instance;
    const int kinds[][2] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& kind : kinds) {
        int size = SystemMetricForDpi(kind[1], dpi);
        HANDLE icon = LoadImageA(own, MAKEINTRESOURCEA(IDI_QUIRPAD), IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
        if (!icon)
            continue;
        HICON old = reinterpret_cast<HICON>(SendMessageA(window, WM_SETICON, kind[0], reinterpret_cast<LPARAM>(icon)));
        // The class's icons are not the window's to free.
        if (old && old != reinterpret_cast<HICON>(GetClassLongA(window, kind[0] == ICON_BIG ? GCL_HICON : GCL_HICONSM)))
            DestroyIcon(old);
    }
}

// The tab strip measures and draws its names in the system's message font
// for the window's DPI, at 96 too: under Wine its own default font measures
// the names smaller than it draws them away from 96, and one font at every
// scale makes the strip as much thicker as its lines are higher. The room
// around each name is the strip's own 96-DPI padding at the scale: the
// strip keeps it in pixels, and the names would touch the tabs' edges.
void ScaleTabStrip(HWND tabs, UINT dpi)
{
    DisplayScale& scale = gAppState->displayScale;
    HFONT font = CreateMessageFont(dpi);
    SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    scale.SetTabFont(font);
    SendMessageA(tabs, TCM_SETPADDING, 0, MAKELPARAM(scale.Scale(TabPaddingAlong), scale.Scale(TabPaddingAcross)));
}

// The window moved to a monitor of another DPI: the tool bars are made anew
// for it, the icons, tab font and menu pictures taken for it, the page's
// font is scaled to it, and the window takes the place
// the system suggests, which lays out the children at the new scale.
LRESULT OnDpiChanged(HWND window, UINT dpi, const RECT& suggested)
{
    AppState& app = *gAppState;
    if (Page* page = app.pageList.GetCurrent())
        page->CaptureView(app.editControl, app.displayScale.Dpi());
    app.displayScale.Set(dpi);
    RemakeToolbars(window);
    SetIcons(window, dpi);
    ScaleTabStrip(app.tabControl, dpi);
    if (app.systemMenu)
        SetMenuBitmaps();
    if (Page* page = app.pageList.GetCurrent())
        page->ApplyFont(app.editControl, dpi);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The same size in pixels sends no WM_SIZE: lay out at the new scale anyway.
    RECT client;
    GetClientRect(window, &client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    OnExitSizeMove(window);
    return 0;
}

LRESULT OnCreate(HWND window)
{
    AppState& app = *gAppState;
    app.displayScale.Set(WindowDpi(window));
    app.pageList.AdoptEarlierFontHeights(app.displayScale.Dpi());
    app.theme.Refresh();
    if (app.theme.Dark())
        ApplyTheme(window);
    if (app.displayScale.Dpi() != BaseDpi)
        SetIcons(window, app.displayScale.Dpi());
    HINSTANCE own = reinterpret_cast<HINSTANCE>(GetWindowLongA(window, GWL_HINSTANCE));
    // ES_NOHIDESEL: the match that Find selects stays drawn while the Find
    // dialog has the focus, as in the system's own editors.
    app.editControl = CreateWindowExA(0, "EDIT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                          ES_NOHIDESEL,
                                      0, 0, 0, 0, window, reinterpret_cast<HMENU>(IDC_PAGE_EDIT), own, nullptr);
    app.tabControl = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_HOTTRACK,
                                     0, 0, 0, 0, window, reinterpret_cast<HMENU>(IDC_PAGE_TABS), app.instance, nullptr);
    // No limit on what the user may type; the control's default stops at 32K.
    SendMessageA(app.editControl, EM_SETLIMITTEXT, 0, 0);
    AnswerScreenReaders(app.editControl);
    if (!app.tabControl)
        return 0;
    ScaleTabStrip(app.tabControl, app.displayScale.Dpi());
    PaintTabStripInTheme(app.tabControl);
    AnswerScreenReaders(app.tabControl);
    // Filled from the last page to the first, each tab in front: the same
    // tabs in the same order, and under Wine a tab put in front costs about
    // half of one put at the end (the difference is what a query of the
    // mouse pointer to the X server costs).
    for (int i = app.pageList.GetCount(); i-- > 0;) {
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT | TCIF_IMAGE;
        tab.pszText = app.pageList.GetAt(i)->name;
        tab.iImage = -1;
        SendMessageA(app.tabControl, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
    }
    // The rebar is laid out with the rest: a band that gets its label before the
    // rebar has a size paints it over with its tool bar's first place.
    app.rebar = CreateRebar(window);
    app.pinToolbar = CreatePinToolbar(window);
    // The edit control takes its size before the first page goes in, so a long
    // text is wrapped once, not again when the window is laid out.
    RECT client;
    GetClientRect(window, &client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    app.SelectPage(app.pageList.currentIndex);
    return 0;
}

// Shows a page as the keys and the tab menu do: a page that is left is saved
// by SelectPage, one shown again from its file must be saved first. False,
// after a warning, when the changed text could not be written.
bool ShowPage(int index)
{
    AppState& app = *gAppState;
    if (index == app.pageList.currentIndex && !app.SaveTextOrWarn())
        return false;
    return app.SelectPage(index);
}

LRESULT OnTabRightClick(HWND window)
{
    AppState& app = *gAppState;
    POINT cursor;
    GetCursorPos(&cursor);
    TCHITTESTINFO hit = {};
    hit.pt = cursor;
    ScreenToClient(window, &hit.pt);
    hit.pt.y -= app.displayScale.Scale(ToolbarRowHeight);
    int index = static_cast<int>(SendMessageA(app.tabControl, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index < 0)
        return 1;
    if (!ShowPage(index))
        return 1;
    TrackPopupMenu(app.bookmarksMenu, TPM_NONOTIFY, cursor.x, cursor.y, 0, window, nullptr);
    return 1;
}

UINT ToolTipText(UINT_PTR button)
{
    switch (button) {
    case CMD_PAGE_NEW: return IDS_PAGE_NEW;
    case CMD_PAGE_EDIT: return IDS_PAGE_EDIT;
    case CMD_PAGE_DELETE: return IDS_PAGE_DELETE;
    case CMD_PAGE_EXPORT: return IDS_PAGE_EXPORT;
    default: return 0;
    }
}

// The tool bar asks in UTF-16 (see OnNotifyFormat), so the tip shows the
// module's letters whatever the system's code page is.
LRESULT OnToolTip(NMTTDISPINFOW& request)
{
    UINT text = ToolTipText(request.hdr.idFrom);
    if (!text)
        return 0;
    LoadInterfaceText(text, gTipText, ARRAYSIZE(gTipText));
    request.lpszText = gTipText;
    return 1;
}

// A control that asks in ANSI all the same gets the text in the code page.
LRESULT OnAnsiToolTip(NMTTDISPINFOA& request)
{
    UINT text = ToolTipText(request.hdr.idFrom);
    if (!text)
        return 0;
    wchar_t wide[ARRAYSIZE(gAnsiTipText)];
    LoadInterfaceText(text, wide, ARRAYSIZE(wide));
    WideCharToMultiByte(CP_ACP, 0, wide, -1, gAnsiTipText, ARRAYSIZE(gAnsiTipText), nullptr, nullptr);
    gAnsiTipText[ARRAYSIZE(gAnsiTipText) - 1] = '\0';
    request.lpszText = gAnsiTipText;
    return 1;
}

// The child controls send their notifications in UTF-16: the tool bar's tool
// tips then ask for their texts with TTN_GETDISPINFOW. The window itself
// stays an ANSI window; no other notification it handles carries a text.
LRESULT OnNotifyFormat()
{
    return NFR_UNICODE;
}

LRESULT OnNotify(HWND window, NMHDR& header)
{
    AppState& app = *gAppState;
    if (header.hwndFrom == app.tabControl) {
        switch (header.code) {
        case TCN_SELCHANGE:
            app.SelectPage(static_cast<int>(SendMessageA(app.tabControl, TCM_GETCURSEL, 0, 0)));
            return 1;
        case NM_RCLICK:
            return OnTabRightClick(window);
        case NM_CLICK:
            SetFocus(app.editControl);
            break;
        }
    }
    if (header.code == NM_CUSTOMDRAW)
        return ToolbarCustomDraw(header);
    if (header.code == TTN_GETDISPINFOW)
        return OnToolTip(reinterpret_cast<NMTTDISPINFOW&>(header));
    if (header.code == TTN_GETDISPINFOA)
        return OnAnsiToolTip(reinterpret_cast<NMTTDISPINFOA&>(header));
    return 0;
}

// Wine delivers the accelerators of the page menu's items, which sit in the
// system menu, as WM_COMMAND with 1 in the high word and sends them even
// while the item is disabled; Windows sends WM_SYSCOMMAND with the bare
// identifier, and nothing for a disabled item. This gives both the same result.
bool RedirectSystemMenuAccelerator(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != 1)
        return false;
    WORD command = LOWORD(wParam);
    if (command != CMD_PAGE_NEW && command != CMD_PAGE_EDIT && command != CMD_PAGE_DELETE &&
        command != CMD_PAGE_EXPORT)
        return false;
    UINT state = GetMenuState(gAppState->bookmarksMenu, command, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1) && !(state & (MF_DISABLED | MF_GRAYED)))
        DispatchCommand(window, command, lParam);
    return true;
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    AppState& app = *gAppState;
    if (DispatchCommand(window, wParam, lParam))
        return 1;
    if (RedirectSystemMenuAccelerator(window, wParam, lParam))
        return 1;
    int count = app.pageList.GetCount();
    int current = app.pageList.currentIndex;
    switch (LOWORD(wParam)) {
    case IDC_PAGE_EDIT:
        if (HIWORD(wParam) == EN_CHANGE) {
            app.NoteTextChanged();
            // Moved once the control has finished the edit it tells of.
            if (app.longLines.CaretLineTooLong(app.editControl))
                PostMessageA(window, LongLineMoveMessage, 0, 0);
        }
        return 1;
    case CMD_PAGE_NEXT:
        ShowPage(current < count - 1 ? current + 1 : 0);
        return 1;
    case CMD_PAGE_PREVIOUS:
        ShowPage(current > 0 ? current - 1 : count - 1);
        return 1;
    case CMD_HIDE:
        HideMainWindow(window);
        return 1;
    case CMD_PIN:
        app.SetPinned(app.pageList.pinned ? 0 : 1);
        return 1;
    case CMD_FIND_NEXT:
        FindAgain(window, true);
        return 1;
    case CMD_FIND_PREVIOUS:
        FindAgain(window, false);
        return 1;
    case CMD_INSERT_TIME_DATE:
        InsertTimeAndDate();
        return 1;
    case CMD_SELECT_ALL:
        // The edit control has no key of its own for this under Wine.
        SendMessageA(app.editControl, EM_SETSEL, 0, -1);
        return 1;
    default:
        return 0;
    }
}

void OnExitSizeMove(HWND window)
{
    RECT frame;
    if (!GetWindowRect(window, &frame))
        return;
    PageList& list = gAppState->pageList;
    list.x = frame.left;
    list.y = frame.top;
    list.width = frame.right - frame.left;
    list.height = frame.bottom - frame.top;
    gAppState->SaveSettings();
}

// The current page's view into its record, while the edit control still exists.
void CaptureCurrentView()
{
    AppState& app = *gAppState;
    if (Page* page = app.pageList.GetCurrent())
        page->CaptureView(app.editControl, app.displayScale.Dpi());
}

void OnClose(HWND window)
{
    AppState& app = *gAppState;
    // A close drops typed text only when the user says so: if it cannot be
    // written, the user may stay with it or close without it, so the program
    // can always be ended.
    if (!app.sessionEnded) {
        if (!app.SaveTextOrAskToClose())
            return;
        CaptureCurrentView();
    }
    DestroyWindow(window);
}

// The setup's quit: the texts are saved, or the answer says at once that one
// could not be, and nothing is asked, so no question outlives the setup.
LRESULT OnQuitIfSaved(HWND window)
{
    AppState& app = *gAppState;
    if (!app.sessionEnded) {
        if (!app.SaveTextIfModified()) {
            const Page* page = app.pageList.GetCurrent();
            ATOM name = page ? GlobalAddAtomA(page->GetName()) : 0;
            return name ? name : QuitAnswerCannotSave;
        }
        CaptureCurrentView();
    }
    DestroyWindow(window);
    return QuitAnswerEnding;
}

// Windows asks whether the session may end: everything is written now, and a
// text that cannot be written holds the log-off up with the page's name, so
// the user can decide on the shut-down screen. No box may be shown here.
BOOL OnQueryEndSession(HWND window)
{
    AppState& app = *gAppState;
    if (app.sessionEnded)
        return TRUE;
    bool saved = app.SaveTextIfModified();
    app.SaveSettings();
    if (saved) {
        AllowShutdown(window);
        return TRUE;
    }
    Page* page = app.pageList.GetCurrent();
    BlockShutdown(window, page ? page->GetName() : "");
    return FALSE;
}

// Coming back to the window, the user sees the page file as it is now, and
// the Find dialog above it: under Wine the activation that a show asks for can
// come after the show and raise the window over the dialog again.
void OnActivateApp(HWND window, bool active)
{
    if (active) {
        PostMessageA(window, CheckPageFileMessage, 0, 0);
        RestoreFindDialog();
    } else if (!gAppState->pageList.pinned)
        HideMainWindow(window);
}

// The check mark of "Start with Windows" says what the Startup folder holds
// now: the user may have removed the shortcut by hand.
void OnInitMenu(HMENU menu, bool systemMenu)
{
    if (systemMenu || menu == gAppState->systemMenu)
        RefreshAutostartCheck();
}

void OnEndSession(HWND window, BOOL ending)
{
    // The process may end as soon as this returns, before the normal teardown.
    AppState& app = *gAppState;
    if (!ending || app.sessionEnded)
        return;
    app.SaveTextIfModified();
    CaptureCurrentView();
    app.pageList.Save();
    app.sessionEnded = true;
    // A process that reads its next message was not ended: the Restart
    // Manager's close asks but does not end, and a log-off can still be
    // called off after this answer. Every save and question is as before.
    PostMessageA(window, SessionGoesOnMessage, 0, 0);
}

// The show key, or the capture key, which leaves the window as it is.
void OnHotKey(HWND window, WPARAM id)
{
    if (IsCaptureKey(id))
        OnCaptureKey();
    else
        ShowMainWindow(window);
}

void OnSessionGoesOn()
{
    gAppState->sessionEnded = false;
}

// The colours in use changed: the tool bars, made anew, take them as at
// the start, and the window is drawn again in them.
void ShowTheme(HWND window)
{
    if (gAppState->rebar) {
        RemakeToolbars(window);
        RECT client;
        GetClientRect(window, &client);
        OnSize(SIZE_RESTORED, client.right, client.bottom);
    }
    ApplyTheme(window);
}

// Windows' app mode or high contrast changed: the pad follows at once.
void OnSettingChange(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (IsColourSettingChange(wParam, lParam) && gAppState->theme.Refresh())
        ShowTheme(window);
}

// A choice from the "Colours" pop-up, taken at once.
bool OnColoursCommand(HWND window, WPARAM command)
{
    bool changed = false;
    if (!OnThemeCommand(command, changed))
        return false;
    if (changed)
        ShowTheme(window);
    return true;
}

// New system colours: the controls take them again, and the tool bars, made
// anew, their band's.
void OnSysColorChange(HWND window)
{
    AppState& app = *gAppState;
    app.theme.Refresh();
    SendMessageA(app.tabControl, WM_SYSCOLORCHANGE, 0, 0);
    ShowTheme(window);
}

LRESULT OnControlColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HBRUSH brush = TextControlColours(reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(brush);
    return DefWindowProcA(window, message, wParam, lParam);
}

void OnTimer(UINT_PTR timer)
{
    gAppState->OnAutoSaveTimer(timer);
    gAppState->OnSyncTimer(timer);
}
}

void HideMainWindow(HWND window)
{
    // Minimising deactivates the program, which asks for a hide again from
    // inside this one; once is enough, or a changed page is written twice.
    static bool hiding = false;
    if (hiding)
        return;
    hiding = true;
    HideFindDialog();
    ShowWindow(window, SW_MINIMIZE);
    // Without the hot key only the task bar brings the window back.
    if (gAppState->hotKey.registered)
        ShowWindow(window, SW_HIDE);
    // A failure keeps the text in the edit control; the next save retries.
    if (!gAppState->sessionEnded)
        gAppState->SaveAtHide();
    // The window is gone already: the user does not wait for this.
    gAppState->SaveSettings();
    hiding = false;
}

void ShowMainWindow(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    // A monitor may have gone, or the resolution changed, while it was hidden.
    KeepWindowReachable(window);
    SetFocus(gAppState->editControl);
    if (gSwitchToThisWindow)
        gSwitchToThisWindow(window, TRUE);
    PostMessageA(window, CheckPageFileMessage, 0, 0);
    // A show asked for by another start: that start handed on its right to
    // bring a window forward.
    if (GetForegroundWindow() != window)
        SetForegroundWindow(window);
    RestoreFindDialog();
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsFindMessage(message)) return OnFindMessage(window, lParam);
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_SIZE: return OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_NOTIFY: return OnNotify(window, *reinterpret_cast<NMHDR*>(lParam));
    case WM_NOTIFYFORMAT: return OnNotifyFormat();
    case WM_COMMAND: return OnCommand(window, wParam, lParam);
    case WM_SYSCOMMAND:
        if (!DispatchCommand(window, wParam, lParam) && !OnColoursCommand(window, wParam))
            DefWindowProcA(window, message, wParam, lParam);
        return 0;
    case WM_ACTIVATEAPP: OnActivateApp(window, wParam != 0); return 0;
    case WM_EXITSIZEMOVE: OnExitSizeMove(window); return 0;
    case WM_DPICHANGED: return OnDpiChanged(window, LOWORD(wParam), *reinterpret_cast<RECT*>(lParam));
    // The window gets the focus back when a dialog or message box closes:
    // the text is what the user types into.
    case WM_SETFOCUS: SetFocus(gAppState->editControl); return 0;
    case WM_HOTKEY: OnHotKey(window, wParam); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case AutoSaveDoneMessage: gAppState->WaitForBackgroundSave(); return 0;
    case ShowNoticesMessage: gAppState->ShowNotices(); return 0;
    case CheckPageFileMessage: gAppState->CheckPageFile(); return 0;
    case PagesFolderChangedMessage: gAppState->OnPagesFolderChanged(); return 0;
    case WM_ENABLE: gAppState->OnMainWindowEnabled(wParam != FALSE); return 0;
    case LongLineMoveMessage: gAppState->longLines.MoveToUnwrapped(gAppState->editControl); return 0;
    case WM_QUERYENDSESSION: return OnQueryEndSession(window);
    case WM_QUIRPAD_SHOW: ShowMainWindow(window); return 0;
    case WM_QUIRPAD_QUIT:
        if (wParam == QuitOnlyIfSaved)
            return OnQuitIfSaved(window);
        OnClose(window);
        return 0;
    case WM_QUIRPAD_KEEP_REACHABLE: KeepWindowReachable(window); return 0;
    case WM_QUIRPAD_CAPTURE: return OnCaptureKey() ? CaptureAnswerAdded : 0;
    case WM_COPYDATA: return OnAppendRequest(window, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_INITMENU: OnInitMenu(reinterpret_cast<HMENU>(wParam), false); return 0;
    case WM_INITMENUPOPUP: OnInitMenu(reinterpret_cast<HMENU>(wParam), HIWORD(lParam) != 0); return 0;
    case WM_ENDSESSION: OnEndSession(window, static_cast<BOOL>(wParam)); return 0;
    case SessionGoesOnMessage: OnSessionGoesOn(); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: return OnControlColour(window, message, wParam, lParam);
    case WM_SETTINGCHANGE: OnSettingChange(window, wParam, lParam); return 0;
    case WM_SYSCOLORCHANGE: OnSysColorChange(window); return 0;
    case WM_CLOSE: OnClose(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
