// Earlier texts that two machines keep in one synced folder: each version's
// name carries the machine that kept it, so none replaces another's, and
// the listing reads them all, earlier names and conflict copies included.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "dialogs/EarlierTextsDialog.h"
#include "notebook/PageHistory.h"
#include "store/ThisCopy.h"
#include <gtest/gtest.h>
#include <algorithm>

// Checks how the names of earlier texts are read and written, then how versions of two machines
// are listed together. The first test calls the parser and the formatter directly with a table of
// names and touches no files. The second writes a history folder by hand, lists it, checks the row
// that describes each entry, and then lets the program, run inside the test, add a version of its
// own.
TEST(VersionNames, ReadWithTheirMachineAndWithoutAndNothingElse)
{
    // A name without a number in brackets counts as number 1. For names that are refused, the last
    // three fields are not compared.
    struct Case {
        const char* name;
        bool version;
        const char* machine;
        int number;
        bool copy;
    } cases[] = {
        {"2027-01-04 22-52-07.txt", true, "", 1, false},
        {"2027-01-04 22-52-07 (3).txt", true, "", 3, false},
        {"2027-01-04 22-52-07 HOME.txt", true, "HOME", 1, false},
        {"2027-01-04 22-52-07 WORK-PC (2).txt", true, "WORK-PC", 2, false},
        {"2027-01-04 22-52-07 HOME.sync-conflict-20270104-225300-ABCDEFG.txt", true, "HOME", 1, true},
        {"2027-01-04 22-52-07 (conflicted copy 2027-01-04 225300).txt", true, "", 1, true},
        {"2027-01-04 22-52-07 two words.txt", false, "", 0, false},
        {"2027-01-04 22-52-07 HOME (1).txt", false, "", 0, false},
        {"2027-01-04 22-52-07 .txt", false, "", 0, false},
        {"2027-13-04 22-52-07 HOME.txt", false, "", 0, false},
        {"2027-01-04 22-52-07 HOME.sync-conflict-bad.txt", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ULONGLONG time = 0;
        int number = 0;
        // Starts as a value no case expects, so the parser has to set it even where the name
        // carries no machine.
        std::string machine = "?";
        bool copy = false;
        ASSERT_EQ(c.version, ParseVersionFileName(c.name, time, number, &machine, &copy));
        if (!c.version)
            continue;
        EXPECT_EQ(c.machine, machine);
        EXPECT_EQ(c.number, number);
        EXPECT_EQ(c.copy, copy);
        // The accepted names all share one second, so writing the time back gives one result. For
        // the conflict copies this also shows that the time is the version's 22-52-07 and not the
        // 22-53-00 in the copy's mark.
        EXPECT_EQ("2027-01-04 22-52-07.txt", VersionFileName(time, 1, ""));
    }
    // The program's own names carry this machine.
    ULONGLONG time = 0;
    int number = 0;
    ASSERT_TRUE(ParseVersionFileName("2027-01-04 22-52-07.txt", time, number));
    // Number 1 is left out of the name and 2 is written, which agrees with "HOME (1)" being
    // refused above.
    EXPECT_EQ("2027-01-04 22-52-07 " + ThisMachineName() + ".txt", VersionFileName(time, 1));
    EXPECT_EQ("2027-01-04 22-52-07 " + ThisMachineName() + " (2).txt", VersionFileName(time, 2));
}

namespace {
class VersionListingTest : public test::ProgramTest {};
}

TEST_F(VersionListingTest, BothMachinesVersionsOfOneSecondAreListedAndSaidWhose)
{
    CreateDirectoryA(folder.File("history").c_str(), nullptr);
    const std::string history = folder.File("history\\Main");
    CreateDirectoryA(history.c_str(), nullptr);
    const ULONGLONG time = LocalTimeNow() - TimeDay;
    // Has to differ from this machine's name, or the two files below would have the same name and
    // the second would overwrite the first.
    const std::string other = ThisMachineName() == "OTHER" ? "ELSEWHERE" : "OTHER";
    test::WriteFileBytes(history + "\\" + VersionFileName(time, 1), "kept here");
    test::WriteFileBytes(history + "\\" + VersionFileName(time, 1, other), "kept there");
    const std::string copy = VersionFileName(time, 1, other);
    // Cutting four characters takes off ".txt", so the mark stands between the machine's name and
    // the extension.
    test::WriteFileBytes(history + "\\" + copy.substr(0, copy.size() - 4) + ".sync-conflict-20270104-225300-ABCDEFG.txt",
                         "the engine's copy");
    // Versions kept by an earlier version of the program, without a machine.
    test::WriteFileBytes(history + "\\" + VersionFileName(time - TimeMinute, 1, ""), "kept before");

    std::vector<HistoryEntry> entries = ListEarlierTexts(folder.Path(), "Main");
    std::vector<std::string> texts;
    for (const HistoryEntry& entry : entries)
        texts.push_back(test::FileText(entry.path));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ((std::vector<std::string>{"kept before", "kept here", "kept there", "the engine's copy"}), texts);
    for (const HistoryEntry& entry : entries) {
        const std::wstring row = DescribeEarlierText(entry, test::FileText(entry.path), L"beside");
        const bool theirs = entry.machine == other;
        SCOPED_TRACE(entry.path);
        // Compares two truths, so a missing mark and a wrong one both fail. The conflict copy
        // bears the other machine's name too, which makes two of the four rows marked.
        EXPECT_EQ(theirs, row.find(L"[" + std::wstring(other.begin(), other.end()) + L"] ") != std::wstring::npos);
    }

    // A save here keeps its version under this machine's name, beside theirs.
    test::WriteFileBytes(folder.File("Main.txt"), "the page");
    test::InProcessApp shell(folder.Path());
    shell.Type("typed over the page");
    // The timer's handler is called directly, so the save happens now and the test need not wait
    // for the pause.
    shell.app.OnAutoSaveTimer(AutoSavePauseTimer);
    bool found = false;
    // Found by its text, since the second in which the save named it is not known here.
    for (const HistoryEntry& entry : ListVersions(history))
        if (test::FileText(entry.path) == "the page") {
            found = true;
            EXPECT_EQ(ThisMachineName(), entry.machine);
        }
    // Without this the loop would pass when no version holds the old text.
    EXPECT_TRUE(found);
    EXPECT_EQ("kept there", test::FileText(history + "\\" + VersionFileName(time, 1, other))) << "theirs untouched";
}
