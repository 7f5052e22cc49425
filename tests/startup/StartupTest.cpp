// The real quirpad.exe: first start, single instance, the hot key, and exit.
#include "Fixtures.h"
#include <gtest/gtest.h>

namespace {
// Runs the real program from the scratch folder and judges it from outside: by its windows, its
// exit code, its folder and the registry values it leaves. The tests pass state to and from the
// program through the registry, so the order of steps matters: the defaults can be read only after
// the close, because the program writes them at exit.
class StartupTest : public test::ProgramTest {};

DWORD Value(const char* name)
{
    // The result of ReadDword is dropped, so the start value is one that no test expects. A start
    // value of 0 could pass for a stored "x", "y" or "language".
    DWORD value = 0xDEADBEEF;
    test::ReadDword(test::MainKey, name, value);
    return value;
}
}

TEST_F(StartupTest, FirstStartWritesTheDefaultsAtExit)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    EXPECT_FALSE(IsWindowVisible(program.Window())) << "starts hidden";
    EXPECT_FALSE(test::KeyExists(test::MainKey)) << "nothing is written before exit";
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());

    EXPECT_EQ(0u, Value("x"));
    EXPECT_EQ(0u, Value("y"));
    EXPECT_EQ(350u, Value("width"));
    EXPECT_EQ(450u, Value("height"));
    EXPECT_EQ(0u, Value("language"));
    std::string version;
    EXPECT_TRUE(test::ReadString(test::MainKey, "version", version));
    EXPECT_EQ("quirpad - 0.3.0321", version);
    // Registry order, which is alphabetical here; the list itself has Main first.
    EXPECT_EQ((std::vector<std::string>{"Info", "Main", "Temp"}), test::SubkeyNames(test::PagesKey));
}

TEST_F(StartupTest, ASecondStartLeavesTheFirstAlone)
{
    test::Program first(folder.Path());
    ASSERT_TRUE(first.Start());
    test::WriteDword(test::MainKey, "x", 123);   // a marker the second start must not touch

    // RunToEnd returns when the second process has ended, so everything below is checked with only
    // the first one left.
    EXPECT_EQ(0u, test::RunToEnd(folder.File("quirpad.exe"), folder.Path()));

    EXPECT_TRUE(first.Running());
    EXPECT_EQ(123u, Value("x"));
    EXPECT_EQ(test::FilesIn(folder.Path()), std::vector<std::string>{"quirpad.exe"});
    ASSERT_TRUE(first.Close());
}

TEST_F(StartupTest, ScrollLockShowsTheWindowInFrontWithTheEditFocused)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ(program.Window(), GetForegroundWindow());
    EXPECT_EQ(program.Edit(), program.Focus());
    EXPECT_EQ(3, program.TabCount());
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}

TEST_F(StartupTest, WithScrollLockTakenTheWindowWaitsOnTheTaskBar)
{
    // Another program holds the hot key.
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x5151, 0, VK_SCROLL));
    // The program must start after the registration above, or it would get the key itself and show
    // no warning.
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    HWND warning = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (warning = test::FindDialog(program.ProcessId())) != nullptr; }));
    EXPECT_NE(std::string::npos, test::DialogText(warning).find("Scroll Lock is taken by another program"))
        << test::DialogText(warning);
    PostMessageA(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    UnregisterHotKey(nullptr, 0x5151);

    // A minimised window still counts as visible to Windows, so both calls are needed:
    // IsWindowVisible tells it from a hidden window, IsIconic from an open one.
    ASSERT_TRUE(test::WaitUntil([&] { return IsWindowVisible(program.Window()) && IsIconic(program.Window()); }))
        << "minimised on the task bar, not hidden";

    // A second start brings it forward; Esc puts it back on the task bar.
    EXPECT_EQ(0u, test::RunToEnd(folder.File("quirpad.exe"), folder.Path()));
    ASSERT_TRUE(test::WaitUntil([&] { return program.IsShown(); }));
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return IsIconic(program.Window()) && IsWindowVisible(program.Window()); }));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}
