// The common dialog module brings the shell and the print spooler with it,
// several milliseconds of every start under Wine for dialogs that most runs
// never open: it is loaded the first time one of them is asked for, and stays.
#include "app/CommonDialogs.h"
#include "store/SystemLibrary.h"

namespace {
template <typename Proc>
Proc DialogProc(const char* name)
{
    static HMODULE module = LoadSystemLibrary("comdlg32.dll");
    return FindProc<Proc>(module, name);
}
}

BOOL ShowSaveDialog(OPENFILENAMEA& dialog)
{
    using Proc = BOOL(WINAPI*)(OPENFILENAMEA*);
    Proc proc = DialogProc<Proc>("GetSaveFileNameA");
    return proc ? proc(&dialog) : FALSE;
}

BOOL ShowFontDialog(CHOOSEFONTA& chooser)
{
    using Proc = BOOL(WINAPI*)(CHOOSEFONTA*);
    Proc proc = DialogProc<Proc>("ChooseFontA");
    return proc ? proc(&chooser) : FALSE;
}

HWND ShowFindDialog(FINDREPLACEA& find)
{
    using Proc = HWND(WINAPI*)(FINDREPLACEA*);
    Proc proc = DialogProc<Proc>("FindTextA");
    return proc ? proc(&find) : nullptr;
}
