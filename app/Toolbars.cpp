// Tool bars: the page commands in a rebar band, and the pin check button beside it.
#include "app/Toolbars.h"
#include "app/Accessibility.h"
#include "app/AppState.h"
#include "app/Theme.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {
constexpr int PageImageCount = 4;   // the strip's fifth image is not used
constexpr int PinImageCount = 2;
// The images at 96 DPI; larger ones are drawn at 1.5 and 2 times that.
constexpr int PageImageSize = 16;
constexpr int PinImageWidth = 15;
constexpr int PinImageHeight = 14;
// The custom draw colours of a tool bar's buttons; the headers declare it for
// Vista's target only, and earlier systems take no notice of it.
#ifndef TBCDRF_USECDCOLORS
#define TBCDRF_USECDCOLORS 0x00800000
#endif

// The bitmap drawn for the window's scale: at 96 DPI the first.
UINT StepBitmap(const UINT (&bitmaps)[3])
{
    return bitmaps[gAppState->displayScale.ImageStep() - 2];
}

// In the dark theme the images' silver background becomes the bar's colour,
// as the tool bar itself maps it to the button face otherwise. Each tool
// bar's images stay until the tool bar is made anew.
HBITMAP gDarkImages[2];

// The instance and resource, or null and a bitmap handle, that a tool bar
// takes its images from.
struct Images {
    HINSTANCE instance;
    UINT_PTR bitmap;
};

Images ToolbarImages(int which, UINT resource)
{
    if (gDarkImages[which])
        DeleteObject(gDarkImages[which]);
    gDarkImages[which] = nullptr;
    if (!gAppState->theme.Dark())
        return {gAppState->instance, resource};
    COLORMAP silver = {RGB(192, 192, 192), DarkPalette::Bar};
    gDarkImages[which] = CreateMappedBitmap(gAppState->instance, resource, 0, &silver, 1);
    return {nullptr, reinterpret_cast<UINT_PTR>(gDarkImages[which])};
}

void InitControls(DWORD classes)
{
    INITCOMMONCONTROLSEX init = {sizeof(init), classes};
    InitCommonControlsEx(&init);
}

// Gives a tool bar the size of its first button.
void SizeToFirstButton(HWND toolbar)
{
    RECT button = {};
    SendMessageA(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
    SetWindowPos(toolbar, HWND_TOP, 0, 0, button.right - button.left, button.bottom - button.top, SWP_NOMOVE);
}

// The pin's picture and check follow the pinned state.
void ShowPinState(HWND toolbar, DWORD state)
{
    SendMessageA(toolbar, TB_CHANGEBITMAP, CMD_PIN, LOWORD(state));
    SendMessageA(toolbar, TB_CHECKBUTTON, CMD_PIN, LOWORD(state));
}

TBBUTTON Button(int image, int command, BYTE style)
{
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    return button;
}
}

HWND CreateRebar(HWND parent)
{
    InitControls(ICC_COOL_CLASSES | ICC_BAR_CLASSES);
    HWND rebar = CreateWindowExA(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                     RBS_VARHEIGHT | CCS_NODIVIDER,
                                 0, 0, 0, 0, parent, nullptr, gAppState->instance, nullptr);
    if (!rebar)
        return nullptr;

    REBARINFO bar = {};
    bar.cbSize = 12;
    if (!SendMessageA(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&bar)))
        return nullptr;
    bool dark = gAppState->theme.Dark();
    // Wine's rebar paints its bands in its own colours, not the band's.
    if (dark) {
        SendMessageA(rebar, RB_SETBKCOLOR, 0, DarkPalette::Bar);
        SendMessageA(rebar, RB_SETTEXTCOLOR, 0, DarkPalette::Text);
    }

    REBARBANDINFOA band = {};
    band.cbSize = 80;   // the structure of the common controls' version 4
    band.fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = RBBS_BREAK | RBBS_CHILDEDGE;
    band.clrFore = dark ? DarkPalette::Text : GetSysColor(COLOR_WINDOWTEXT);
    band.clrBack = dark ? DarkPalette::Bar : GetSysColor(COLOR_BTNFACE);
    band.cxMinChild = 0;

    InitControls(ICC_BAR_CLASSES);
    gAppState->pageToolbar = CreatePageToolbar(rebar);

    RECT toolbar = {};
    GetWindowRect(gAppState->pageToolbar, &toolbar);
    char text[] = "Main";
    band.lpText = text;
    band.hwndChild = gAppState->pageToolbar;
    band.cyMinChild = toolbar.bottom - toolbar.top;
    SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    return rebar;
}

HWND CreatePageToolbar(HWND parent)
{
    TBBUTTON buttons[] = {
        Button(0, CMD_PAGE_NEW, TBSTYLE_BUTTON),
        Button(1, CMD_PAGE_DELETE, TBSTYLE_BUTTON),
        Button(2, CMD_PAGE_EDIT, TBSTYLE_BUTTON),
        Button(0, 0, TBSTYLE_SEP),
        Button(3, CMD_PAGE_EXPORT, TBSTYLE_BUTTON),
    };
    // The rebar places and sizes its band's child: a tool bar that aligned
    // itself to the top of its parent would slide under the band's header and
    // hide its first button.
    const DisplayScale& scale = gAppState->displayScale;
    int image = scale.StepSize(PageImageSize);
    Images images = ToolbarImages(0, StepBitmap({IDB_PAGE_BUTTONS, IDB_PAGE_BUTTONS_24, IDB_PAGE_BUTTONS_32}));
    HWND toolbar = CreateToolbarEx(parent,
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                       CCS_NORESIZE | CCS_NOPARENTALIGN,
                                   IDC_PAGE_TOOLBAR, PageImageCount, images.instance, images.bitmap, buttons,
                                   ARRAYSIZE(buttons), image, image, image, image, sizeof(TBBUTTON));
    SizeToFirstButton(toolbar);
    SubclassWindow(toolbar, PageToolbarProc);
    AnswerScreenReaders(toolbar);
    return toolbar;
}

HWND CreatePinToolbar(HWND parent)
{
    TBBUTTON pin = Button(0, CMD_PIN, TBSTYLE_CHECK);
    const DisplayScale& scale = gAppState->displayScale;
    Images images = ToolbarImages(1, StepBitmap({IDB_PIN, IDB_PIN_22, IDB_PIN_30}));
    HWND toolbar = CreateToolbarEx(parent,
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                                       CCS_NORESIZE,
                                   IDC_PIN_TOOLBAR, PinImageCount, images.instance, images.bitmap, &pin, 1,
                                   scale.StepSize(PinImageWidth), scale.StepSize(PinImageHeight),
                                   scale.StepSize(PinImageWidth), scale.StepSize(PinImageHeight), sizeof(TBBUTTON));
    SizeToFirstButton(toolbar);
    ShowPinState(toolbar, gAppState->pageList.pinned);
    SubclassWindow(toolbar, PinToolbarProc);
    AnswerScreenReaders(toolbar);
    return toolbar;
}

void RemakeToolbars(HWND parent)
{
    AppState& app = *gAppState;
    DestroyWindow(app.rebar);
    DestroyWindow(app.pinToolbar);
    app.rebar = CreateRebar(parent);
    app.pinToolbar = CreatePinToolbar(parent);
}

namespace {
// The band's label in the bar's colours: the rebar draws it in its own.
LRESULT BandCustomDraw(NMCUSTOMDRAW& draw)
{
    switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        FillRect(draw.hdc, &draw.rc, gAppState->theme.BarBrush());
        SetTextColor(draw.hdc, DarkPalette::Text);
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}
}

LRESULT ToolbarCustomDraw(NMHDR& header)
{
    AppState& app = *gAppState;
    if (!app.theme.Dark())
        return CDRF_DODEFAULT;
    if (header.hwndFrom == app.rebar)
        return BandCustomDraw(reinterpret_cast<NMCUSTOMDRAW&>(header));
    if (header.hwndFrom != app.pageToolbar && header.hwndFrom != app.pinToolbar)
        return CDRF_DODEFAULT;
    NMTBCUSTOMDRAW& draw = reinterpret_cast<NMTBCUSTOMDRAW&>(header);
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREERASE:
        FillRect(draw.nmcd.hdc, &draw.nmcd.rc, app.theme.BarBrush());
        return CDRF_SKIPDEFAULT;
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        draw.clrText = DarkPalette::Text;
        draw.clrBtnFace = DarkPalette::Bar;
        draw.clrHighlightHotTrack = DarkPalette::ShownTab;
        return TBCDRF_USECDCOLORS | TBCDRF_HILITEHOTTRACK;
    default:
        return CDRF_DODEFAULT;
    }
}

void SubclassWindow(HWND window, WNDPROC procedure)
{
    LONG old = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(procedure));
    SetWindowLongA(window, GWL_USERDATA, old);
}

// In the dark theme the page tool bar's background is the bar's colour; its
// style asks for no custom draw of the background.
LRESULT CALLBACK PageToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_USERDATA));
    Theme& theme = gAppState->theme;
    if (message == WM_ERASEBKGND && theme.Dark()) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, theme.BarBrush());
        return 1;
    }
    return CallWindowProcA(old, window, message, wParam, lParam);
}

LRESULT CALLBACK PinToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_USERDATA));
    if (message == WM_ERASEBKGND) {
        // The colour of the rebar band beside it: the button face, or the dark bar.
        RECT client;
        GetClientRect(window, &client);
        Theme& theme = gAppState->theme;
        FillRect(reinterpret_cast<HDC>(wParam), &client,
                 theme.Dark() ? theme.BarBrush() : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        return 1;
    }
    return CallWindowProcA(old, window, message, wParam, lParam);
}

void AppState::SetPinned(DWORD state)
{
    pageList.pinned = state;
    ShowPinState(pinToolbar, state);
    if (!state) {
        SetWindowPos(mainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    DWORD ownThread = GetWindowThreadProcessId(mainWindow, nullptr);
    DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    if (ownThread != foregroundThread) {
        // Joining the foreground thread's input for one call lets the window come forward.
        AttachThreadInput(foregroundThread, ownThread, TRUE);
        SetForegroundWindow(mainWindow);
        AttachThreadInput(foregroundThread, ownThread, FALSE);
        if (GetForegroundWindow() != mainWindow)
            SetForegroundWindow(mainWindow);
    }
    SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
