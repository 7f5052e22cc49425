// Killed while the user types fast, before any automatic save could run:
// every key the program took is in the page at the next start, the file
// before them among the earlier texts; a page file that another program
// changed meanwhile keeps that program's text, and the typed one is kept
// among the earlier texts, with a word to the user.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
class TypingJournalTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    // The bytes of every earlier text of Main, the versions in its history folder.
    std::vector<std::string> EarlierTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& file : test::FolderSnapshot(folder.File("history\\Main")))
            if (file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".txt") == 0)
                texts.push_back(file.second);
        return texts;
    }
    bool HasEarlierText(const std::string& text) const
    {
        const std::vector<std::string> texts = EarlierTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    test::ScratchFolder folder;
};

// Forty letters 30 ms apart, as a fast typist gives them.
std::string TypeFast(int count)
{
    std::string typed;
    for (int i = 0; i < count; ++i) {
        const char letter = static_cast<char>('a' + i % 26);
        test::SendChord({static_cast<WORD>(VkKeyScanA(letter) & 0xFF)});
        typed += letter;
        Sleep(30);
    }
    return typed;
}
}

TEST_F(TypingJournalTest, FortyKeysThirtyMillisecondsApartSurviveAKillTenMillisecondsAfterTheLast)
{
    struct Case {
        const char* name;
        bool changedElsewhere;
    };
    const Case cases[] = {
        {"the page file as the program left it", false},
        {"the page file changed by another program before the restart", true},
    };
    faults::Tally tally("killed 10 ms after the last of 40 keys typed 30 ms apart");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetRegistry();
        test::RemoveTree(folder.File("history"));
        const std::string before = "written before\r\n";
        test::WriteFileBytes(folder.File("Main.txt"), before);
        const std::string decoy = "a file of the user's beside the journal";
        CreateDirectoryA(folder.File("history").c_str(), nullptr);
        CreateDirectoryA(folder.File("history\\Main").c_str(), nullptr);
        test::WriteFileBytes(folder.File("history\\Main\\notes.journal"), decoy);
        std::string typed;
        {
            test::Program program(folder.Path());
            ASSERT_TRUE(program.Start());
            ASSERT_TRUE(program.ShowByHotKey());
            test::PressKeys({VK_CONTROL, VK_END});
            typed = TypeFast(40);
            Sleep(10);
            ++tally.tried;
            tally.crashes += !program.Running();
            program.Kill();
        }
        ASSERT_EQ(before, test::FileText(folder.File("Main.txt"))) << "no save ran before the kill";
        const std::string other = "another program's text\r\n";
        if (c.changedElsewhere)
            test::WriteFileBytes(folder.File("Main.txt"), other);

        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        const std::string expected = c.changedElsewhere ? other : before + typed;
        EXPECT_EQ(expected, program.EditText());
        EXPECT_EQ(expected, test::FileText(folder.File("Main.txt")));
        const bool kept = c.changedElsewhere ? HasEarlierText(before + typed) : program.EditText() == before + typed;
        tally.bytesLost += kept ? 0 : static_cast<long long>(typed.size());
        if (c.changedElsewhere) {
            EXPECT_TRUE(HasEarlierText(before + typed)) << "the typed text is among the earlier texts";
            ASSERT_TRUE(program.ShowByHotKey());
            const std::string notice = faults::WaitForWarning(program.ProcessId());
            EXPECT_NE(std::string::npos, notice.find("could not go into its file")) << notice;
            EXPECT_NE(std::string::npos, notice.find("history\\Main\\")) << notice;
            faults::DismissBox(program.ProcessId());
        } else {
            EXPECT_TRUE(HasEarlierText(before)) << "the file before the keys is among the earlier texts";
        }
        EXPECT_EQ(decoy, test::FileText(folder.File("history\\Main\\notes.journal"))) << "the user's file stays";
        // Applied once: a second start shows the same and keeps no more.
        const size_t earlier = EarlierTexts().size();
        ASSERT_TRUE(program.Close());
        test::Program again(folder.Path());
        ASSERT_TRUE(again.Start());
        EXPECT_EQ(expected, again.EditText());
        ASSERT_TRUE(again.Close());
        EXPECT_EQ(earlier, EarlierTexts().size());
    }
    EXPECT_EQ(0, tally.crashes);
}

// A journal that a sync program brought from another machine (this one's,
// renamed to another computer's name) is never applied here, and stays as it
// came; and a journal whose last record a kill cut short gives the keys
// before that record.
TEST_F(TypingJournalTest, AnotherMachinesJournalIsLeftAloneAndACutRecordEndsTheJournal)
{
    const std::string before = "written before\r\n";
    test::WriteFileBytes(folder.File("Main.txt"), before);
    std::string typed;
    {
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        test::PressKeys({VK_CONTROL, VK_END});
        typed = TypeFast(12);
        Sleep(10);
        program.Kill();
    }
    std::string journal;
    for (const std::string& name : test::FilesIn(folder.File("history\\Main")))
        if (name.compare(0, 7, "typing ") == 0)
            journal = folder.File("history\\Main\\" + name);
    ASSERT_FALSE(journal.empty()) << "the kill left the journal";
    std::string bytes;
    ASSERT_TRUE(test::ReadFileBytes(journal, bytes));

    struct Case {
        const char* name;
        std::string file;      // the journal's name
        std::string bytes;     // and its bytes
        std::string shown;
    };
    const Case cases[] = {
        {"another machine's", "typing OTHER-PC.journal", bytes, before},
        // The last record's letter lies in the last byte.
        {"the last record cut short", journal.substr(journal.find_last_of('\\') + 1),
         bytes.substr(0, bytes.size() - 1), before + typed.substr(0, typed.size() - 1)},
    };
    DeleteFileA(journal.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetRegistry();
        test::WriteFileBytes(folder.File("Main.txt"), before);
        const std::string path = folder.File("history\\Main\\" + c.file);
        test::WriteFileBytes(path, c.bytes);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        EXPECT_EQ(c.shown, program.EditText());
        EXPECT_EQ(c.shown, test::FileText(folder.File("Main.txt")));
        ASSERT_TRUE(program.Close());
        if (c.shown == before)
            EXPECT_EQ(c.bytes, test::FileText(path)) << "another machine's journal stays as it came";
        DeleteFileA(path.c_str());
    }
}
