// The window's icons after a change of DPI, in-process: icons cannot be read
// from another process under Wine.
#include "InProcessApp.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {
class IconScaleTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};

struct IconPixels {
    // Stays 0 when the icon cannot be read, so the test's comparison with the wanted size fails.
    int size = 0;
    std::vector<RGBQUAD> pixels;
};

IconPixels Read(HICON icon)
{
    IconPixels read;
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return read;
    BITMAP colour = {};
    GetObjectA(info.hbmColor, sizeof(colour), &colour);
    read.size = colour.bmWidth;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = colour.bmWidth;
    // A negative height asks for the rows from top to bottom.
    format.bmiHeader.biHeight = -colour.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    read.pixels.resize(static_cast<size_t>(colour.bmWidth) * colour.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, colour.bmHeight, read.pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // GetIconInfo makes new bitmaps that belong to the caller; without these two calls each
    // reading would leak a pair.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return read;
}

TEST_F(IconScaleTest, TheWindowTakesTheIconDrawnForItsDpi)
{
    test::InProcessApp shell(folder.Path());
    using ForDpi = int(WINAPI*)(int, UINT);
    // Looked up at run time, so the test has no import of the function; where user32.dll lacks it,
    // the ASSERT below stops the test.
    auto metric = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    ASSERT_TRUE(metric);
    // The icon's own colours: an image drawn at the size shows only these,
    // one stretched from another size shows blends of them too.
    const std::set<COLORREF> drawn = {RGB(40, 40, 40),   RGB(20, 40, 110),  RGB(30, 70, 160),
                                      RGB(255, 244, 170), RGB(120, 110, 80), RGB(90, 130, 200)};
    // Sizes whose pixels are checked for blends. For others only the size is compared: at 120 DPI
    // a big icon is normally 40 wide, which is not in the set.
    const std::set<int> sizes = {16, 20, 24, 32, 48, 256};
    // Ends with 96 after 192, so the icons have to shrink as well as grow.
    for (UINT dpi : {120u, 144u, 192u, 96u}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        // Scales a window of 400 by 300 at 96 DPI: at 144 it is 600 by 450, so the rectangle ends
        // at 640, 490.
        RECT place = {40, 40, 40 + MulDiv(400, dpi, 96), 40 + MulDiv(300, dpi, 96)};
        SendMessageA(shell.Window(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
        for (int kind : {ICON_BIG, ICON_SMALL}) {
            SCOPED_TRACE(kind == ICON_BIG ? "big icon" : "small icon");
            int wanted = metric(kind == ICON_BIG ? SM_CXICON : SM_CXSMICON, dpi);
            IconPixels icon = Read(reinterpret_cast<HICON>(SendMessageA(shell.Window(), WM_GETICON, kind, 0)));
            ASSERT_EQ(wanted, icon.size);
            if (!sizes.count(wanted))
                continue;
            int blends = 0;
            for (const RGBQUAD& pixel : icon.pixels) {
                // Only opaque pixels count; the alpha in rgbReserved is below 255 on soft edges,
                // whose colours are not compared.
                if (pixel.rgbReserved == 255 && !drawn.count(RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue)))
                    ++blends;
            }
            EXPECT_EQ(0, blends);
        }
    }
}
}
