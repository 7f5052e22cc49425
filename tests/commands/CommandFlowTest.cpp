// The real quirpad.exe driven with its keys, tool bar and system menu.
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Starts the program as a separate process on a scratch folder, sends it keys, clicks and window
// messages, and judges it by its windows, its registry keys and its page files. Tests that need
// known pages store them before the start. Because the program reacts in its own time, results are
// mostly polled for with WaitUntil, and a dialog must be gone before the next step relies on the
// main window. The fixture resets the registry before and after each test.
constexpr char DeleteCaption[] = "Deleting bookmark";
constexpr char PropertiesCaption[] = "Settings of bookmark";

class CommandFlowTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    // Registry pages Page0, Page1, ... in that order, each with a text file.
    void StorePages(int count) const
    {
        // Writing a value makes the page's key exist. The file's text names its page, so the edit
        // text later shows which page is open: index 1 gives "text of Page1".
        for (int i = 0; i < count; ++i) {
            std::string name = "Page" + std::to_string(i);
            test::WriteDword(test::PageKey(name), "FirstLine", 0);
            test::WriteFileBytes(folder.File(name + ".txt"), "text of " + name);
        }
    }

    // The hot key is tried only after a successful start. Tests assert the result, because the
    // keys they press next are meant for the shown window.
    bool Launch(test::Program& program) const { return program.Start() && program.ShowByHotKey(); }

    HWND WaitForDialog(const test::Program& program, const std::string& caption = "") const
    {
        HWND dialog = nullptr;
        // The wait's own result is not needed: when time runs out, dialog holds the null of the
        // last search, and callers check for that.
        test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), caption)) != nullptr; });
        return dialog;
    }

    void Click(HWND control) const
    {
        RECT rect;
        // A client rectangle starts at 0,0, so half of right and bottom is the control's middle.
        GetClientRect(control, &rect);
        test::ClickWindow(control, {rect.right / 2, rect.bottom / 2});
    }

    // Keys are handled in order: once Ctrl+S has opened the save dialog, every
    // key pressed before it has had its effect. Returns the first dialog seen.
    std::string CaptionAfterSaveKey(const test::Program& program) const
    {
        test::PressKeys({VK_CONTROL, 'S'});
        HWND dialog = WaitForDialog(program);
        std::string caption = dialog ? test::WindowText(dialog) : "<none>";
        // Another dialog is closed and waited out, so that later keys do not land in it. The
        // delete question stays open, as the callers' EXPECT_NE fails on its caption anyway.
        if (dialog && caption != DeleteCaption) {
            test::PressKeys({VK_ESCAPE});
            test::WaitUntil([&] { return !IsWindow(dialog); });
        }
        return caption;
    }

    // Clicks the page tool bar's button for command.
    void ClickToolbarButton(const test::Program& program, int command) const
    {
        HWND toolbar = program.PageToolbar();
        // This message carries only numbers and may cross processes as it is. TB_GETITEMRECT below
        // writes through a pointer that must be valid in the tool bar's process, hence
        // SendWithBuffer instead of a local address.
        int index = static_cast<int>(SendMessageA(toolbar, TB_COMMANDTOINDEX, command, 0));
        RECT rect = {};
        program.SendWithBuffer(toolbar, TB_GETITEMRECT, index, &rect, sizeof(rect));
        test::ClickWindow(toolbar, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    // A member of the fixture, so every test has its own, and it outlives the Program in the test
    // body, which is destroyed first.
    test::ScratchFolder folder;
};
}

TEST_F(CommandFlowTest, PageKeysMoveBetweenPagesWithWrapAround)
{
    StorePages(3);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    struct Case {
        const char* keys;
        std::vector<WORD> chord;
        int tabs[3];   // the selected tab after each of three presses
    } cases[] = {
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, {1, 2, 0}},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, {2, 1, 0}},
        {"Ctrl+Alt+Right", {VK_CONTROL, VK_MENU, VK_RIGHT}, {1, 2, 0}},
        {"Ctrl+Alt+Left", {VK_CONTROL, VK_MENU, VK_LEFT}, {2, 1, 0}},
    };
    // Three presses go once round three pages, so every case ends on tab 0, where the next one
    // starts. Keep that when adding a case: backwards from 0 the tabs are 2, 1, 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (int expected : c.tabs) {
            test::PressKeys(c.chord);
            // Tab and text are awaited together, since one may change before the other and a check
            // between them would fail by chance.
            EXPECT_TRUE(test::WaitUntil([&] {
                return program.SelectedTab() == expected &&
                       program.EditText() == "text of Page" + std::to_string(expected);
            })) << "expected tab " << expected << ", shown " << program.SelectedTab() << " holding \""
                << program.EditText() << "\"";
        }
    }
    ASSERT_TRUE(program.Close());
}

TEST_F(CommandFlowTest, EscHidesAndCtrlAltUpPins)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    auto topmost = [&] { return (GetWindowLongA(program.Window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    auto pinChecked = [&] { return SendMessageA(program.PinToolbar(), TB_ISBUTTONCHECKED, CMD_PIN, 0) != 0; };

    // The same chord pins and unpins. The first effect is awaited before the second press, and
    // both the window style and the button must agree each time.
    test::PressKeys({VK_CONTROL, VK_MENU, VK_UP});
    EXPECT_TRUE(test::WaitUntil([&] { return topmost() && pinChecked(); }));
    test::PressKeys({VK_CONTROL, VK_MENU, VK_UP});
    EXPECT_TRUE(test::WaitUntil([&] { return !topmost() && !pinChecked(); }));

    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    ASSERT_TRUE(program.Close());
}

TEST_F(CommandFlowTest, AltInsertAndAltEnterOpenThePageProperties)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    for (WORD key : {VK_INSERT, VK_RETURN}) {
        SCOPED_TRACE(key == VK_INSERT ? "Alt+Insert" : "Alt+Enter");
        test::PressKeys({VK_MENU, key});
        // Adding and editing open a dialog with the same caption, so only the proposed name tells
        // which command ran.
        HWND dialog = WaitForDialog(program, PropertiesCaption);
        ASSERT_TRUE(dialog);
        // Adding proposes a new name, editing shows the current page's.
        EXPECT_EQ(key == VK_INSERT ? "New category" : "Main", test::WindowText(GetDlgItem(dialog, IDC_NAME)));
        test::PressKeys({VK_ESCAPE});
        EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    }
    // No pages were stored, so these are the program's own. The count shows that leaving the add
    // dialog with Esc added none.
    EXPECT_EQ(3, program.TabCount());
    ASSERT_TRUE(program.Close());
}

TEST_F(CommandFlowTest, AnsweringNoToAltDeleteChangesNothing)
{
    StorePages(3);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    // Moves to the middle page, so that a wrong deletion or a jump to another tab would show in
    // the checks below.
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));

    test::PressKeys({VK_MENU, VK_DELETE});
    HWND box = WaitForDialog(program, DeleteCaption);
    ASSERT_TRUE(box);
    EXPECT_EQ("Do you realy want to delete active bookmark?", test::DialogText(box));
    Click(GetDlgItem(box, IDNO));
    // Without this wait the checks below could pass merely because the answer had not been handled
    // yet.
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));

    EXPECT_EQ(3, program.TabCount());
    EXPECT_EQ(1, program.SelectedTab());
    EXPECT_EQ("text of Page1", program.EditText());
    ASSERT_TRUE(program.Close());
    // Keys and file are read after the program has ended, so whatever it writes on closing is
    // covered too.
    EXPECT_EQ((std::vector<std::string>{"Page0", "Page1", "Page2"}), test::SubkeyNames(test::PagesKey));
    std::string text;
    ASSERT_TRUE(test::ReadFileBytes(folder.File("Page1.txt"), text));
    EXPECT_EQ("text of Page1", text);
}

TEST_F(CommandFlowTest, DeletingDownToOnePageStopsAltDeleteAtOnce)
{
    StorePages(2);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));

    // The first page is current after the start, so Page0 goes and Page1 moves to index 0.
    test::PressKeys({VK_MENU, VK_DELETE});
    HWND box = WaitForDialog(program, DeleteCaption);
    ASSERT_TRUE(box);
    Click(GetDlgItem(box, IDYES));
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box) && program.TabCount() == 1; }));
    EXPECT_EQ("Page1", program.TabText(0));

    // That no question appears cannot be awaited directly. The save key pressed next brings up a
    // dialog of its own, and had the delete question come first, its caption would be returned
    // instead.
    test::PressKeys({VK_MENU, VK_DELETE});
    EXPECT_NE(DeleteCaption, CaptionAfterSaveKey(program)) << "the delete item is disabled now";
    EXPECT_EQ(1, program.TabCount());
    ASSERT_TRUE(program.Close());
}

TEST_F(CommandFlowTest, WithOnePageOnlyTheToolbarButtonStillAsks)
{
    StorePages(1);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));

    test::PressKeys({VK_MENU, VK_DELETE});
    EXPECT_NE(DeleteCaption, CaptionAfterSaveKey(program)) << "Alt+Delete does nothing";

    // The button is clicked at its place on the screen, not by sending its command, so a disabled
    // button would open no question and the wait would end with null.
    ClickToolbarButton(program, CMD_PAGE_DELETE);
    HWND box = WaitForDialog(program, DeleteCaption);
    ASSERT_TRUE(box) << "the tool bar's delete button is never disabled";
    Click(GetDlgItem(box, IDYES));
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(1, program.TabCount()) << "the last page stays";
    EXPECT_EQ("text of Page0", program.EditText());

    // Asked again because the attempt through the button, though it removed nothing, might have
    // enabled the menu item.
    test::PressKeys({VK_MENU, VK_DELETE});
    EXPECT_NE(DeleteCaption, CaptionAfterSaveKey(program)) << "the item stays disabled";
    ASSERT_TRUE(program.Close());
    EXPECT_EQ((std::vector<std::string>{"Page0"}), test::SubkeyNames(test::PagesKey));
}

TEST_F(CommandFlowTest, SystemMenuPicksReachTheirCommands)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    // About is the system menu's last item, picked with the keyboard.
    test::PressKeys({VK_MENU, VK_SPACE});
    // Up from the top of the freshly opened menu wraps round to its end.
    test::PressKeys({VK_UP});
    test::PressKeys({VK_RETURN});
    HWND box = WaitForDialog(program);
    ASSERT_TRUE(box);
    EXPECT_EQ("About quirpad", test::WindowText(box));
    char notice[300];
    // The notice comes from the test program's own resources, so these must hold the same string
    // as the program under test.
    LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUT_NOTICE, notice, ARRAYSIZE(notice));
    EXPECT_EQ(std::string("quirpad - 0.3.0321\n\r\n") + notice, test::DialogText(box));
    test::PressKeys({VK_RETURN});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));

    // The page menu stands above the language menu, "Find...", "Hot key...",
    // "Start with Windows", "Pages folder..." and "Colours"; its first item adds a page.
    test::PressKeys({VK_MENU, VK_SPACE});
    // The first Up lands on About, the next six pass Colours, "Pages folder...", "Start with
    // Windows", "Hot key...", "Find..." and the language menu, and the eighth reaches the page
    // menu, which Right opens. An item added between them needs one more Up.
    for (WORD key : {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT})
        test::PressKeys({key});
    test::PressKeys({VK_RETURN});
    HWND dialog = WaitForDialog(program, PropertiesCaption);
    ASSERT_TRUE(dialog);
    EXPECT_EQ("New category", test::WindowText(GetDlgItem(dialog, IDC_NAME)));
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(program.Close());
}

TEST_F(CommandFlowTest, StandardSystemCommandsKeepWorking)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    RECT before;
    GetWindowRect(program.Window(), &before);
    // Move with the keyboard: the system menu's Move, then arrow keys.
    PostMessageA(program.Window(), WM_SYSCOMMAND, SC_MOVE, 0);
    // The posted command returns at once, so the arrow keys must wait until the window's thread
    // reports its move loop; pressed earlier, they would go to the page's text.
    ASSERT_TRUE(test::WaitUntil([&] {
        GUITHREADINFO info = {};
        // GetGUIThreadInfo fails unless the structure's size is set first.
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(program.Window(), nullptr), &info);
        return (info.flags & GUI_INMOVESIZE) != 0;
    }));
    for (int i = 0; i < 3; ++i)
        test::PressKeys({VK_RIGHT});
    test::PressKeys({VK_RETURN});
    RECT after = {};
    // The position is read afresh on every try. Only Right was pressed, so left must grow while
    // top stays the same.
    EXPECT_TRUE(test::WaitUntil([&] {
        GetWindowRect(program.Window(), &after);
        return after.left > before.left && after.top == before.top;
    })) << "moved from " << before.left << " to " << after.left;

    // Unlike Esc, which only hides the window, this must end the process, so the test waits for
    // that instead of calling Close.
    PostMessageA(program.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !program.Running(); }));
}
