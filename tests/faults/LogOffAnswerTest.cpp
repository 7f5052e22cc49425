// The log-off question with a text that cannot be written, and with one that can:
// the answer is no, with nothing shown that would block the log-off, then yes
// once the text is on disk.
#include "FaultSupport.h"
#include "Fixtures.h"
#include <gtest/gtest.h>

namespace {
class LogOffAnswerTest : public test::ProgramTest {};

// The program's answer to WM_QUERYENDSESSION; false when it gave none in time,
// as when a box waits for the user.
bool Ask(const test::Program& program, DWORD_PTR& answer)
{
    return SendMessageTimeoutA(program.Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                               &answer) != 0;
}
}

TEST_F(LogOffAnswerTest, NoWhileATextCannotBeWrittenYesOnceItIs)
{
    faults::Tally tally("log-off with a text that cannot be written");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    // A folder where the page's file would go, made after the page was read
    // (one there before would make the page read-only): its text cannot be written.
    const std::string blocked = folder.File("Main.txt");
    ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
    test::TypeText("typed before log-off");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "typed before log-off"; }));

    DWORD_PTR answer = TRUE;
    ++tally.tried;
    ASSERT_TRUE(Ask(program, answer)) << "answers at once, no box";
    EXPECT_EQ(FALSE, answer) << "the log-off waits for the user";
    EXPECT_EQ(nullptr, test::FindDialog(program.ProcessId()));
    SendMessageTimeoutA(program.Window(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
    ASSERT_TRUE(faults::Responsive(program.Window()));
    EXPECT_EQ("typed before log-off", program.EditText()) << "the text stays in the window";

    ASSERT_TRUE(RemoveDirectoryA(blocked.c_str()));
    ++tally.tried;
    ASSERT_TRUE(Ask(program, answer));
    EXPECT_EQ(TRUE, answer) << "everything is written now";
    const std::string held = faults::ReadShared(blocked);
    EXPECT_EQ("typed before log-off", held);
    SendMessageTimeoutA(program.Window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
    tally.crashes += !program.Running();
    program.Kill();
    tally.bytesLost = static_cast<long long>(std::string("typed before log-off").size() -
                                             faults::SameBytes("typed before log-off", held));
    EXPECT_EQ(0, tally.bytesLost);
}
