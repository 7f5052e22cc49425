// The colours of the real quirpad.exe as they stand on the screen: dark when
// Windows' app mode or the user's choice says so, light as before otherwise,
// and changed while it runs when Windows says the mode changed.
#include "Fixtures.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr char PersonalizeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void DeleteAppMode()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PersonalizeKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, "AppsUseLightTheme");
    RegCloseKey(key);
}

// Relative luminance, 0 to 1, and the contrast ratio of two colours.
double Luminance(COLORREF colour)
{
    auto linear = [](BYTE channel) {
        double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
           0.0722 * linear(GetBValue(colour));
}

double Contrast(COLORREF a, COLORREF b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Hex(COLORREF colour)
{
    char text[16];
    snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// What a part of a window shows: the colour most of it has, and the one that
// stands out most from it (the text's, where there is text).
struct Colours {
    COLORREF ground = CLR_INVALID;
    COLORREF ink = CLR_INVALID;
};

std::vector<COLORREF> ScreenColours(HWND window, RECT part)
{
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&part), 2);
    return test::ScreenPixels(part);
}

Colours ColoursOf(HWND window, const RECT& part)
{
    std::vector<COLORREF> pixels = ScreenColours(window, part);
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : pixels)
        ++counts[pixel];
    Colours seen;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            most = count, seen.ground = colour;
    double farthest = 1;
    for (const auto& entry : counts)
        if (Contrast(entry.first, seen.ground) > farthest)
            farthest = Contrast(entry.first, seen.ground), seen.ink = entry.first;
    return seen;
}

RECT ClientOf(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return client;
}

// The parts of the window a user looks at.
struct Look {
    Colours text;        // the text area with its words
    Colours shownTab;    // the shown page's tab with its name
    Colours otherTab;    // the next tab
    Colours strip;       // the tab strip below its tabs
    Colours bar;         // the tool bar row beside its buttons
    Colours label;       // the band's label before them
    Colours pin;         // the pin button's band
};

Look LookOf(const test::Program& program)
{
    Look look;
    look.text = ColoursOf(program.Edit(), ClientOf(program.Edit()));
    look.shownTab = ColoursOf(program.Tabs(), program.TabRect(0));
    RECT other = program.TabRect(1);
    InflateRect(&other, -2, -2);   // inside its edge
    look.otherTab = ColoursOf(program.Tabs(), other);
    RECT last = program.TabRect(program.TabCount() - 1);
    RECT below = {last.left + 2, last.bottom + 6, last.right - 2, ClientOf(program.Tabs()).bottom - 6};
    look.strip = ColoursOf(program.Tabs(), below);
    HWND rebar = FindWindowExA(program.Window(), nullptr, REBARCLASSNAMEA, nullptr);
    RECT bar = ClientOf(rebar), lastButton = {};
    int buttons = static_cast<int>(SendMessageA(program.PageToolbar(), TB_BUTTONCOUNT, 0, 0));
    program.SendWithBuffer(program.PageToolbar(), TB_GETITEMRECT, buttons - 1, &lastButton, sizeof(lastButton));
    MapWindowPoints(program.PageToolbar(), rebar, reinterpret_cast<POINT*>(&lastButton), 2);
    RECT toolbar;
    GetWindowRect(program.PageToolbar(), &toolbar);
    MapWindowPoints(HWND_DESKTOP, rebar, reinterpret_cast<POINT*>(&toolbar), 2);
    look.label = ColoursOf(rebar, {0, 0, toolbar.left, bar.bottom});
    bar.left = lastButton.right + 4;
    bar.right -= 40;   // short of the pin over its right end
    look.bar = ColoursOf(rebar, bar);
    look.pin = ColoursOf(program.PinToolbar(), ClientOf(program.PinToolbar()));
    return look;
}

void ExpectDark(const Look& look)
{
    for (const auto& [part, colours] : {std::pair<const char*, const Colours&>{"text area", look.text},
                                        {"tab strip", look.strip},
                                        {"tool bar row", look.bar},
                                        {"band label", look.label},
                                        {"pin band", look.pin},
                                        {"other tab", look.otherTab}})
        EXPECT_LT(Luminance(colours.ground), 0.2) << part << " shows " << Hex(colours.ground);
    EXPECT_GT(Luminance(look.text.ink), 0.5) << "the text is light: " << Hex(look.text.ink);
    EXPECT_GE(Contrast(look.text.ink, look.text.ground), 7.0)
        << Hex(look.text.ink) << " on " << Hex(look.text.ground);
    EXPECT_GE(Contrast(look.label.ink, look.label.ground), 7.0)
        << "the band's label: " << Hex(look.label.ink) << " on " << Hex(look.label.ground);
    EXPECT_GE(Contrast(look.shownTab.ink, look.shownTab.ground), 7.0)
        << "the shown tab's name: " << Hex(look.shownTab.ink) << " on " << Hex(look.shownTab.ground);
    EXPECT_GE(Contrast(look.shownTab.ground, look.otherTab.ground), 1.5)
        << "the shown tab " << Hex(look.shownTab.ground) << " beside another " << Hex(look.otherTab.ground);
}

// Light is the system's colours, as the pad has always been drawn.
void ExpectLight(const Look& look)
{
    EXPECT_EQ(Hex(GetSysColor(COLOR_WINDOW)), Hex(look.text.ground));
    EXPECT_EQ(Hex(GetSysColor(COLOR_WINDOWTEXT)), Hex(look.text.ink));
    EXPECT_EQ(Hex(GetSysColor(COLOR_BTNFACE)), Hex(look.strip.ground));
    EXPECT_EQ(Hex(GetSysColor(COLOR_BTNFACE)), Hex(look.pin.ground));
}

class DarkModeTest : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The pointer a test before left over a button would draw it hot.
        test::MoveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
        had = test::ReadDword(PersonalizeKey, "AppsUseLightTheme", old);
        test::WriteFileBytes(folder.File("Main.txt"), "MMMM WWWW\r\nHHHH");
    }
    void TearDown() override
    {
        if (had)
            test::WriteDword(PersonalizeKey, "AppsUseLightTheme", old);
        else
            DeleteAppMode();
        ProgramTest::TearDown();
    }
    // Windows' app mode changes, and Windows tells every window so.
    static void SetAppMode(bool light)
    {
        test::WriteDword(PersonalizeKey, "AppsUseLightTheme", light ? 1 : 0);
        DWORD_PTR answer;
        SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("ImmersiveColorSet"),
                            SMTO_ABORTIFHUNG, 2000, &answer);
    }
    bool had = false;
    DWORD old = 0;
};
}

TEST_F(DarkModeTest, WindowsAppModeAndTheUsersChoice)
{
    struct Case {
        const char* what;
        int appsUseLightTheme;   // -1: no value
        int choice;              // -1: no value; 0 follow, 1 light, 2 dark
        bool dark;
    };
    const Case cases[] = {
        {"dark app mode", 0, -1, true},
        {"light app mode, the user chose dark", 1, 2, true},
        {"dark app mode, the user chose light", 0, 1, false},
        {"dark app mode, the user follows Windows", 0, 0, true},
        {"no app mode at all (Windows before 10)", -1, -1, false},
        {"a choice this version does not know", 0, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.appsUseLightTheme < 0)
            DeleteAppMode();
        else
            test::WriteDword(PersonalizeKey, "AppsUseLightTheme", c.appsUseLightTheme);
        if (c.choice >= 0)
            test::WriteDword(test::MainKey, "theme", c.choice);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        test::Pump(300);
        Look look = LookOf(program);
        if (c.dark)
            ExpectDark(look);
        else
            ExpectLight(look);
        ASSERT_TRUE(program.Close());
        test::ResetRegistry();
    }
}

TEST_F(DarkModeTest, FollowsAChangeOfTheAppModeWhileItRuns)
{
    SetAppMode(false);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::Pump(300);
    ExpectDark(LookOf(program));

    SetAppMode(true);
    EXPECT_TRUE(test::WaitUntil([&] { return LookOf(program).text.ground == GetSysColor(COLOR_WINDOW); }));
    test::Pump(300);
    ExpectLight(LookOf(program));

    SetAppMode(false);
    EXPECT_TRUE(test::WaitUntil([&] { return Luminance(LookOf(program).text.ground) < 0.2; }));
    test::Pump(300);
    ExpectDark(LookOf(program));
    // The tool bars made anew in the dark still work: the pin pins.
    test::PressKeys({VK_CONTROL, VK_MENU, VK_UP});
    EXPECT_TRUE(test::WaitUntil([&] { return GetWindowLongA(program.Window(), GWL_EXSTYLE) & WS_EX_TOPMOST; }));
    ASSERT_TRUE(program.Close());
}

// A page with a line too long to wrap is shown in the control that scrolls
// sideways: dark as well.
TEST_F(DarkModeTest, TheControlForLongLinesIsDarkToo)
{
    test::WriteDword(test::MainKey, "theme", 2);
    test::WriteFileBytes(folder.File("Info.txt"), std::string(13 * 1024, 'W') + "\r\nshort line");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND wrapping = program.Edit();
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.Edit() != wrapping && IsWindowVisible(program.Edit()); }));
    ASSERT_TRUE(GetWindowLongA(program.Edit(), GWL_STYLE) & ES_AUTOHSCROLL) << "the control for long lines";
    test::Pump(300);
    Colours text = ColoursOf(program.Edit(), ClientOf(program.Edit()));
    EXPECT_LT(Luminance(text.ground), 0.2) << Hex(text.ground);
    EXPECT_GE(Contrast(text.ink, text.ground), 7.0) << Hex(text.ink) << " on " << Hex(text.ground);
    ASSERT_TRUE(program.Close());
}

// The choice in the system menu's "Colours" (posted as the menu's click
// sends it) takes effect at once and is kept for the next start.
TEST_F(DarkModeTest, TheChoiceInTheMenuTakesEffectAtOnceAndIsKept)
{
    test::WriteDword(PersonalizeKey, "AppsUseLightTheme", 0);
    struct Step {
        UINT command;
        DWORD stored;
        bool dark;
    };
    const Step steps[] = {{CMD_THEME_LIGHT, 1, false}, {CMD_THEME_FOLLOW, 0, true}, {CMD_THEME_DARK, 2, true},
                          {CMD_THEME_LIGHT, 1, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "command " << step.command);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        PostMessageA(program.Window(), WM_SYSCOMMAND, step.command, 0);
        DWORD stored = ~0u;
        EXPECT_TRUE(test::WaitUntil([&] { return test::ReadDword(test::MainKey, "theme", stored) && stored == step.stored; }));
        EXPECT_TRUE(test::WaitUntil([&] {
            return (Luminance(LookOf(program).text.ground) < 0.2) == step.dark;
        }));
        ASSERT_TRUE(program.Close());

        // The next start shows the same.
        test::Program again(folder.Path());
        ASSERT_TRUE(again.Start());
        ASSERT_TRUE(again.ShowByHotKey());
        test::Pump(300);
        if (step.dark)
            ExpectDark(LookOf(again));
        else
            ExpectLight(LookOf(again));
        ASSERT_TRUE(again.Close());
    }
}

// High contrast takes the system's colours only, over a dark app mode, and
// the pad follows it on and off while it runs. Wine keeps no high contrast
// setting (SPI_SETHIGHCONTRAST changes nothing there): the test then says so
// and runs where the system has one.
TEST_F(DarkModeTest, HighContrastTakesTheSystemsColoursOnly)
{
    HIGHCONTRASTA contrast = {sizeof(contrast)};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
    const HIGHCONTRASTA before = contrast;
    auto setHighContrast = [&](bool on) {
        HIGHCONTRASTA wanted = before;
        wanted.dwFlags = on ? before.dwFlags | HCF_HIGHCONTRASTON : before.dwFlags & ~HCF_HIGHCONTRASTON;
        SystemParametersInfoA(SPI_SETHIGHCONTRAST, sizeof(wanted), &wanted, SPIF_SENDCHANGE);
        HIGHCONTRASTA now = {sizeof(now)};
        SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(now), &now, 0);
        return ((now.dwFlags & HCF_HIGHCONTRASTON) != 0) == on;
    };
    if (!setHighContrast(true))
        GTEST_SKIP() << "this system keeps no high contrast setting";

    SetAppMode(false);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::Pump(300);
    ExpectLight(LookOf(program));
    EXPECT_TRUE(setHighContrast(false));
    EXPECT_TRUE(test::WaitUntil([&] { return Luminance(LookOf(program).text.ground) < 0.2; }));
    test::Pump(300);
    ExpectDark(LookOf(program));
    EXPECT_TRUE(setHighContrast(true));
    EXPECT_TRUE(test::WaitUntil([&] { return LookOf(program).text.ground == GetSysColor(COLOR_WINDOW); }));
    ASSERT_TRUE(program.Close());
    setHighContrast((before.dwFlags & HCF_HIGHCONTRASTON) != 0);
}
