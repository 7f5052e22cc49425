// Every text of the program's dialogs and boxes fits its control, in the three
// languages at 96 and 144 DPI, on the real quirpad.exe. Each text is measured
// in this process in the font its control draws it in: the dialogs' template
// font, the boxes' message font, the caption font, at the program's DPI.
#include "LanguageTexts.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {
std::wstring Answered(HWND window)
{
    wchar_t text[2048] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return text;
}

std::string Utf8(const std::wstring& text)
{
    char utf8[8192] = "";
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, ARRAYSIZE(utf8), nullptr, nullptr);
    return utf8;
}

bool MetricsForDpi(UINT dpi, NONCLIENTMETRICSW& metrics)
{
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    auto forDpi = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoForDpi")));
    metrics = {};
    metrics.cbSize = sizeof(metrics);
    return forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
}

// The fonts of one DPI, made in this process as the program's windows make theirs.
class Fonts {
public:
    explicit Fonts(UINT dpi) : dpi(dpi)
    {
        LOGFONTW font = {};
        font.lfHeight = -MulDiv(8, static_cast<int>(dpi), 72);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
        dialog = CreateFontIndirectW(&font);
        NONCLIENTMETRICSW metrics;
        if (MetricsForDpi(dpi, metrics)) {
            box = CreateFontIndirectW(&metrics.lfMessageFont);
            caption = CreateFontIndirectW(&metrics.lfCaptionFont);
            captionButton = metrics.iCaptionWidth;
        }
    }
    ~Fonts()
    {
        for (HFONT font : {dialog, box, caption})
            if (font)
                DeleteObject(font);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    UINT dpi;
    HFONT dialog = nullptr;
    HFONT box = nullptr;
    HFONT caption = nullptr;
    int captionButton = 0;
};

// The size text takes in font, laid out with format within width.
SIZE Needed(HFONT font, const std::wstring& text, UINT format, int width)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &rect, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {rect.right, rect.bottom};
}

// Whether the screen shows ink of the control's text in its last column: a
// line drawn past the right edge is cut there. The paper is the colour of
// most of its pixels.
bool InkAtRightEdge(HWND control)
{
    RECT client;
    GetClientRect(control, &client);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> edge, all;
    for (int y = client.top; y < client.bottom; ++y) {
        for (int x = client.left; x < client.right; ++x)
            all.push_back(GetPixel(screen, x, y));
        edge.push_back(GetPixel(screen, client.right - 1, y));
    }
    ReleaseDC(nullptr, screen);
    if (all.empty())
        return false;
    std::sort(all.begin(), all.end());
    COLORREF paper = all[0];
    size_t longest = 0;
    for (size_t i = 0, run = 0; i < all.size(); ++i) {
        run = i > 0 && all[i] == all[i - 1] ? run + 1 : 1;
        if (run > longest) {
            longest = run;
            paper = all[i];
        }
    }
    return std::count(edge.begin(), edge.end(), paper) != static_cast<std::ptrdiff_t>(edge.size());
}

int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// The texts of window and its controls that do not fit, one line each.
std::vector<std::string> Misfits(HWND window, const Fonts& fonts, bool box)
{
    std::vector<std::string> misfits;
    auto report = [&](const std::string& what, const std::wstring& text, SIZE needed, SIZE room) {
        if (needed.cx > room.cx || needed.cy > room.cy)
            misfits.push_back(what + " \"" + Utf8(text) + "\" needs " + std::to_string(needed.cx) + "x" +
                              std::to_string(needed.cy) + ", has " + std::to_string(room.cx) + "x" +
                              std::to_string(room.cy));
    };
    RECT frame;
    GetWindowRect(window, &frame);
    std::wstring caption = Answered(window);
    // The caption beside the icon and the close button.
    report("caption", caption, Needed(fonts.caption, caption, DT_SINGLELINE | DT_NOPREFIX, 0),
           {frame.right - frame.left - 3 * fonts.captionButton, LONG_MAX});
    HFONT font = box ? fonts.box : fonts.dialog;
    RECT inside;
    GetClientRect(window, &inside);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::wstring text = Answered(child);
        if (text.empty() || !IsWindowVisible(child) || GetDlgCtrlID(child) == IDC_FONT_SAMPLE)
            continue;
        char name[32] = "";
        GetClassNameA(child, name, ARRAYSIZE(name));
        LONG style = GetWindowLongA(child, GWL_STYLE);
        RECT client;
        GetClientRect(child, &client);
        const std::string what = std::string(name) + " " + std::to_string(GetDlgCtrlID(child));
        // The control itself inside its window, which would cut it.
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        if (place.left < 0 || place.top < 0 || place.right > inside.right || place.bottom > inside.bottom)
            misfits.push_back(what + " \"" + Utf8(text) + "\" reaches " + std::to_string(place.right) + "," +
                              std::to_string(place.bottom) + " of a window " + std::to_string(inside.right) + "x" +
                              std::to_string(inside.bottom));
        if (lstrcmpiA(name, "Static") == 0) {
            LONG kind = style & SS_TYPEMASK;
            if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP &&
                kind != SS_SIMPLE)
                continue;
            UINT format = DT_EXPANDTABS | (style & SS_NOPREFIX ? DT_NOPREFIX : 0) |
                          (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE ? DT_SINGLELINE : DT_WORDBREAK);
            report(what, text, Needed(font, text, format, client.right), {client.right, client.bottom});
            // Under Wine a box's text that must wrap can be drawn wider than
            // it was measured, and its lines' last letters cut. A text whose
            // own lines fit may touch the edge with its widest line.
            bool wraps = Needed(font, text, format & ~DT_WORDBREAK, 0).cx > client.right;
            if (wraps && InkAtRightEdge(child))
                misfits.push_back(what + " \"" + Utf8(text) + "\" wraps and is drawn up to its right edge, cut there");
        } else if (lstrcmpiA(name, "Button") == 0) {
            LONG kind = style & BS_TYPEMASK;
            SIZE needed = Needed(font, text, DT_SINGLELINE, 0);
            // Room for the push button's edges, or for the group box's line
            // before the text and after it.
            int margin = Scaled(kind == BS_GROUPBOX ? 16 : 8, fonts.dpi);
            report(what, text, {needed.cx + margin, needed.cy}, {client.right, client.bottom});
        }
    }
    return misfits;
}

class TextFitTest : public ::testing::TestWithParam<UINT> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};
}

TEST_P(TextFitTest, EveryTextOfEveryDialogAndBoxFitsItsControlInEachLanguage)
{
    const UINT dpi = GetParam();
    Fonts fonts(dpi);
    ASSERT_TRUE(fonts.dialog && fonts.box && fonts.caption);
    test::Program program(folder.Path(), true);
    {
        test::LogPixels setting(dpi);
        ASSERT_TRUE(program.Start());
    }
    ASSERT_TRUE(program.ShowByHotKey());
    struct Shown {
        const char* name;
        UINT command;
        int close;
        bool box;
    };
    const Shown shown[] = {
        {"about", CMD_ABOUT, IDOK, true},
        {"delete question", CMD_PAGE_DELETE, IDNO, true},
        {"page settings", CMD_PAGE_NEW, IDC_CANCEL, false},
        {"hot key", CMD_HOTKEY, IDCANCEL, false},
        {"earlier texts", CMD_PAGE_EARLIER, IDCANCEL, false},
    };
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE("language " + std::to_string(row));
        language::Pick(program, CMD_LANGUAGE_0 + row);
        DWORD stored = ~0u;
        ASSERT_TRUE(test::WaitUntil(
            [&] { return test::ReadDword(test::MainKey, "language", stored) && stored == static_cast<DWORD>(row); }));
        for (const Shown& s : shown) {
            SCOPED_TRACE(s.name);
            language::Pick(program, s.command);
            HWND window = language::WaitForDialog(program);
            ASSERT_TRUE(window);
            test::Pump(100);
            std::vector<std::string> misfits = Misfits(window, fonts, s.box);
            EXPECT_TRUE(misfits.empty()) << testing::PrintToString(misfits);
            language::Answer(program, window, s.close);
        }
    }
    ASSERT_TRUE(program.Close());
}

INSTANTIATE_TEST_SUITE_P(Dpi, TextFitTest, ::testing::Values(96u, 144u),
                         [](const ::testing::TestParamInfo<UINT>& info) { return "At" + std::to_string(info.param); });
