// Prints the text of the running program's page, as its edit control holds
// it, so that a shell test can wait for typed keys to arrive. Exit code 1
// when no instance runs.
#include "app/MainWindow.h"
#include "res/resource.h"
#include <cstdio>
#include <vector>

int main()
{
    HWND window = FindWindowA(MainWindowClass, nullptr);
    HWND edit = window ? GetDlgItem(window, IDC_PAGE_EDIT) : nullptr;
    if (!edit)
        return 1;
    // GetWindowTextA does not ask the controls of other processes.
    std::vector<char> text(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) + 1);
    SendMessageA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    fputs(text.data(), stdout);
    return 0;
}
