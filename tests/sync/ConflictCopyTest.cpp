// Sync engines' conflict copies of page files: recognised by their names
// alone, merged into their pages by the real program (at its start and when
// one arrives while it runs) and then kept among the page's earlier texts;
// every file that only looks like one stays byte for byte.
#include "FaultSupport.h"
#include "notebook/ConflictCopies.h"
#include "notebook/PageHistory.h"
#include "store/ThisCopy.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

// Checks the name rule alone with a table of file names, then runs the real program on a scratch
// folder. The fixture's tests put pages and copies there before or after Start. They take the
// copy's disappearance as the sign that the merge is done, then compare three places: the page's
// file, the texts under history and the edit window. The registry is cleared around each fixture
// test, so no settings pass from one to the next.
TEST(ConflictCopyNames, EachEnginesCopyIsKnownAndNothingElse)
{
    struct Case {
        const char* name;
        bool copy;
    } cases[] = {
        {"Main.sync-conflict-20270104-225207-ABCDEFG.txt", true},
        {"main.SYNC-CONFLICT-20270104-225207-abc1234.TXT", true},
        {"Main (Ann's conflicted copy 2027-01-04).txt", true},
        {"Main (conflicted copy 2027-01-04 225207).txt", true},
        {"Main-HOME.txt", true},
        {"Main-home.txt", true},
        // Near misses: another page's, a wrong shape, another machine, no date.
        {"Mainly.sync-conflict-20270104-225207-ABCDEFG.txt", false},
        {"Main.sync-conflict-2027-01-04-ABCDEFG.txt", false},
        {"Main.sync-conflict-20270104-225207-ABCDEF.txt", false},
        {"Main.sync-conflict-20270104-225207-ABCDEFG.txt.tmp", false},
        {"Main (conflicted copy).txt", false},
        {"Main (Ann's conflicted copy 2027-1-4).txt", false},
        {"Main () conflicted copy 2027-01-04).txt", false},
        {"Main-WORK.txt", false},
        {"Main-.txt", false},
        {"Main.txt", false},
    };
    // The page is "Main" and the machine "HOME" for every name, so "Main-HOME.txt" and
    // "Main-home.txt" match whatever their case, while "Main-WORK.txt" names another machine and
    // "Main-.txt" names none.
    for (const Case& c : cases)
        EXPECT_EQ(c.copy, IsConflictCopyOf(c.name, "Main", "HOME")) << c.name;
    // This name matched above with the machine "HOME"; only the machine argument differs.
    EXPECT_FALSE(IsConflictCopyOf("Main-HOME.txt", "Main", "")) << "no machine, no such copy";
}

namespace {
class ConflictCopyTest : public ::testing::Test {
protected:
    // The members exist by now, but the program has only been copied into the folder; it reads the
    // registry after Start, so clearing it here is early enough.
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        // The program has to end before its keys go, since a running one could write them again.
        program.Close();
        test::ResetRegistry();
    }
    // Reads the kept texts of one page from history\<page>, in the order ListVersions gives them.
    std::vector<std::string> Versions(const std::string& page) const
    {
        std::vector<std::string> texts;
        for (const HistoryEntry& entry : ListVersions(folder.File("history\\" + page)))
            texts.push_back(faults::ReadShared(entry.path));
        return texts;
    }
    // Compares whole texts byte for byte; a version that merely contains the text does not count.
    bool InVersions(const std::string& page, const std::string& text) const
    {
        std::vector<std::string> texts = Versions(page);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The order of these two members matters: program is built from the folder's path, and as the
    // later member it is destroyed first, so its process is gone before the folder is removed.
    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};

// One name of each dated shape. The constants also serve in the expected texts, because a
// conflict's closing mark carries the copy's file name.
const char MainCopy[] = "Main.sync-conflict-20270104-225207-ABCDEFG.txt";
const char InfoCopy[] = "Info (conflicted copy 2027-01-04 225207).txt";
}

TEST_F(ConflictCopyTest, CopiesFoundAtTheStartAreMergedIntoTheirPagesAndKeptAsEarlierTexts)
{
    // The form without a date is accepted only with this machine's own name, so the name has to be
    // made at run time.
    const std::string tempCopy = "Temp-" + ThisMachineName() + ".txt";
    // Both files have "shared" and differ in the line after it, so this pair must end in a
    // conflict.
    test::WriteFileBytes(folder.File("Main.txt"), "shared\r\nmain here\r\n");
    test::WriteFileBytes(folder.File(MainCopy), "shared\r\nmain there\r\n");
    // Here the copy only adds a line after the page's own, so the merge is clean and gives the
    // copy's text.
    test::WriteFileBytes(folder.File("Info.txt"), "info\r\n");
    test::WriteFileBytes(folder.File(InfoCopy), "info\r\ninfo there\r\n");
    // A page without a file of its own yet: the copy's text becomes it.
    test::WriteFileBytes(folder.File(tempCopy), "temp there\r\n");
    // Files that only look like copies, and a folder that does.
    const std::map<std::string, std::string> decoys = {
        {"Main.sync-conflict-2027-bad.txt", "bad shape\r\n"},
        {"Other.sync-conflict-20270104-225207-ABCDEFG.txt", "no such page\r\n"},
        {"Main-SOMEONE.txt", "another machine or the user's name\r\n"},
        {"Main (conflicted copy).txt", "no date\r\n"},
        {"Notes.txt", "a user's file\r\n"},
    };
    for (const auto& decoy : decoys)
        test::WriteFileBytes(folder.File(decoy.first), decoy.second);
    // The name is a valid copy name for Info, a page that exists; being a folder is all that sets
    // it apart.
    const std::string folderDecoy = folder.File("Info.sync-conflict-20270104-225207-ABCDEFG.txt");
    ASSERT_TRUE(CreateDirectoryA(folderDecoy.c_str(), nullptr));
    test::WriteFileBytes(folderDecoy + "\\inside.txt", "inside\r\n");

    ASSERT_TRUE(program.Start());
    // With no common earlier text, the line both have appears once and the differing lines stand
    // between marks: the page's first, under the page's file name, then the copy's.
    const std::string main = "shared\r\n<<<<<<< Main.txt\r\nmain here\r\n=======\r\nmain there\r\n>>>>>>> " +
                             std::string(MainCopy) + "\r\n";
    // copyText is what was written to the copy and must turn up in the history; merged is what the
    // page's file must hold afterwards.
    struct Expect {
        const char* page;
        std::string copy, copyText, merged;
    } expects[] = {
        {"Main", MainCopy, "shared\r\nmain there\r\n", main},
        {"Info", InfoCopy, "info\r\ninfo there\r\n", "info\r\ninfo there\r\n"},
        {"Temp", tempCopy, "temp there\r\n", "temp there\r\n"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.page);
        const std::string file = folder.File(std::string(e.page) + ".txt");
        // The next two checks read at once, without a wait of their own. They rely on the copy
        // being removed last, after the merged page and the earlier text are written.
        EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(folder.File(e.copy)); })) << "the copy goes";
        EXPECT_EQ(e.merged, faults::ReadShared(file));
        EXPECT_TRUE(InVersions(e.page, e.copyText)) << "the copy's bytes are an earlier text";
    }
    // Overlapping lines were kept both in Main: the user is told, naming it.
    ASSERT_TRUE(program.ShowByHotKey());
    const std::string warning = faults::WaitForWarning(program.ProcessId());
    // The line break before the name asks for the page at the start of a line of the message, not
    // just anywhere in it.
    EXPECT_NE(std::string::npos, warning.find("\nMain")) << warning;
    ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
    EXPECT_EQ(main, program.EditText());
    // Checked after all three merges, when the program has already gone through the folder these
    // files lie in.
    for (const auto& decoy : decoys)
        EXPECT_EQ(decoy.second, faults::ReadShared(folder.File(decoy.first))) << decoy.first;
    EXPECT_EQ("inside\r\n", faults::ReadShared(folderDecoy + "\\inside.txt"));
}

TEST_F(ConflictCopyTest, ACopyThatArrivesWhileThePageIsShownIsMergedIntoTheWindow)
{
    test::WriteFileBytes(folder.File("Main.txt"), "one\r\ntwo\r\n");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    // Makes sure that the page is loaded and shown without the copy, so the change seen below
    // comes from the running program and not from its start.
    ASSERT_EQ("one\r\ntwo\r\n", program.EditText());
    // The engine writes the copy under a temporary name and renames it.
    const std::string temporary = folder.File(".syncthing.copy.tmp");
    test::WriteFileBytes(temporary, "one\r\nthree\r\ntwo\r\n");
    // The rename makes the copy appear under its final name with its text complete; the temporary
    // name has none of the copy shapes.
    ASSERT_TRUE(MoveFileA(temporary.c_str(), folder.File(MainCopy).c_str()));
    // The copy has one line more between the page's two, so the merged text equals the copy's
    // bytes. The history check below therefore looks for the copy's own text.
    const std::string merged = "one\r\nthree\r\ntwo\r\n";
    EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == merged; }, 3000)) << program.EditText();
    EXPECT_TRUE(test::WaitUntil([&] { return !test::FileExists(folder.File(MainCopy)); }));
    EXPECT_EQ(merged, faults::ReadShared(folder.File("Main.txt")));
    EXPECT_TRUE(InVersions("Main", merged));
    // FilesIn leaves out the program's own record of its writes by default, and the history folder
    // is not expected in the list either.
    std::vector<std::string> files = test::FilesIn(folder.Path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"Main.txt", "quirpad.exe"}), files) << "nothing beside the page";
    EXPECT_FALSE(faults::FindWarning(program.ProcessId())) << "a clean merge tells nothing";
}
