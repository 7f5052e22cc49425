// Killed while the window is shown: text typed a moment before is in its
// file without a page switch or a hide, and a kill during an automatic save
// of a long page leaves the whole old or the whole new text, never a torn one.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <iostream>

namespace {
class AutoSaveKillTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    std::string Main() const { return faults::ReadShared(folder.File("Main.txt")); }
    LONGLONG Size(const char* name) const
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(folder.File(name).c_str(), GetFileExInfoStandard, &data))
            return -1;
        return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    test::ScratchFolder folder;
};
}

TEST_F(AutoSaveKillTest, TextTypedOneToThreeSecondsBeforeAKillIsInItsFile)
{
    faults::Tally tally("killed 1-3 s after typing stopped, window shown");
    std::mt19937 random(faults::Seed());
    std::string expected;
    for (int kill = 0; kill < 4; ++kill) {
        // The automatic save comes about a second after the last key; the
        // kill comes between a little after that and three seconds.
        const DWORD delay = std::uniform_int_distribution<DWORD>(1200, 3000)(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " ms");
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_EQ(expected, program.EditText()) << "the page shows what the last run saved";
        ASSERT_TRUE(program.ShowByHotKey());
        test::PressKeys({VK_CONTROL, VK_END});
        const std::string typed = "line " + std::to_string(kill) + "\n";
        test::TypeText(typed);
        expected += "line " + std::to_string(kill) + "\r\n";
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == expected; }));
        ++tally.tried;
        Sleep(delay);   // the moment of the kill, not a check
        tally.crashes += !program.Running();
        program.Kill();
        tally.bytesLost += static_cast<long long>(expected.size() - faults::SameBytes(expected, Main()));
        EXPECT_EQ(expected, Main());
        EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());
        expected = Main() == "<none>" ? "" : Main();
    }
    EXPECT_EQ(0, tally.crashes);
    EXPECT_EQ(0, tally.bytesLost);
}

TEST_F(AutoSaveKillTest, AKillDuringAnAutomaticSaveOfALongPageTearsNoFile)
{
    // Long enough to be written by the writer thread; Wine's edit control
    // needs seconds for each megabyte at every start, so it stays below one.
    const size_t size = 640u << 10;
    faults::Tally tally("killed during an automatic save of a 640 KB page");
    std::mt19937 random(faults::Seed() + 7);
    std::string text = faults::Lines('a', size);
    test::WriteFileBytes(folder.File("Main.txt"), text);
    int keptOld = 0, wroteNew = 0;
    for (int kill = 0; kill < 6; ++kill) {
        const bool atFirstSign = kill % 2 == 0;
        const LONGLONG part = std::uniform_int_distribution<LONGLONG>(1, static_cast<LONGLONG>(size) - 2)(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + (atFirstSign ? " at the first sign" : " while written"));
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(faults::Responsive(program.Window(), 60000));
        ASSERT_TRUE(faults::EditText(program.Edit()) == text) << "the page shows its whole file";
        ASSERT_TRUE(program.ShowByHotKey());
        test::PressKeys({VK_CONTROL, VK_HOME});
        test::PressKeys({VK_DELETE});
        const std::string expected = text.substr(1);
        ASSERT_TRUE(test::WaitUntil([&] { return faults::TextLength(program.Edit()) == expected.size(); }, 30000));
        ++tally.tried;
        // A tight wait without pumping, so the moment does not slip; the
        // automatic save comes on its own about a second later.
        const LONGLONG oldSize = static_cast<LONGLONG>(text.size());
        DWORD start = GetTickCount();
        auto reached = [&] {
            if (Size("Main.txt") != oldSize)
                return true;
            return atFirstSign ? Size("Main.txt.tmp") >= 0 : Size("Main.txt.tmp") >= part;
        };
        while (!reached() && GetTickCount() - start < 20000 && program.Running()) {
        }
        EXPECT_LT(GetTickCount() - start, 20000u) << "an automatic save came";
        tally.crashes += !program.Running();
        program.Kill();
        std::string now = Main();
        faults::CountWhatTheKillLeft(text, expected, now, keptOld, wroteNew, tally);
        // A page file that kept the old text gets the change at the next
        // start from the typing journal, which the kill left whole.
        text = expected;
    }
    std::cout << "old text kept " << keptOld << ", new text written " << wroteNew << std::endl;
    EXPECT_EQ(0, tally.crashes);
    EXPECT_EQ(0, tally.bytesLost);
}
