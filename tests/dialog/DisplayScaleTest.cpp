// The real quirpad.exe at the display scales users run: the prefix's DPI is
// set before each start, as the graphics settings set it, and put back after.
#include "PropertiesDriver.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <cstdlib>

using dialogtest::PageFont;
using dialogtest::PropertiesDriver;

namespace {
constexpr UINT DpiChangedMessage = 0x02E0;   // WM_DPICHANGED, which the headers declare for newer systems only

int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// The image size of a tool bar's buttons: the button less the padding around its image.
SIZE ImageSize(HWND toolbar)
{
    LRESULT button = SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0);
    LRESULT padding = SendMessageA(toolbar, TB_GETPADDING, 0, 0);
    return {LOWORD(button) - LOWORD(padding), HIWORD(button) - HIWORD(padding)};
}

RECT InClientOf(HWND child, HWND parent)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// How long a tab name is in the system's message font at dpi, which the
// names are drawn in.
int NameLength(const std::string& name, UINT dpi)
{
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    auto forDpi = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoForDpi")));
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
        return -1;
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return extent.cx;
}

// The tab strip's padding along a name at 96 DPI, and its tabs' thickness there.
constexpr int TabPaddingAlong = 6;
constexpr int TabThickness96 = 17;

const PageFont StoredDefault = {"Courier New", -13, FW_NORMAL, 0, DEFAULT_CHARSET};

struct Scale {
    UINT startDpi;
    UINT movedDpi;   // the DPI of the monitor WM_DPICHANGED moves the window to
};

class DisplayScaleTest : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    // The 96-DPI layout scaled to dpi, within one pixel (at 96 DPI exactly):
    // the tool bar row, the pin at its right end, the tab strip under it and
    // the text inside the tab strip's display area.
    void ExpectLayout(UINT dpi)
    {
        SCOPED_TRACE("layout at " + std::to_string(dpi) + " DPI");
        int slack = dpi == 96 ? 0 : 1;
        RECT client;
        GetClientRect(program.Window(), &client);
        HWND rebar = GetParent(program.PageToolbar());
        RECT row = InClientOf(rebar, program.Window());
        EXPECT_EQ(0, row.top);
        EXPECT_EQ(client.right, row.right);
        // The rebar takes the height of its band, which holds the tool bar whole.
        RECT toolbar = InClientOf(program.PageToolbar(), program.Window());
        EXPECT_LE(row.top, toolbar.top);
        EXPECT_GE(row.bottom, toolbar.bottom);
        if (dpi == 96) {
            EXPECT_EQ(26, row.bottom - row.top);
        }
        RECT pin = InClientOf(program.PinToolbar(), program.Window());
        EXPECT_NEAR(client.right - Scaled(22, dpi), pin.left, slack);
        EXPECT_NEAR(Scaled(1, dpi), pin.top, slack);
        EXPECT_NEAR(Scaled(22, dpi), pin.right - pin.left, slack);
        EXPECT_NEAR(Scaled(20, dpi), pin.bottom - pin.top, slack);
        RECT tabs = InClientOf(program.Tabs(), program.Window());
        EXPECT_NEAR(Scaled(22, dpi), tabs.top, slack);
        EXPECT_EQ(client.bottom, tabs.bottom);
        RECT display = {0, 0, client.right, client.bottom};
        program.SendWithBuffer(program.Tabs(), TCM_ADJUSTRECT, FALSE, &display, sizeof(display));
        RECT edit = InClientOf(program.Edit(), program.Window());
        EXPECT_NEAR(display.left + Scaled(3, dpi), edit.left, slack);
        EXPECT_NEAR(display.top + Scaled(23, dpi), edit.top, slack);
        EXPECT_NEAR(display.right - Scaled(2, dpi), edit.right, slack);
        EXPECT_NEAR(display.bottom - Scaled(1, dpi), edit.bottom, slack);
        // The tab strip's row: the strip sizes its tabs for their names
        // whole with its 96-DPI padding at the scale at both ends, and its
        // tabs are at least nine tenths of the scale thicker (1.35 times at
        // 144 DPI; 1.14 while the padding kept its 96-DPI pixels).
        for (int i = 0; i < program.TabCount(); ++i) {
            RECT tab = program.TabRect(i);
            std::string name = program.TabText(i);
            int length = NameLength(name, dpi);
            ASSERT_GT(length, 0);
            EXPECT_GE(tab.bottom - tab.top, length + 2 * Scaled(TabPaddingAlong, dpi) - slack) << name;
            int thickness = tab.right - tab.left;
            if (dpi == 96)
                EXPECT_EQ(TabThickness96, thickness) << name;
            else
                EXPECT_GE(thickness * 10 * 96, TabThickness96 * 9 * static_cast<int>(dpi)) << name << ": " << thickness;
        }
    }

    // The images drawn for the scale: 16, 24 or 32 pixels, and the pin's 15x14 at the same steps.
    void ExpectImages(UINT dpi)
    {
        SCOPED_TRACE("images at " + std::to_string(dpi) + " DPI");
        int halves = dpi >= 192 ? 4 : dpi >= 144 ? 3 : 2;
        SIZE page = ImageSize(program.PageToolbar());
        EXPECT_EQ(16 * halves / 2, page.cx);
        EXPECT_EQ(16 * halves / 2, page.cy);
        SIZE pin = ImageSize(program.PinToolbar());
        EXPECT_EQ(15 * halves / 2, pin.cx);
        EXPECT_EQ(14 * halves / 2, pin.cy);
        if (dpi == 96) {
            // The buttons as they always were at 96 DPI.
            EXPECT_EQ(MAKELONG(23, 22), SendMessageA(program.PageToolbar(), TB_GETBUTTONSIZE, 0, 0));
            EXPECT_EQ(MAKELONG(22, 20), SendMessageA(program.PinToolbar(), TB_GETBUTTONSIZE, 0, 0));
        }
    }

    // The text's lines are as high as the stored font's at the scale.
    void ExpectFontScaled(UINT dpi)
    {
        PageFont shown = StoredDefault;
        shown.height = Scaled(StoredDefault.height, dpi);
        EXPECT_EQ(dialogtest::LineHeight(shown), EditLineHeight()) << "font at " << dpi << " DPI";
    }

    int EditLineHeight() const
    {
        LRESULT first = SendMessageA(program.Edit(), EM_POSFROMCHAR, 0, 0);
        LRESULT second = SendMessageA(program.Edit(), EM_POSFROMCHAR, program.EditText().find('\n') + 1, 0);
        return static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
    PropertiesDriver dialog{program};
};

TEST_P(DisplayScaleTest, LayoutImagesAndFontFollowTheDpiAndTheStoredValuesDoNot)
{
    const Scale scale = GetParam();
    test::WriteFileBytes(folder.File("Main.txt"), "first line\r\nsecond line");
    for (const char* page : {"Main", "Shopping", "Temp"})
        test::WriteDword(test::PageKey(page), "FirstLine", 0);
    {
        test::LogPixels setting(scale.startDpi);
        ASSERT_TRUE(program.Start());
    }
    ASSERT_TRUE(program.ShowByHotKey());
    ExpectLayout(scale.startDpi);
    ExpectImages(scale.startDpi);
    ExpectFontScaled(scale.startDpi);

    // The chooser shows the page's size in points as at 96 DPI, and taking it
    // as it is stores the height it had.
    ASSERT_TRUE(dialog.Open(VK_RETURN));
    ASSERT_TRUE(dialog.OpenChooser());
    EXPECT_EQ("10", dialog.ChooserSize());
    ASSERT_TRUE(dialog.ConfirmChooser());
    ASSERT_TRUE(dialog.PressOk());
    ExpectFontScaled(scale.startDpi);

    // Moved to a monitor of another DPI: the window takes the suggested place
    // and lays out, draws and writes at the new scale.
    RECT frame;
    GetWindowRect(program.Window(), &frame);
    RECT suggested = {frame.left + 10, frame.top + 5, frame.left + 10 + Scaled(400, scale.movedDpi),
                      frame.top + 5 + Scaled(300, scale.movedDpi)};
    program.SendWithBuffer(program.Window(), DpiChangedMessage, MAKEWPARAM(scale.movedDpi, scale.movedDpi), &suggested,
                           sizeof(suggested));
    RECT moved;
    GetWindowRect(program.Window(), &moved);
    EXPECT_TRUE(EqualRect(&suggested, &moved));
    ExpectLayout(scale.movedDpi);
    ExpectImages(scale.movedDpi);
    ExpectFontScaled(scale.movedDpi);

    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
    PageFont stored = dialogtest::StoredFont("Main");
    EXPECT_EQ(StoredDefault.height, stored.height);
    EXPECT_EQ(StoredDefault.face, stored.face);
    // The window's place is stored in the pixels it has on the screen.
    DWORD x = 0, width = 0;
    test::ReadDword(test::MainKey, "x", x);
    test::ReadDword(test::MainKey, "width", width);
    EXPECT_EQ(static_cast<DWORD>(suggested.left), x);
    EXPECT_EQ(static_cast<DWORD>(suggested.right - suggested.left), width);
}

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScaleTest,
                         ::testing::Values(Scale{96, 144}, Scale{120, 192}, Scale{144, 96}, Scale{192, 120}),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                             return "At" + std::to_string(info.param.startDpi) + "To" +
                                    std::to_string(info.param.movedDpi);
                         });
}

// Windows stretches a program that does not declare its awareness; Wine 8
// gives every window the prefix's DPI either way, so the declaration is read
// from the program's file as Windows reads it.
TEST(DisplayScaleManifest, TheProgramDeclaresPerMonitorAwareness)
{
    std::string exe = test::ProgramDir() + "\\quirpad.exe";
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module) << exe;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(nullptr, found);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    std::string manifest(bytes, SizeofResource(module, found));
    FreeLibrary(module);
    EXPECT_NE(std::string::npos, manifest.find(">true/pm</dpiAware>"));
    EXPECT_NE(std::string::npos, manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"));
}

// The earlier program stored the heights it drew with, and Wine gave it the
// real DPI: under Wine such a height keeps its size on the screen, and is
// stored as at 96 DPI from then on, with the mark that says so.
TEST(EarlierFontHeightTest, AHeightStoredByTheEarlierProgramKeepsItsSizeOnTheScreen)
{
    test::ResetRegistry();
    test::ScratchFolder folder;
    test::WriteFileBytes(folder.File("Main.txt"), "first line\r\nsecond line");
    const PageFont earlier = {"Courier New", -24, FW_NORMAL, 0, DEFAULT_CHARSET};
    test::WriteString(test::MainKey, "version", "quirpad");
    test::WriteString(test::PageKey("Main"), "FontName", earlier.face);
    test::WriteDword(test::PageKey("Main"), "FontHeight", static_cast<DWORD>(earlier.height));
    const bool wine = test::IsWine();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        test::Program program(folder.Path());
        {
            test::LogPixels setting(144);
            ASSERT_TRUE(program.Start());
        }
        ASSERT_TRUE(program.ShowByHotKey());
        PageFont shown = earlier;
        // Windows stretched the earlier program: its -24 was a 96-DPI height.
        if (!wine)
            shown.height = Scaled(earlier.height, 144);
        LRESULT first = SendMessageA(program.Edit(), EM_POSFROMCHAR, 0, 0);
        LRESULT second = SendMessageA(program.Edit(), EM_POSFROMCHAR, program.EditText().find('\n') + 1, 0);
        const int lineHeight = static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
        EXPECT_EQ(dialogtest::LineHeight(shown), lineHeight);
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(wine ? -16 : -24, dialogtest::StoredFont("Main").height) << "stored as at 96 DPI";
        DWORD mark = 0;
        EXPECT_TRUE(test::ReadDword(test::MainKey, "heightsAt96", mark) && mark == 1);
    }
    test::ResetRegistry();
}
