// The real quirpad.exe moved off every screen while hidden, as an unplugged
// monitor or a smaller resolution leaves it, comes back when it is shown; a
// window that still shows enough of itself stays where it is.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {
class ReachableTest : public test::ProgramTest {
protected:
    RECT WorkArea() const
    {
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }
};

void MoveTo(test::Program& program, POINT to)
{
    SetWindowPos(program.Window(), nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Hidden since start-up, the window is moved; otherwise it is moved while
// shown and then hidden with Esc, which minimises it first, so that a restore
// brings it back at the moved place.
void HideAt(test::Program& program, bool withEsc, POINT to)
{
    if (withEsc)
        ASSERT_TRUE(program.ShowByHotKey());
    MoveTo(program, to);
    RECT moved = {};
    GetWindowRect(program.Window(), &moved);
    ASSERT_EQ(to.x, moved.left);
    ASSERT_EQ(to.y, moved.top);
    if (withEsc) {
        test::PressKeys({VK_ESCAPE});
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()) && IsIconic(program.Window()); }));
    }
    ASSERT_FALSE(IsWindowVisible(program.Window()));
}

struct Case {
    const char* how;
    bool hideFirst;        // hidden by Esc (minimised) rather than since start-up
    const char* arguments; // of a second start; null for the hot key
};

const Case Shows[] = {
    {"hot key, hidden since start-up", false, nullptr},
    {"/show, hidden since start-up", false, "/show"},
    {"hot key, hidden after Esc", true, nullptr},
    {"/show, hidden after Esc", true, "/show"},
    {"second start, hidden after Esc", true, ""},
};

bool Show(test::Program& program, const Case& c)
{
    if (!c.arguments)
        return program.ShowByHotKey();
    if (test::RunToEnd(program.folder + "\\quirpad.exe", program.folder, c.arguments) != 0)
        return false;
    return test::WaitUntil([&] { return program.IsShown(); });
}

RECT Frame(HWND window)
{
    RECT frame = {};
    GetWindowRect(window, &frame);
    return frame;
}
}

TEST_F(ReachableTest, AWindowOffEveryScreenComesBackIntoTheWorkAreaWhenShown)
{
    RECT work = WorkArea();
    for (const Case& c : Shows) {
        SCOPED_TRACE(c.how);
        test::ResetRegistry();
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        RECT before = Frame(program.Window());
        ASSERT_NO_FATAL_FAILURE(HideAt(program, c.hideFirst, {work.right + 2000, work.bottom + 1500}));

        ASSERT_TRUE(Show(program, c));
        EXPECT_TRUE(test::WaitUntil([&] {
            RECT now = Frame(program.Window());
            return now.left == work.left && now.top == work.top;
        })) << "at " << Frame(program.Window()).left << "," << Frame(program.Window()).top;
        RECT after = Frame(program.Window());
        EXPECT_EQ(before.right - before.left, after.right - after.left) << "the size stays";
        EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
        EXPECT_TRUE(program.IsShown());
        EXPECT_EQ(program.Edit(), program.Focus());

        ASSERT_TRUE(program.Close());
        DWORD x = 1, y = 1;
        EXPECT_TRUE(test::ReadDword(test::MainKey, "x", x) && test::ReadDword(test::MainKey, "y", y));
        EXPECT_EQ(static_cast<DWORD>(work.left), x) << "the place it came back to is kept";
        EXPECT_EQ(static_cast<DWORD>(work.top), y);
    }
}

TEST_F(ReachableTest, AWindowPartlyOnTheScreenStaysWhereItIs)
{
    RECT work = WorkArea();
    // 150 pixels of its width and all of its height still show.
    POINT partly = {work.right - 150, work.top + 40};
    for (const Case& c : Shows) {
        SCOPED_TRACE(c.how);
        test::ResetRegistry();
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_NO_FATAL_FAILURE(HideAt(program, c.hideFirst, partly));
        ASSERT_TRUE(Show(program, c));
        test::Pump(100);   // a move back would have come with the show
        RECT now = Frame(program.Window());
        EXPECT_EQ(partly.x, now.left);
        EXPECT_EQ(partly.y, now.top);
        ASSERT_TRUE(program.Close());
    }
}
