// Session end: the log-off messages as Windows sends them, then the process is
// ended at once; what the user did in the run must be on disk.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
// One row per run. `ended` and `goesOn` vary separately, because a process told that the session
// ends may still live on and must then keep saving.
struct SessionCase {
    const char* name;
    // What the user does last, before the log-off.
    std::function<void(test::Program&)> lastStep;
    BOOL ended;       // what WM_ENDSESSION says
    DWORD reason;     // ENDSESSION_ flags of both messages
    bool goesOn;      // the process is not ended, and the user goes on typing
};

const SessionCase sessionCases[] = {
    {"typing in the shown window", [](test::Program&) {}, TRUE, ENDSESSION_LOGOFF, false},
    {"hidden after typing", [](test::Program& program) {
         test::PressKeys({VK_ESCAPE});
         // Sent messages are handled ahead of queued keys, so the log-off must not be sent until
         // Escape has taken effect.
         test::WaitUntil([&] { return !IsWindowVisible(program.Window()); });
     }, TRUE, ENDSESSION_LOGOFF, false},
    {"delete confirmation open", [](test::Program& program) {
         test::PressKeys({VK_MENU, VK_DELETE});
         // The box stays open and unanswered while the log-off messages go to the main window; the
         // page count at the end shows that nothing was deleted.
         test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; });
     }, TRUE, ENDSESSION_LOGOFF, false},
    {"log-off called off", [](test::Program&) {}, FALSE, ENDSESSION_LOGOFF, true},
    // The session was to end, and the process lives on all the same.
    {"log-off called off after the end was told", [](test::Program&) {}, TRUE, ENDSESSION_LOGOFF, true},
    {"closed for an update but not ended", [](test::Program&) {}, TRUE, ENDSESSION_CLOSEAPP, true},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SessionCase& session, std::ostream* out) { *out << session.name; }

class SessionEndTest : public ::testing::TestWithParam<SessionCase> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    std::string Text(const char* page) const { return faults::ReadShared(folder.File(std::string(page) + ".txt")); }
    // Expected length minus the bytes found: with all 9 bytes of "main text" on disk, 9 - 9 gives
    // 0.
    long long Lost(const char* page, const std::string& expected) const
    {
        return static_cast<long long>(expected.size() - faults::SameBytes(expected, Text(page)));
    }

    // A fixture member, so it outlives the `Program` local to the test body.
    test::ScratchFolder folder;
};

// False on failure or after 5 seconds without a reply; `result` means something only when this
// returns true.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result)
{
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result) != 0;
}
}

TEST_P(SessionEndTest, WhatTheUserDidIsOnDisk)
{
    const SessionCase& session = GetParam();
    faults::Tally tally(std::string("session end, ") + session.name);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("main text");
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
    test::TypeText("info text");
    // The caret stands at 9 after "info text", so two steps left select 7 to 9, the range checked
    // in the registry at the end.
    test::PressKeys({VK_SHIFT, VK_LEFT});
    test::PressKeys({VK_SHIFT, VK_LEFT});
    RECT moved = faults::MoveWindowByCaption(program);
    // A left edge of 0 would equal the initial value of `x` below, and the position check would
    // prove less.
    ASSERT_NE(0, moved.left) << "the drag moved the window";
    session.lastStep(program);

    ++tally.tried;
    DWORD_PTR answer = 0;
    ASSERT_TRUE(Send(program.Window(), WM_QUERYENDSESSION, 0, session.reason, answer)) << "answers at once";
    EXPECT_EQ(TRUE, answer) << "agrees to the log-off";
    ASSERT_TRUE(Send(program.Window(), WM_ENDSESSION, session.ended, session.reason, answer));
    std::string infoText = "info text";
    if (session.goesOn) {
        ASSERT_TRUE(faults::Responsive(program.Window()));
        // End drops the selection; otherwise the typing would replace the last two letters instead
        // of adding to them.
        test::PressKeys({VK_END});
        test::TypeText(" later");
        infoText += " later";
        // WM_CLOSE is posted and would go ahead of keys still queued.
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == infoText; })) << program.EditText();
        // The window is neither hidden nor closed here, so the text must reach the disk while the
        // page stays open.
        EXPECT_TRUE(test::WaitUntil([&] { return Text("Info") == infoText; }, 5000))
            << "typing is saved as before: " << Text("Info");
        test::TypeText(" again");
        infoText += " again";
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == infoText; })) << program.EditText();
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(0u, program.ExitCode());
    } else {
        // Windows may end the process as soon as WM_ENDSESSION has returned.
        tally.crashes += !program.Running();
        // Killed, not closed, so that no save at closing can make up for text not yet written when
        // WM_ENDSESSION returned.
        program.Kill();
    }

    tally.bytesLost = Lost("Main", "main text") + Lost("Info", infoText);
    EXPECT_EQ("main text", Text("Main"));
    EXPECT_EQ(infoText, Text("Info"));
    DWORD x = 0, y = 0, selectBegin = 0, selectEnd = 0;
    EXPECT_TRUE(test::ReadDword(test::MainKey, "x", x));
    EXPECT_TRUE(test::ReadDword(test::MainKey, "y", y));
    // The registry holds unsigned values; the cast brings back a negative coordinate.
    EXPECT_EQ(moved.left, static_cast<LONG>(x));
    EXPECT_EQ(moved.top, static_cast<LONG>(y));
    EXPECT_EQ(3u, test::SubkeyNames(test::PagesKey).size()) << "no page was deleted";
    EXPECT_TRUE(test::ReadDword(test::PageKey("Info"), "SelectBegin", selectBegin));
    EXPECT_TRUE(test::ReadDword(test::PageKey("Info"), "SelectEnd", selectEnd));
    // Typing on moved the caret, so 7 to 9 holds only for the runs that ended.
    if (!session.goesOn) {
        EXPECT_EQ(7u, selectBegin);
        EXPECT_EQ(9u, selectEnd);
    }
    EXPECT_EQ(0, tally.crashes);
    EXPECT_EQ(0, tally.bytesLost);
}

INSTANTIATE_TEST_SUITE_P(LogOff, SessionEndTest, ::testing::ValuesIn(sessionCases),
                         [](const ::testing::TestParamInfo<SessionCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in test
                             // names, and the case names contain spaces and hyphens.
                             return faults::TestName(info.param.name);
                         });
