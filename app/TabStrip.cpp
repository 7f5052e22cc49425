// The vertical tab strip in the dark palette: each tab a face with an edge,
// the shown one larger, lighter and marked on its outer side, the names
// written upwards as the control writes them.
#include "app/TabStrip.h"
#include "app/AppState.h"
#include "app/Theme.h"
#include <commctrl.h>

namespace {
WNDPROC gTabStripProc = nullptr;
// At 96 DPI: how far the shown tab stands out, and its mark's width.
constexpr int ShownTabOutset = 2;
constexpr int MarkWidth = 3;

// A GDI object made here and deleted when the function that made it ends.
template <typename Handle>
struct OwnedObject {
    explicit OwnedObject(Handle made) : handle(made) {}
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    ~OwnedObject()
    {
        if (handle)
            DeleteObject(handle);
    }
    Handle handle;
};

// The strip's font turned to run upwards.
HFONT UpwardFont(HWND tabs)
{
    LOGFONTA description = {};
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(tabs, WM_GETFONT, 0, 0));
    if (!font || GetObjectA(font, sizeof(description), &description) != sizeof(description))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    description.lfEscapement = description.lfOrientation = 900;
    return CreateFontIndirectA(&description);
}

void PaintTab(HWND tabs, HDC dc, int index, bool shown, HFONT upward)
{
    AppState& app = *gAppState;
    RECT face;
    if (!SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&face)))
        return;
    int outset = app.displayScale.Scale(ShownTabOutset);
    if (shown) {
        face.left -= outset;
        face.top -= outset;
        face.bottom += outset;
        face.right += 1;   // joins the page area, as the shown tab does in light
    }
    OwnedObject<HBRUSH> faceBrush(CreateSolidBrush(shown ? DarkPalette::ShownTab : DarkPalette::Tab));
    OwnedObject<HBRUSH> edge(CreateSolidBrush(DarkPalette::Edge));
    FillRect(dc, &face, faceBrush.handle);
    FrameRect(dc, &face, edge.handle);
    if (shown) {
        RECT mark = {face.left, face.top, face.left + app.displayScale.Scale(MarkWidth), face.bottom};
        OwnedObject<HBRUSH> markBrush(CreateSolidBrush(DarkPalette::Mark));
        FillRect(dc, &mark, markBrush.handle);
    }

    char name[64] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = name;
    item.cchTextMax = ARRAYSIZE(name);
    SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    int length = lstrlenA(name);
    // Measured as if it ran across; written upwards, centred in the face.
    HGDIOBJ old = SelectObject(dc, upward);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, name, length, &extent);
    int x = face.left + (face.right - face.left - extent.cy) / 2;
    int y = face.bottom - (face.bottom - face.top - extent.cx) / 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, DarkPalette::Text);
    TextOutA(dc, x, y, name, length);
    SelectObject(dc, old);
}

void Paint(HWND tabs, HDC dc)
{
    AppState& app = *gAppState;
    RECT client;
    GetClientRect(tabs, &client);
    // The text control lies over the page area: it draws itself.
    if (app.editControl && IsWindowVisible(app.editControl)) {
        RECT text;
        GetWindowRect(app.editControl, &text);
        MapWindowPoints(HWND_DESKTOP, tabs, reinterpret_cast<POINT*>(&text), 2);
        ExcludeClipRect(dc, text.left, text.top, text.right, text.bottom);
    }
    FillRect(dc, &client, app.theme.TabBrush());
    RECT page = client;
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    FillRect(dc, &page, app.theme.WindowBrush());
    OwnedObject<HFONT> upward(UpwardFont(tabs));
    int shown = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
    int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (i != shown)
            PaintTab(tabs, dc, i, false, upward.handle);
    // Last, so that it stands over its neighbours.
    if (shown >= 0)
        PaintTab(tabs, dc, shown, true, upward.handle);
}

LRESULT CALLBACK TabStripProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (gAppState->theme.Dark()) {
        switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_PRINTCLIENT: Paint(tabs, reinterpret_cast<HDC>(wParam)); return 0;
        case WM_PAINT:
            if (wParam) {
                Paint(tabs, reinterpret_cast<HDC>(wParam));
            } else {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(tabs, &paint);
                Paint(tabs, dc);
                EndPaint(tabs, &paint);
            }
            return 0;
        }
    }
    return CallWindowProcA(gTabStripProc, tabs, message, wParam, lParam);
}
}

void PaintTabStripInTheme(HWND tabs)
{
    if (!tabs || gTabStripProc)
        return;
    gTabStripProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TabStripProc)));
}
