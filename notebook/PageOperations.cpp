// Showing, adding, renaming and deleting pages, keeping list, tabs and edit control in step.
#include "app/Accessibility.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "store/PageNames.h"
#include "res/resource.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>

namespace {
void SetTabText(HWND tabs, int index, const char* text, UINT message)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    item.cchTextMax = lstrlenA(text);
    SendMessageA(tabs, message, index, reinterpret_cast<LPARAM>(&item));
    // A tab's new length moves the tabs after it, and the control repaints
    // only the tabs' new places: what stood below the last one would stay on
    // the screen. The whole strip is drawn again, not the page area beneath
    // the edit control.
    RECT display;
    GetClientRect(tabs, &display);
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    InvalidateRect(tabs, nullptr, TRUE);
    ValidateRect(tabs, &display);
    AnnounceTabsChanged();
}

// From this length on, where the caret of the text being replaced stands
// costs more than moving it.
constexpr int LongTextLength = 4 * 1024;

// The vertical scroll bar as the edit control shows it.
struct ScrollBarState {
    explicit ScrollBarState(HWND control)
    {
        shown = (GetWindowLongA(control, GWL_STYLE) & WS_VSCROLL) != 0;
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (shown && !GetScrollInfo(control, SB_VERT, &info))
            info = {};
    }
    bool operator==(const ScrollBarState& other) const
    {
        return shown == other.shown && (!shown || (info.nMin == other.info.nMin && info.nMax == other.info.nMax &&
                                                   info.nPage == other.info.nPage && info.nPos == other.info.nPos));
    }
    bool shown;
    SCROLLINFO info = {};
};

// While it is on screen, Wine's edit control draws its scroll bar at once at
// every step of a text replacement, most of the time of a small page switch.
// The control is taken off the screen without a redraw while its text and
// view change, and drawn once when it comes back: its frame, the scroll bar,
// only when the bar changed meanwhile, since drawing it costs Wine as much as
// drawing a screen of text. The page shown may come in the other edit
// control (LongLineView): the one current at the end comes back.
class OffScreenWhileReplaced {
public:
    explicit OffScreenWhileReplaced(HWND& control)
        : control(control), taken(control), shown(IsWindowVisible(control) != FALSE), scrollBar(control)
    {
        if (shown)
            SetWindowPos(control, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | Unchanged);
    }
    OffScreenWhileReplaced(const OffScreenWhileReplaced&) = delete;
    OffScreenWhileReplaced& operator=(const OffScreenWhileReplaced&) = delete;
    ~OffScreenWhileReplaced()
    {
        if (!shown)
            return;
        SetWindowPos(control, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | Unchanged);
        UINT frame = control == taken && ScrollBarState(control) == scrollBar ? 0 : RDW_FRAME;
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | frame);
    }

private:
    static constexpr UINT Unchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    HWND& control;
    HWND taken;
    bool shown;
    ScrollBarState scrollBar;
};
}

void AppState::WarnTextNotSaved(const Page& page, DWORD error)
{
    std::string path;
    BuildPageTextPath(path, page);
    ShowWriteWarning(mainWindow, IDS_SAVE_FAILED, path.c_str(), error);
    // Told now, so an automatic save's failure need not be told again.
    autoSave.failureUntold = false;
}

bool AppState::SaveTextOrAskToClose()
{
    if (SaveTextIfModified())
        return true;
    DWORD error = GetLastError();
    std::string path;
    BuildPageTextPath(path, *pageList.GetCurrent());
    // The user hears of the failure now, and a text given up is not tried
    // again by the hide that the window's end brings.
    autoSave.failureUntold = false;
    if (!AskToCloseUnsaved(mainWindow, path.c_str(), error))
        return false;
    textModified = 0;
    return true;
}

bool AppState::SaveTextOrWarn()
{
    if (SaveTextIfModified())
        return true;
    WarnTextNotSaved(*pageList.GetCurrent(), GetLastError());
    return false;
}

bool AppState::SelectPage(int index)
{
    if (index != pageList.currentIndex) {
        Page* page = pageList.GetCurrent();
        if (page) {
            // A page whose changed text cannot be written is not left: the
            // text would be lost with the next page's text.
            if (textModified && !SavePageText(*page)) {
                DWORD error = GetLastError();
                SendMessageA(tabControl, TCM_SETCURSEL, pageList.currentIndex, 0);
                WarnTextNotSaved(*page, error);
                return false;
            }
            page->CaptureView(editControl, displayScale.Dpi());
            undo.Leave(page, !shownFile.readOnly, shownFile.stamp);
        }
        pageList.currentIndex = index;
    } else if (Page* page = pageList.GetCurrent()) {
        // Shown again from its file, which holds the text shown unless it changed.
        undo.Leave(page, !shownFile.readOnly && !textModified, shownFile.stamp);
    }
    SendMessageA(tabControl, TCM_SETCURSEL, pageList.currentIndex, 0);
    if (Page* page = pageList.GetCurrent()) {
        OffScreenWhileReplaced offScreen(editControl);
        // Wine's edit control replaces a long text far more slowly while the
        // old caret is far into it: the caret goes to the start first. A short
        // text is replaced as fast wherever its caret is, and is left alone.
        // The font goes next, so the text is laid out once, in its own font.
        if (GetWindowTextLengthA(editControl) > LongTextLength)
            SendMessageA(editControl, EM_SETSEL, 0, 0);
        page->ApplyFont(editControl, displayScale.Dpi());
        LoadPageText(*page);
        // The history goes on only where the file still holds the text it was left with.
        undo.Shown(page, !shownFile.readOnly, shownFile.stamp);
        page->ApplyView(editControl, displayScale.Dpi());
    }
    textModified = 0;
    AnnounceShownPage();
    return true;
}

bool AppState::AddPage(const Page& page)
{
    // The page being left must be saved before anything changes, or the new
    // page would stand in the list while the old one stays shown.
    if (!SaveTextOrWarn())
        return false;
    AddPageAtEnd(page);
    int last = pageList.GetCount() - 1;
    if (SelectPage(last)) {
        SaveSettings();
        WritePageList();
        return true;
    }
    SendMessageA(tabControl, TCM_DELETEITEM, last, 0);
    undo.Forget(pageList.GetAt(last));
    pageList.RemoveAt(last);
    return false;
}

void AppState::AddPageAtEnd(const Page& page)
{
    pageList.Append(page);
    SetTabText(tabControl, pageList.GetCount() - 1, page.GetName(), TCM_INSERTITEMA);
}

bool AppState::RenameCurrentPage(const char* name)
{
    Page* page = pageList.GetCurrent();
    if (!page)
        return false;
    if (strcmp(page->GetName(), name) == 0)
        return true;
    // Two pages never share a file.
    Page* other = pageList.FindByNameIgnoringCase(name);
    if (other && other != page)
        return false;
    // The text moves with the name at once, or a page switch would show the
    // new name's file, empty. The old file stays as the files of deleted
    // pages do. A change of letter case names the same file: the page's own
    // save writes it, if it was changed, with the page's guards against
    // writing over a file it does not show whole or that another program
    // changed. A page shown read-only takes its file with it whole.
    std::string path;
    BuildPageTextPath(path, name);
    std::string oldPath;
    BuildPageTextPath(oldPath, *page);
    std::string kept;
    bool sameFile = SameNameIgnoringCase(page->GetName(), name);
    bool moved = sameFile ? SaveTextIfModified()
                          : KeepEarlierFile(name, kept) &&
                                (shownFile.readOnly ? MoveFileExA(oldPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0
                                              : SaveTextUnderName(name));
    if (!moved) {
        DWORD error = GetLastError();
        if (!kept.empty())
            MoveFileExA(kept.c_str(), path.c_str(), 0);
        // Owned by the page dialog when it is open, so that the dialog stays modal.
        ShowWriteWarning(GetLastActivePopup(mainWindow), IDS_SAVE_FAILED, path.c_str(), error);
        return false;
    }
    if (sameFile || shownFile.readOnly) {
        // The shown file under the name it is now reached by.
        if (shownFile.path == oldPath)
            shownFile.path = path;
        if (!sameFile)
            shownFile.stamp = StampOf(path);
        std::replace(shownFile.readOnlyWarned.begin(), shownFile.readOnlyWarned.end(), oldPath, path);
    }
    textModified = 0;
    undo.MarkSaved(page);
    // The page's earlier texts go with its name (a change of letter case
    // names the same folder).
    history.Forget();
    if (!sameFile)
        MoveHistory(pageList.PagesFolder(), page->GetName(), name);
    const std::string oldName = page->GetName();
    page->SetName(name);
    SetTabText(tabControl, pageList.currentIndex, name, TCM_SETITEMA);
    AnnounceShownPage();
    SaveSettings();
    NotePageRenamed(oldName.c_str(), name);
    return true;
}

bool AppState::DeletePage(int index)
{
    if (pageList.GetCount() < 2)
        return false;
    int neighbour = index == 0 ? 1 : index - 1;
    if (!SelectPage(neighbour))
        return false;
    SendMessageA(tabControl, TCM_DELETEITEM, index, 0);
    // A deleted page's steps go with it.
    undo.Forget(pageList.GetAt(index));
    const std::string name = pageList.GetAt(index)->GetName();
    pageList.RemoveAt(index);
    if (index == 0)
        pageList.currentIndex = 0;
    AnnounceTabsChanged();
    AnnounceShownPage();
    SaveSettings();
    NotePageDeleted(name.c_str());
    return true;
}
