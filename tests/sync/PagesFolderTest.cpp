// The pages folder: a folder of the user's choosing holds the page files and
// everything the program writes beside them; "Pages folder..." moves the
// pages there on request, merges a page the folder holds already, says what
// it did and leaves every other file as it was.
#include "FaultSupport.h"
#include "notebook/PageHistory.h"
#include "res/resource.h"
#include "store/PagesFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {
// Runs the real program on a scratch folder of its own and checks, through the registry, the files
// on disk and the text it shows, where its pages are kept. One test stores the chosen folder in
// the registry before the start; the other two choose it in the running program's dialog and read
// the box that answers. The registry is reset before and after each test, so a folder stored by
// one does not reach the next. Program is declared after the folders because it is built from the
// first one's path, and so it is destroyed before them.
class PagesFolderTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    // The registry value is named by the program's own folder and holds the chosen one. False
    // means that no value could be read, which is how a test sees that no choice was stored.
    bool StoredFolder(std::string& value) const
    {
        return test::ReadString(PagesFoldersKeyPath, program.folder.c_str(), value);
    }
    // Returns the texts in the order ListVersions gives them, so a caller expecting several has to
    // sort them or search.
    std::vector<std::string> Versions(const test::ScratchFolder& where, const std::string& page) const
    {
        std::vector<std::string> texts;
        for (const HistoryEntry& entry : ListVersions(where.File("history\\" + page)))
            texts.push_back(faults::ReadShared(entry.path));
        return texts;
    }
    // "Pages folder..." from the system menu, the folder typed, OK: the
    // box that tells what happened, read and answered.
    std::string ChooseFolder(const std::string& path)
    {
        // Posted, not sent: a sent message would hold this call until the program's handler
        // returned, and the dialog has to be filled in meanwhile.
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_PAGES_FOLDER, 0);
        HWND dialog = nullptr;
        // The text returned on a timeout holds none of the phrases the callers look for, so their
        // checks fail and print it.
        if (!test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), "Pages folder")) != nullptr; }))
            return "<no dialog>";
        // Sent, so the path is in the field before OK is clicked; Windows also copies the text of
        // WM_SETTEXT to the other process during a send.
        SendMessageA(GetDlgItem(dialog, IDC_PAGES_FOLDER_PATH), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        // The text is taken while the box is still open, since dismissing it takes the text away.
        std::string told = faults::WaitForWarning(program.ProcessId());
        faults::DismissBox(program.ProcessId());
        return told;
    }

    test::ScratchFolder folder;   // the program's
    test::ScratchFolder pages;    // the one chosen
    test::Program program{folder.Path()};
};
}

TEST_F(PagesFolderTest, TheStoredFolderHoldsThePagesAndTheirEarlierTexts)
{
    test::WriteString(PagesFoldersKeyPath, program.folder.c_str(), pages.Path());
    test::WriteFileBytes(pages.File("Main.txt"), "synced text");
    // The program folder's own file of that name is not the page's.
    test::WriteFileBytes(folder.File("Main.txt"), "left in the program folder");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ("synced text", program.EditText());
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" and typed");
    EXPECT_TRUE(test::WaitUntil([&] { return faults::ReadShared(pages.File("Main.txt")) == "synced text and typed"; }));
    // The one version is the text the file held before the typing was saved over it.
    EXPECT_EQ((std::vector<std::string>{"synced text"}), Versions(pages, "Main")) << "the history is there too";
    EXPECT_EQ("left in the program folder", faults::ReadShared(folder.File("Main.txt")));
    EXPECT_FALSE(test::FileExists(folder.File("history"))) << "nothing written in the program folder";
}

TEST_F(PagesFolderTest, PagesFolderMovesThePagesMergesAPageThereAndSaysSo)
{
    test::WriteFileBytes(folder.File("Main.txt"), "main here");
    test::WriteFileBytes(folder.File("Info.txt"), "a\r\nb\r\nhere\r\n");
    // CreateDirectoryA makes one level at a time, so the parent comes first.
    ASSERT_TRUE(CreateDirectoryA(folder.File("history").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.File("history\\Main").c_str(), nullptr));
    const std::string version = "history\\Main\\" + VersionFileName(LocalTimeNow() - TimeDay, 1);
    test::WriteFileBytes(folder.File(version), "main before");
    // The folder chosen holds the other machine's Info already; files of
    // the user's on both sides are no pages.
    test::WriteFileBytes(pages.File("Info.txt"), "a\r\nthere\r\nb\r\n");
    // Files that have no page of their name; their contents are compared again after the move.
    const std::map<std::string, std::string> decoysHere = {{"Notes.txt", "a user's file here"}};
    const std::map<std::string, std::string> decoysThere = {{"Other.txt", "a user's file there"}};
    for (const auto& decoy : decoysHere)
        test::WriteFileBytes(folder.File(decoy.first), decoy.second);
    for (const auto& decoy : decoysThere)
        test::WriteFileBytes(pages.File(decoy.first), decoy.second);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" typed");
    // The wait is for the edit control, not the file, so the folder may be chosen while the typed
    // text is still unsaved. The move has to bring it along all the same.
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "main here typed"; }));

    const std::string told = ChooseFolder(pages.Path());
    EXPECT_NE(std::string::npos, told.find(pages.Path())) << told;
    // The line break ties Main to the list of moved pages, while the search for Info accepts its
    // name anywhere in the message.
    EXPECT_NE(std::string::npos, told.find("Moved there:\nMain")) << told;
    EXPECT_NE(std::string::npos, told.find("Info")) << told;
    EXPECT_NE(std::string::npos, told.find("Merged")) << told;
    EXPECT_EQ(std::string::npos, told.find("could not")) << told;

    std::string stored;
    ASSERT_TRUE(StoredFolder(stored));
    EXPECT_EQ(pages.Path(), stored);
    EXPECT_EQ("main here typed", faults::ReadShared(pages.File("Main.txt"))) << "with the text typed before";
    // Both texts share the lines a and b. "there" stands between them in one and "here" follows
    // them in the other, so the merge keeps all four lines: a, there, b, here.
    EXPECT_EQ("a\r\nthere\r\nb\r\nhere\r\n", faults::ReadShared(pages.File("Info.txt")));
    EXPECT_FALSE(test::FileExists(folder.File("Main.txt")));
    EXPECT_FALSE(test::FileExists(folder.File("Info.txt")));
    std::vector<std::string> mainVersions = Versions(pages, "Main");
    // Searched for, not compared as a whole list, because saving the typed text may have added a
    // version of its own.
    EXPECT_NE(mainVersions.end(), std::find(mainVersions.begin(), mainVersions.end(), "main before"));
    EXPECT_FALSE(test::FileExists(folder.File(version)));
    // Both texts of Info as they were are among its earlier texts there.
    std::vector<std::string> infoVersions = Versions(pages, "Info");
    // Sorted so that the comparison does not depend on the order of the listing; the text with b
    // as its second line comes first.
    std::sort(infoVersions.begin(), infoVersions.end());
    EXPECT_EQ((std::vector<std::string>{"a\r\nb\r\nhere\r\n", "a\r\nthere\r\nb\r\n"}), infoVersions);
    for (const auto& decoy : decoysHere)
        EXPECT_EQ(decoy.second, faults::ReadShared(folder.File(decoy.first))) << decoy.first;
    for (const auto& decoy : decoysThere)
        EXPECT_EQ(decoy.second, faults::ReadShared(pages.File(decoy.first))) << decoy.first;

    // From now on the pages are there, and so after a restart.
    EXPECT_EQ("main here typed", program.EditText());
    // No key moves the caret first, so the "!" arrives at the end only if the move left the caret
    // where the typing ended.
    test::TypeText("!");
    EXPECT_TRUE(test::WaitUntil([&] { return faults::ReadShared(pages.File("Main.txt")) == "main here typed!"; }));
    ASSERT_TRUE(program.Close());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ("main here typed!", program.EditText());
    // Neither the later save nor the restart may bring the page's file back in the old folder.
    EXPECT_FALSE(test::FileExists(folder.File("Main.txt")));
}

TEST_F(PagesFolderTest, AFolderThatCannotHoldThePagesMovesNothing)
{
    test::WriteFileBytes(folder.File("Main.txt"), "main here");
    // An existing file's path is given as the folder, so no folder can be opened or made there.
    test::WriteFileBytes(pages.File("a file"), "not a folder");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    const std::string told = ChooseFolder(pages.File("a file"));
    EXPECT_NE(std::string::npos, told.find("nothing was moved")) << told;
    std::string stored;
    // The refused path must not be stored either, or the next start would look for the pages
    // there.
    EXPECT_FALSE(StoredFolder(stored));
    EXPECT_EQ("main here", faults::ReadShared(folder.File("Main.txt")));
    EXPECT_EQ("not a folder", faults::ReadShared(pages.File("a file")));
    EXPECT_EQ("main here", program.EditText());
}
