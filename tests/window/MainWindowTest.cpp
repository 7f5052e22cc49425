// The real quirpad.exe driven as a user would: typing, switching, hiding, moving, closing.
#include "Fixtures.h"
#include "FindDriver.h"
#include <commctrl.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Each test starts the program on its own folder, brings its window up with the hot key, sends
// real keys and mouse actions, and checks the result in the live controls, the page files or the
// registry. Page files have to be written before the start where a test needs them loaded. Input
// and saving run in another process, so most results are polled for, while values read after the
// program has ended are compared once.
class MainWindowTest : public test::ProgramTest {
protected:
    // Polls until the whole saved text equals the expected bytes, so a save that is still on its
    // way does not fail the test.
    bool TextIs(const char* page, const std::string& expected) const
    {
        return test::WaitUntil([&] { return PageText(page) == expected; });
    }
};
}

TEST_F(MainWindowTest, OneVerticalTabPerPageBesideTheText)
{
    test::WriteFileBytes(folder.File("Main.txt"), "main page text");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_TRUE(GetWindowLongA(program.Tabs(), GWL_STYLE) & TCS_VERTICAL);
    ASSERT_EQ(3, program.TabCount());
    EXPECT_EQ("Main", program.TabText(0));
    EXPECT_EQ("Info", program.TabText(1));
    EXPECT_EQ("Temp", program.TabText(2));
    EXPECT_EQ(0, program.SelectedTab());
    EXPECT_EQ("main page text", program.EditText());

    // The text lies to the right of the tab strip's vertical tabs.
    RECT tab = program.TabRect(0), edit;
    // The tab's rectangle is relative to the tab control, while GetWindowRect gives screen
    // coordinates. Mapping both corners, hence the count of 2, makes the two comparable.
    MapWindowPoints(program.Tabs(), nullptr, reinterpret_cast<POINT*>(&tab), 2);
    GetWindowRect(program.Edit(), &edit);
    EXPECT_GT(tab.bottom - tab.top, tab.right - tab.left);
    EXPECT_GE(edit.left, tab.right);
    ASSERT_TRUE(program.Close());
}

TEST_F(MainWindowTest, TypingAndSwitchingWritesTheTypedBytes)
{
    test::WriteFileBytes(folder.File("Info.txt"), "info");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("Hello\nworld");
    test::PressKeys({VK_CONTROL, VK_TAB});
    // The typed "\n" is expected as "\r\n", the line break an edit control holds. Leaving the page
    // is what saves it here.
    ASSERT_TRUE(TextIs("Main", "Hello\r\nworld"));
    // The file can be complete before the next page is on view, so the tab and its text are
    // awaited together.
    EXPECT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1 && program.EditText() == "info"; }));
    EXPECT_EQ("<none>", PageText("Temp"));

    // A tab click works the same way.
    test::TypeText("!");
    RECT third = program.TabRect(2);
    test::ClickWindow(program.Tabs(), {(third.left + third.right) / 2, (third.top + third.bottom) / 2});
    EXPECT_TRUE(TextIs("Info", "!info")) << "the caret stands where the page's selection begins";
    EXPECT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 2; }));
    EXPECT_TRUE(test::WaitUntil([&] { return program.Focus() == program.Edit(); }))
        << "a click on a tab leaves the focus in the text";
    ASSERT_TRUE(program.Close());
}

TEST_F(MainWindowTest, TurningToAnotherProgramHidesAndSaves)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("note");
    // The keys go through the input queue; the activation below does not.
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "note"; }));
    test::OtherWindow other;
    other.Activate();
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    EXPECT_TRUE(TextIs("Main", "note"));

    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ("note", program.EditText());
    ASSERT_TRUE(program.Close());
}

TEST_F(MainWindowTest, MovedAndResizedWindowComesBackThere)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    RECT start;
    GetWindowRect(program.Window(), &start);
    // The grab point is halfway down the title bar: with a frame of 4 and a caption of 23 it is 4
    // + 11 = 15 below the top edge, so the window travels 100 right and 65 down.
    test::Drag({start.left + 60, start.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2},
               {start.left + 160, start.top + 80});
    ASSERT_TRUE(test::WaitUntil([&] { return !program.InMoveSize(); }));
    RECT moved;
    GetWindowRect(program.Window(), &moved);
    // Without this check a drag that did nothing would let the comparisons below pass on the
    // starting position.
    ASSERT_NE(start.left, moved.left) << "the drag moved the window";
    // The right and bottom of a RECT lie just outside the window, so 2 pixels back lands on the
    // sizing corner.
    test::Drag({moved.right - 2, moved.bottom - 2}, {moved.right + 70, moved.bottom + 50});
    ASSERT_TRUE(test::WaitUntil([&] { return !program.InMoveSize(); }));
    RECT sized;
    GetWindowRect(program.Window(), &sized);
    ASSERT_NE(moved.right - moved.left, sized.right - sized.left) << "the drag resized the window";
    ASSERT_TRUE(program.Close());

    DWORD x = 0, y = 0, width = 0, height = 0;
    test::ReadDword(test::MainKey, "x", x);
    test::ReadDword(test::MainKey, "y", y);
    test::ReadDword(test::MainKey, "width", width);
    test::ReadDword(test::MainKey, "height", height);
    // The cast brings back negative positions: -8 is stored as 4294967288 and becomes -8 again as
    // a LONG.
    EXPECT_EQ(sized.left, static_cast<LONG>(x));
    EXPECT_EQ(sized.top, static_cast<LONG>(y));
    EXPECT_EQ(sized.right - sized.left, static_cast<LONG>(width));
    EXPECT_EQ(sized.bottom - sized.top, static_cast<LONG>(height));

    test::Program again(folder.Path());
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.ShowByHotKey());
    RECT restored;
    GetWindowRect(again.Window(), &restored);
    EXPECT_TRUE(EqualRect(&sized, &restored));
    ASSERT_TRUE(again.Close());
}

TEST_F(MainWindowTest, ClosingKeepsTextTypedSinceTheLastSwitch)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("typed, then closed");
    // No page switch comes before Alt+F4, so the closing itself has to save the text.
    test::PressKeys({VK_MENU, VK_F4});
    ASSERT_TRUE(test::WaitUntil([&] { return !program.Running(); }));
    EXPECT_EQ("typed, then closed", PageText("Main"));

    // After a restart the pages stand in the registry's order; "Main" shows the text.
    test::Program again(folder.Path());
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.ShowByHotKey());
    int main = 0;
    while (main < again.TabCount() && again.TabText(main) != "Main")
        ++main;
    // A search that finds nothing ends with main equal to TabCount, and the test has to stop
    // before that index reaches TabRect.
    ASSERT_LT(main, again.TabCount());
    RECT tab = again.TabRect(main);
    test::ClickWindow(again.Tabs(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    EXPECT_TRUE(test::WaitUntil([&] { return again.EditText() == "typed, then closed"; }));
    ASSERT_TRUE(again.Close());
}

TEST_F(MainWindowTest, AfterAMessageBoxTypingGoesOnInTheText)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("before ");
    test::PressKeys({VK_MENU, VK_DELETE});
    HWND question = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (question = test::FindDialog(program.ProcessId())) != nullptr; }));
    test::PressKeys({'N'});
    // Text typed while the box is still up would go to the box and not to the page.
    ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    test::TypeText("after");
    EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == "before after"; })) << program.EditText();
    ASSERT_TRUE(program.Close());
}

TEST_F(MainWindowTest, CtrlASelectsTheWholePageAndTypingReplacesIt)
{
    // Several lines, the caret in the middle: the key takes all of them.
    const std::string text = "first line\r\nsecond line\r\nthird";
    test::WriteFileBytes(folder.File("Main.txt"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    ASSERT_EQ(text, program.EditText());
    // "first line" and its line break take 12 characters, so 14 puts the caret after "se" in
    // "second line". Equal ends mean that nothing is selected yet.
    test::Select(program, 14, 14);
    test::PressKeys({VK_CONTROL, 'A'});
    // Line breaks count as two characters each: 12 + 13 + 5 gives a selection from 0 to 30.
    EXPECT_TRUE(test::WaitUntil([&] { return test::SelectionOf(program) == test::Selection{0, DWORD(text.size())}; }))
        << test::SelectionOf(program).start << "-" << test::SelectionOf(program).end;
    test::TypeText("new");
    EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == "new"; })) << program.EditText();
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("new", PageText("Main"));
    // The text it replaced, far longer than the new one, is kept as a version.
    std::vector<std::string> versions;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder.File("history\\Main\\*.txt").c_str(), &found);
    // A missing folder or no match leaves the list empty, and the expectation at the end then
    // fails with an empty list printed.
    if (search != INVALID_HANDLE_VALUE) {
        // FindFirstFileA has already filled in the first match, so the body runs before the next
        // one is asked for.
        do
            versions.push_back(test::FileText(folder.File("history\\Main\\" + std::string(found.cFileName))));
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Other versions may stand beside it; one that equals the whole old text is enough.
    EXPECT_NE(versions.end(), std::find(versions.begin(), versions.end(), text)) << testing::PrintToString(versions);
}
