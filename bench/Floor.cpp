// The least a Win32 program does here. Without arguments: one hidden window
// and a message loop, the floor of start-up and exit. With "show": the same
// window with an edit control, shown by the Scroll Lock hot key and hidden by
// Esc the way quirpad does it, the floor of showing and hiding. With
// "controls": the hidden window with the child controls quirpad makes (an edit
// control with its font, a vertical tab strip of three tabs, a rebar band with
// a four-button tool bar, a one-button tool bar) and nothing else, the floor
// of a start-up that must make them.
#include <windows.h>
#include <commctrl.h>
#include <cstring>

namespace {
HWND gEdit = nullptr;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (gEdit && wParam != SIZE_MINIMIZED)
            MoveWindow(gEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_HOTKEY:
        ShowWindow(window, SW_SHOWNORMAL);
        SetFocus(gEdit);
        SwitchToThisWindow(window, TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
}

// The controls, with the common controls' library loaded at run time, so
// that the plain floor does not load it.
void MakeControls(HWND window, HINSTANCE instance)
{
    HMODULE library = LoadLibraryA("comctl32.dll");
    auto init = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    auto makeToolbar = reinterpret_cast<decltype(&CreateToolbarEx)>(
        reinterpret_cast<void*>(GetProcAddress(library, "CreateToolbarEx")));
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TAB_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    init(&classes);
    HWND edit = CreateWindowExA(0, "EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                                0, 0, window, nullptr, instance, nullptr);
    HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_HOTTRACK, 0, 0,
                                0, 0, window, nullptr, instance, nullptr);
    char names[3][8] = {"Temp", "Info", "Main"};
    for (char* name : names) {
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = name;
        SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
    }
    HWND rebar = CreateWindowExA(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT |
                                     CCS_NODIVIDER,
                                 0, 0, 0, 0, window, nullptr, instance, nullptr);
    TBBUTTON buttons[5] = {};
    for (int i = 0; i < 5; ++i) {
        buttons[i].iBitmap = i < 3 ? i : i - 1;
        buttons[i].idCommand = i == 3 ? 0 : 100 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = i == 3 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    }
    HWND pageBar = makeToolbar(rebar,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                                   CCS_NOPARENTALIGN,
                               1, 15, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, buttons, 5, 16, 16, 16, 16,
                               sizeof(TBBUTTON));
    REBARBANDINFOA band = {};
    band.cbSize = 80;
    band.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = RBBS_BREAK | RBBS_CHILDEDGE;
    char label[] = "Main";
    band.lpText = label;
    band.hwndChild = pageBar;
    band.cyMinChild = 22;
    SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    TBBUTTON pin = {};
    pin.idCommand = 200;
    pin.fsState = TBSTATE_ENABLED;
    pin.fsStyle = TBSTYLE_CHECK;
    makeToolbar(window, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE, 2, 15,
                HINST_COMMCTRL, IDB_STD_SMALL_COLOR, &pin, 1, 15, 14, 15, 14, sizeof(TBBUTTON));
    LOGFONTA face = {};
    face.lfHeight = -13;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(face.lfFaceName, "Courier New", LF_FACESIZE);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&face)), FALSE);
    MoveWindow(tabs, 0, 26, 30, 380, FALSE);
    MoveWindow(edit, 30, 26, 300, 380, FALSE);
    MoveWindow(rebar, 0, 0, 300, 26, FALSE);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    bool show = strcmp(arguments, "show") == 0;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "QuirpadBenchFloor";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "floor", WS_OVERLAPPEDWINDOW, 120, 60, 350, 450,
                                  nullptr, nullptr, instance, nullptr);
    if (strcmp(arguments, "controls") == 0)
        MakeControls(window, instance);
    if (show) {
        gEdit = CreateWindowExA(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 0, 0,
                                window, reinterpret_cast<HMENU>(1041), instance, nullptr);
        RegisterHotKey(window, 1, 0, VK_SCROLL);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (show && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            ShowWindow(window, SW_MINIMIZE);
            ShowWindow(window, SW_HIDE);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
