// Showing, adding, renaming and deleting pages, keeping list, tabs and edit control in step.
#include "app/AppState.h"
#include "app/Messages.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {
void SetTabText(HWND tabs, int index, const char* text, UINT message)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    item.cchTextMax = lstrlenA(text);
    SendMessageA(tabs, message, index, reinterpret_cast<LPARAM>(&item));
}
}

void AppState::WarnTextNotSaved(const Page& page, DWORD error)
{
    std::string path;
    BuildPageTextPath(path, page);
    ShowWriteWarning(mainWindow, IDS_SAVE_FAILED, path.c_str(), error);
    // Told now, so an automatic save's failure need not be told again.
    autoSaveFailed = false;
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
            page->CaptureView(editControl);
        }
        pageList.currentIndex = index;
    }
    SendMessageA(tabControl, TCM_SETCURSEL, pageList.currentIndex, 0);
    if (Page* page = pageList.GetCurrent()) {
        // The font goes first, so the text is laid out once, in its own font.
        page->ApplyFont(editControl);
        LoadPageText(*page);
        page->ApplyView(editControl);
    }
    textModified = 0;
    return true;
}

bool AppState::AddPage(const Page& page)
{
    // The page being left must be saved before anything changes, or the new
    // page would stand in the list while the old one stays shown.
    if (!SaveTextOrWarn())
        return false;
    pageList.Append(page);
    int last = pageList.GetCount() - 1;
    SetTabText(tabControl, last, page.GetName(), TCM_INSERTITEMA);
    if (SelectPage(last))
        return true;
    SendMessageA(tabControl, TCM_DELETEITEM, last, 0);
    pageList.RemoveAt(last);
    return false;
}

void AppState::RenameCurrentPage(const char* name)
{
    Page* page = pageList.GetCurrent();
    if (!page)
        return;
    page->SetName(name);
    SetTabText(tabControl, pageList.currentIndex, name, TCM_SETITEMA);
}

bool AppState::DeletePage(int index)
{
    if (pageList.GetCount() < 2)
        return false;
    int neighbour = index == 0 ? 1 : index - 1;
    if (!SelectPage(neighbour))
        return false;
    SendMessageA(tabControl, TCM_DELETEITEM, index, 0);
    pageList.RemoveAt(index);
    if (index == 0)
        pageList.currentIndex = 0;
    return true;
}
