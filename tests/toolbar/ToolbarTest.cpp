// The real quirpad.exe: the pin button and the page tool bar, clicked and hovered as a user does.
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
// What the pin button and the window show, read from the running program.
struct PinView {
    // Index into the button's image list: Shows takes 1 for the pinned picture and 0 for the
    // unpinned one.
    LRESULT image;
    bool checked;
    bool topmost;
};

// Asks the program three separate questions, so a reading taken in the middle of a toggle can mix
// old and new state. ShowsPinned therefore polls this instead of trusting one reading. Both tool
// bar messages name the button by its command, CMD_PIN, and answer in the return value, so they
// need no buffer.
PinView ReadPin(const test::Program& program)
{
    HWND pin = program.PinToolbar();
    return {SendMessageA(pin, TB_GETBITMAP, CMD_PIN, 0), SendMessageA(pin, TB_ISBUTTONCHECKED, CMD_PIN, 0) != 0,
            (GetWindowLongA(program.Window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0};
}

bool Shows(const PinView& view, bool pinned)
{
    // All three signs must agree. Image 1 and checked on a window not yet topmost matches neither
    // pinned nor unpinned, and the wait goes on.
    return view.image == (pinned ? 1 : 0) && view.checked == pinned && view.topmost == pinned;
}

::testing::AssertionResult ShowsPinned(const test::Program& program, bool pinned)
{
    PinView view = {};
    // The lambda stores each reading in view, so after a timeout the message below reports the
    // last state that was compared, not a fresh one.
    if (test::WaitUntil([&] { return Shows(view = ReadPin(program), pinned); }, 3000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << (pinned ? "pinned" : "unpinned") << ", the button shows image "
                                         << view.image << (view.checked ? ", checked" : ", unchecked")
                                         << " and the window is " << (view.topmost ? "" : "not ") << "topmost";
}

// The centre of a tool bar button, in screen coordinates.
POINT ButtonCentre(const test::Program& program, HWND toolbar, int index)
{
    RECT button = {};
    // The program fills in the RECT, and an address in this process means nothing there, so the
    // message goes through SendWithBuffer. It takes the button's index, not its command.
    program.SendWithBuffer(toolbar, TB_GETITEMRECT, index, &button, sizeof(button));
    POINT centre = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(toolbar, &centre);
    return centre;
}

// The index counts separators too: on the page tool bar the export button is 4, because 3 is the
// gap before it.
void ClickButton(const test::Program& program, HWND toolbar, int index)
{
    POINT centre = ButtonCentre(program, toolbar, index);
    test::ClickAt(centre);
}

// Leaves the pointer resting on the point. The tip comes only after a delay, so callers poll for
// it afterwards.
void Hover(POINT screen)
{
    // Two steps: a tool tip starts its delay on a move inside the tool.
    test::MoveMouse({screen.x - 2, screen.y});
    test::MoveMouse(screen);
}

// The program's visible tool tip, or null while none shows.
HWND VisibleTip(const test::Program& program)
{
    // The program may own several tool tip windows, hidden ones among them; the first visible one
    // is taken.
    for (HWND tip : test::ProcessWindows(program.ProcessId(), TOOLTIPS_CLASSA)) {
        if (IsWindowVisible(tip))
            return tip;
    }
    return nullptr;
}

std::string TipText(const test::Program& program)
{
    HWND tip = VisibleTip(program);
    return tip ? test::WindowText(tip) : "<no tip>";
}

RECT RectInClientOf(HWND child, HWND parent)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // A RECT is laid out as two points, left-top and right-bottom, hence the count of 2. The null
    // source window means screen coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The band's label: from the band's left edge to its tool bar, on the screen.
RECT BandLabel(const test::Program& program)
{
    HWND toolbar = program.PageToolbar();
    HWND rebar = GetParent(toolbar);
    RECT band = {};
    program.SendWithBuffer(rebar, RB_GETRECT, 0, &band, sizeof(band));
    RECT child = RectInClientOf(toolbar, rebar);
    // Both rectangles are in the rebar's client coordinates here. With a band starting at 0 and
    // its tool bar at 60, the label is the 60 columns from 0 up to 60.
    RECT label = {band.left, band.top, child.left, band.bottom};
    MapWindowPoints(rebar, nullptr, reinterpret_cast<POINT*>(&label), 2);
    return label;
}

// Columns of the label that hold some of the band's text colour.
int InkedColumns(const std::vector<COLORREF>& pixels, int width)
{
    int inked = 0;
    // Only exact matches count, so the blended edge pixels of smoothed text are not ink.
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    for (int x = 0; x < width; ++x) {
        bool any = false;
        // The pixels lie row by row, so a step of width walks down one column: with width 3 and 6
        // pixels, column 1 reads indexes 1 and 4.
        for (size_t i = x; i < pixels.size(); i += width)
            any = any || pixels[i] == ink;
        inked += any;
    }
    return inked;
}

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        // Also closes a program left running by a test that stopped at a failed assertion. It goes
        // before the reset, so that nothing written on the way out outlives the test.
        if (program.Running()) {
            EXPECT_TRUE(program.Close());
        }
        test::ResetRegistry();
    }

    // A failed ASSERT leaves only this function. The calling test stops with it only if it wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    void StartShown()
    {
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
    }

    std::string Text(const char* page) const
    {
        std::string bytes;
        return test::ReadFileBytes(folder.File(std::string(page) + ".txt"), bytes) ? bytes : "<none>";
    }

    void ClickPin() { ClickButton(program, program.PinToolbar(), 0); }
    void PressPinKeys() { test::PressKeys({VK_CONTROL, VK_MENU, VK_UP}); }

    // Must stay declared before program, whose initialiser uses its path; members are built in
    // this order and destroyed in reverse.
    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};
}

TEST_F(ToolbarTest, StartsUnpinnedWithThePinAtTheRightEndOfTheRow)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    EXPECT_TRUE(ShowsPinned(program, false));

    RECT client;
    GetClientRect(program.Window(), &client);
    RECT pin = RectInClientOf(program.PinToolbar(), program.Window());
    // The pin ends flush with the client area: 400 wide, it spans 378 to 400, and 1 to 21 from the
    // top.
    EXPECT_EQ(client.right - 22, pin.left);
    EXPECT_EQ(1, pin.top);
    EXPECT_EQ(22, pin.right - pin.left);
    EXPECT_EQ(20, pin.bottom - pin.top);

    HWND rebar = GetParent(program.PageToolbar());
    RECT row = RectInClientOf(rebar, program.Window());
    EXPECT_EQ(0, row.left);
    EXPECT_EQ(0, row.top);
    EXPECT_EQ(client.right, row.right);
    // The pin lies over the row, so a click there reaches the pin and not the rebar.
    POINT pinCentre = ButtonCentre(program, program.PinToolbar(), 0);
    EXPECT_EQ(program.PinToolbar(), WindowFromPoint(pinCentre));
}

// The band's label at the first show is what a full repaint draws: nothing
// is left over it from the tool bar's first place.
TEST_F(ToolbarTest, TheBandLabelIsWholeAtTheFirstShow)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    test::Pump(300);   // the window's first paint
    RECT label = BandLabel(program);
    int width = label.right - label.left;
    ASSERT_GT(width, 0);
    // Taken before the forced repaint, which would wipe out the very remains this test looks for.
    std::vector<COLORREF> first = test::ScreenPixels(label);

    RedrawWindow(GetParent(program.PageToolbar()), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<COLORREF> repainted;
    ASSERT_TRUE(test::WaitUntil([&] { return InkedColumns(repainted = test::ScreenPixels(label), width) > 0; }))
        << "the repainted label shows no text";
    // The column count gives readable numbers when letters are covered; the comparison after it
    // catches a difference in any single pixel.
    EXPECT_EQ(InkedColumns(repainted, width), InkedColumns(first, width)) << "columns with text in the label";
    EXPECT_TRUE(first == repainted) << "the label at the first show differs from its repaint";
}

TEST_F(ToolbarTest, ClickAndShortcutToggleTheSamePinnedState)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    struct Step {
        const char* how;
        bool click;
        bool pinnedAfter;
    };
    // Each step starts from the state the one before it left, so the order matters. Together they
    // cover click then keys, keys twice, keys then click, and click twice; a state kept separately
    // for each way would fail at the second step.
    const Step steps[] = {
        {"click", true, true},   {"Ctrl+Alt+Up", false, false}, {"Ctrl+Alt+Up", false, true},
        {"click", true, false},  {"click", true, true},         {"click", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        if (step.click)
            ClickPin();
        else
            PressPinKeys();
        EXPECT_TRUE(ShowsPinned(program, step.pinnedAfter));
        EXPECT_TRUE(program.IsShown());
    }
}

TEST_F(ToolbarTest, PinnedWindowStaysWhenAnotherProgramIsActivated)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    // Gives the page unsaved text, so that the file shows whether the window has been put away.
    test::TypeText("pinned note");
    ClickPin();
    ASSERT_TRUE(ShowsPinned(program, true));

    // The other window takes the activation over the middle of the program's.
    RECT mine;
    GetWindowRect(program.Window(), &mine);
    POINT middle = {(mine.left + mine.right) / 2, (mine.top + mine.bottom) / 2};
    test::OtherWindow other;
    // With the middle at 500,300 the other window's corner goes to 450,250, so it covers the point
    // that WindowFromPoint checks below.
    SetWindowPos(other.Handle(), nullptr, middle.x - 50, middle.y - 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    other.Activate();
    ASSERT_TRUE(test::WaitUntil([&] { return GetForegroundWindow() == other.Handle(); }));
    // The next checks expect nothing to happen, which cannot be polled for, so the program first
    // gets time to react to losing the activation.
    test::Pump(300);
    EXPECT_TRUE(IsWindowVisible(program.Window()));
    EXPECT_FALSE(IsIconic(program.Window()));
    EXPECT_EQ("<none>", Text("Main")) << "nothing is written while the window stays";
    // The point may hit a child window, so the top-level window above it is compared.
    EXPECT_EQ(program.Window(), GetAncestor(WindowFromPoint(middle), GA_ROOT)) << "topmost, it stays in front";

    // Esc still hides it, writes the text, and leaves it pinned.
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    EXPECT_TRUE(test::WaitUntil([&] { return Text("Main") == "pinned note"; }));
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_TRUE(ShowsPinned(program, true));

    // Unpinned again, turning away hides it as usual.
    PressPinKeys();
    ASSERT_TRUE(ShowsPinned(program, false));
    other.Activate();
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
}

TEST_F(ToolbarTest, PageButtonsSendTheirCommands)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    HWND toolbar = program.PageToolbar();
    // Four buttons and the separator.
    ASSERT_EQ(5, SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));

    // Each button: what it shows, the command it sends and the dialog that command opens.
    struct Case {
        int image;
        int command;
        BYTE style;
        // Null marks the separator, for which image, state and click are skipped.
        const char* dialog;   // caption of the dialog it opens
        const char* name;     // the properties dialog's name field
        int close;            // the button that closes that dialog unchanged
    };
    const Case cases[] = {
        {0, CMD_PAGE_NEW, TBSTYLE_BUTTON, "Settings of bookmark", "New category", IDCANCEL},
        {1, CMD_PAGE_DELETE, TBSTYLE_BUTTON, "Deleting bookmark", nullptr, IDNO},
        {2, CMD_PAGE_EDIT, TBSTYLE_BUTTON, "Settings of bookmark", "Main", IDCANCEL},
        {0, 0, TBSTYLE_SEP, nullptr, nullptr, 0},
        {3, CMD_PAGE_EXPORT, TBSTYLE_BUTTON, "Save As", nullptr, IDCANCEL},
    };
    for (int index = 0; index < static_cast<int>(ARRAYSIZE(cases)); ++index) {
        const Case& expected = cases[index];
        SCOPED_TRACE(index);
        TBBUTTON button = {};
        ASSERT_TRUE(program.SendWithBuffer(toolbar, TB_GETBUTTON, index, &button, sizeof(button)));
        EXPECT_EQ(expected.command, button.idCommand);
        EXPECT_EQ(expected.style, button.fsStyle);
        // A separator's iBitmap holds a width, not an image index, and it has no command to try.
        if (!expected.dialog)
            continue;
        EXPECT_EQ(expected.image, button.iBitmap);
        EXPECT_TRUE(button.fsState & TBSTATE_ENABLED);

        ClickButton(program, toolbar, index);
        HWND dialog = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId())) != nullptr; }))
            << "no dialog opened";
        EXPECT_EQ(expected.dialog, test::WindowText(dialog));
        if (expected.name) {
            EXPECT_EQ(expected.name, test::WindowText(GetDlgItem(dialog, IDC_NAME)));
        }
        // Posted, so the test does not wait inside the dialog's handling of it; the waits below
        // see the outcome.
        PostMessageA(dialog, WM_COMMAND, expected.close, 0);
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
        // The next click needs the main window back, or it would land on something else.
        ASSERT_TRUE(test::WaitUntil([&] { return program.IsShown(); }));
    }
    EXPECT_EQ(3, program.TabCount()) << "every dialog was closed without a change";
}

TEST_F(ToolbarTest, WithOnePageTheDeleteButtonStillAsksAndKeepsThePage)
{
    // Written after SetUp's reset and before the start, so the program finds this single page
    // instead of coming up with its usual three tabs.
    test::WriteDword(test::PageKey("Only"), "FirstLine", 0);
    ASSERT_NO_FATAL_FAILURE(StartShown());
    ASSERT_EQ(1, program.TabCount());
    HWND toolbar = program.PageToolbar();
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, CMD_PAGE_DELETE, 0));

    ClickButton(program, toolbar, 1);
    HWND box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (box = test::FindDialog(program.ProcessId())) != nullptr; }));
    EXPECT_EQ("Deleting bookmark", test::WindowText(box));
    // Answers Yes, unlike the No in the test above: the page has to survive a confirmed deletion.
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return program.IsShown(); })) << "the refusal shows no message";
    EXPECT_EQ(1, program.TabCount());
    EXPECT_EQ("Only", program.TabText(0));
}

TEST_F(ToolbarTest, PageButtonsShowTheirTipsAndThePinNone)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    HWND toolbar = program.PageToolbar();
    const struct {
        int index;
        const char* tip;
    } cases[] = {
        {0, "Add new bookmark"},
        {1, "Delete active bookmark"},
        {2, "Edit active bookmark"},
        {4, "Save bookmark as a text file"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.tip);
        Hover(ButtonCentre(program, toolbar, expected.index));
        // The previous button's tip may still be up, so the wait is for the text and not just for
        // a visible tip.
        EXPECT_TRUE(test::WaitUntil([&] { return TipText(program) == expected.tip; }, 3000))
            << "the tip shows " << TipText(program);
    }

    HWND pin = program.PinToolbar();
    EXPECT_EQ(0, SendMessageA(pin, TB_GETTOOLTIPS, 0, 0));
    Hover(ButtonCentre(program, pin, 0));
    // The last page tip has to go first, or the next check would take it for the pin's.
    ASSERT_TRUE(test::WaitUntil([&] { return !VisibleTip(program); }, 3000)) << "the page tip goes";
    // Passes only by running out the whole wait without seeing a tip.
    EXPECT_FALSE(test::WaitUntil([&] { return VisibleTip(program) != nullptr; }, 1500))
        << "the pin shows the tip " << TipText(program);
}

TEST_F(ToolbarTest, ThePageButtonsStandInTheirBandBesideItsHeader)
{
    StartShown();
    HWND rebar = GetParent(program.PageToolbar());
    RECT borders = {};
    program.SendWithBuffer(rebar, RB_GETBANDBORDERS, 0, &borders, sizeof(borders));
    RECT toolbar;
    GetWindowRect(program.PageToolbar(), &toolbar);
    MapWindowPoints(nullptr, rebar, reinterpret_cast<POINT*>(&toolbar), 2);
    // Without this, a header of no width would let the next check pass for a tool bar at 0.
    EXPECT_GT(borders.left, 0) << "the band has a header with its text";
    // With a header 60 wide, a tool bar starting at 60 passes and one at 59 fails.
    EXPECT_GE(toolbar.left, borders.left) << "no button lies under the band's header";
}
