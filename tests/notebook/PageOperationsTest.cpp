// Page operations in-process: real windows, real files in a scratch folder.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
class PageOperationsTest : public test::ProgramTest {
protected:
    std::string EditText(const AppState& app) const
    {
        char text[4096] = "";
        GetWindowTextA(app.editControl, text, ARRAYSIZE(text));
        return text;
    }
    int SelectedTab(const AppState& app) const { return TabCtrl_GetCurSel(app.tabControl); }
};
}

TEST_F(PageOperationsTest, SwitchingWritesTheChangedPageAndShowsTheOther)
{
    test::WriteFileBytes(folder.File("Info.txt"), "info text");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    EXPECT_EQ("", EditText(app));
    EXPECT_EQ(0, app.textModified);

    shell.Type("first line\r\nsecond");
    EXPECT_EQ(1, app.textModified);
    SendMessageA(app.editControl, EM_SETSEL, 3, 8);
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("first line\r\nsecond", PageText("Main"));
    EXPECT_EQ(3u, app.pageList.GetAt(0)->selectBegin);
    EXPECT_EQ(8u, app.pageList.GetAt(0)->selectEnd);
    EXPECT_EQ("info text", EditText(app));
    EXPECT_EQ(1, SelectedTab(app));
    EXPECT_EQ(0, app.textModified);

    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_EQ("first line\r\nsecond", EditText(app));
    DWORD begin = 0, end = 0;
    SendMessageA(app.editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(3u, begin);
    EXPECT_EQ(8u, end);
}

TEST_F(PageOperationsTest, AnUnchangedPageIsNotWritten)
{
    test::WriteFileBytes(folder.File("Main.txt"), "kept");
    FILETIME before = test::LastWriteTime(folder.File("Main.txt"));
    test::InProcessApp shell(folder.Path());
    Sleep(20);
    ASSERT_TRUE(shell.app.SelectPage(1));
    ASSERT_TRUE(shell.app.SelectPage(2));
    ASSERT_TRUE(shell.app.SelectPage(0));
    FILETIME after = test::LastWriteTime(folder.File("Main.txt"));
    EXPECT_EQ(0, CompareFileTime(&before, &after));
    EXPECT_EQ((std::vector<std::string>{"Main.txt"}), test::FilesIn(folder.Path()));
}

TEST_F(PageOperationsTest, ReselectingTheCurrentPageShowsItsFileAfresh)
{
    test::WriteFileBytes(folder.File("Main.txt"), "on disk");
    test::InProcessApp shell(folder.Path());
    shell.Type("typed, not saved");
    ASSERT_TRUE(shell.app.SelectPage(0));
    EXPECT_EQ("on disk", EditText(shell.app));
    EXPECT_EQ("on disk", PageText("Main"));
    EXPECT_EQ(0, shell.app.textModified);
}

TEST_F(PageOperationsTest, FileContentsAsTheEditControlHoldsThem)
{
    test::WriteFileBytes(folder.File("Info.txt"), std::string("shown\0hidden", 12));
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;

    shell.Type("");
    app.textModified = 1;
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("", PageText("Main")) << "an empty text gives a file of 0 bytes";
    EXPECT_EQ("shown", EditText(app)) << "only what stands before a zero byte";
    EXPECT_TRUE(GetWindowLongA(app.editControl, GWL_STYLE) & ES_READONLY) << "the page cannot show its whole file";

    // Even a change that reaches the control never replaces the file.
    shell.Type("shown!");
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_EQ(std::string("shown\0hidden", 12), PageText("Info"));
    EXPECT_FALSE(GetWindowLongA(app.editControl, GWL_STYLE) & ES_READONLY);
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("shown", EditText(app));
}

TEST_F(PageOperationsTest, DeletingShowsTheNeighbourWithListTabsAndIndexInStep)
{
    struct Case {
        int pages;
        int deleted;
        int shownIndex;
        const char* shownName;
    } cases[] = {
        {3, 0, 0, "Main1"},   // the first: the next one moves to index 0
        {3, 2, 1, "Main1"},   // a later one: the one before
        {2, 0, 0, "Main1"},
        {1, 0, 0, "Main0"},   // the only page stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, deleting " << c.deleted);
        test::ResetRegistry();
        for (int i = 0; i < c.pages; ++i) {
            std::string name = "Main" + std::to_string(i);
            test::WriteDword(test::PageKey(name), "FirstLine", 0);
            test::WriteFileBytes(folder.File(name + ".txt"), name + " text");
        }
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        ASSERT_EQ(c.pages, app.pageList.GetCount());
        const std::string deletedName = app.pageList.GetAt(c.deleted)->GetName();
        ASSERT_TRUE(app.SelectPage(c.deleted));
        app.DeletePage(c.deleted);
        int left = c.pages > 1 ? c.pages - 1 : 1;
        EXPECT_EQ(left, app.pageList.GetCount());
        EXPECT_EQ(left, TabCtrl_GetItemCount(app.tabControl));
        EXPECT_EQ(c.shownIndex, app.pageList.currentIndex);
        EXPECT_EQ(c.shownIndex, SelectedTab(app));
        std::string shown = app.pageList.GetCurrent()->GetName();
        if (c.pages > 1) {
            EXPECT_NE(deletedName, shown);
            EXPECT_TRUE(test::FileExists(folder.File(deletedName + ".txt"))) << "the file stays";
        }
        EXPECT_EQ(shown + " text", EditText(app));

        shell.Type("after delete");
        ASSERT_TRUE(app.SaveTextIfModified());
        EXPECT_EQ("after delete", PageText(shown)) << "typing goes to the shown page's file";
    }
}

TEST_F(PageOperationsTest, RenamingMovesTheTextOnlyWhenTyped)
{
    test::WriteFileBytes(folder.File("Main.txt"), "old file");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;

    app.RenameCurrentPage("Renamed");
    char tab[64] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = tab;
    item.cchTextMax = ARRAYSIZE(tab);
    TabCtrl_GetItem(app.tabControl, 0, &item);
    EXPECT_STREQ("Renamed", tab);
    ASSERT_TRUE(app.SelectPage(1));
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_EQ("", EditText(app)) << "no file under the new name yet";
    EXPECT_EQ("old file", PageText("Main"));

    shell.Type("typed after rename");
    app.RenameCurrentPage("Again");
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("typed after rename", PageText("Again"));
    EXPECT_EQ("<none>", PageText("Renamed"));
}

TEST_F(PageOperationsTest, AnAddedPageShowsAFileOfItsName)
{
    test::WriteFileBytes(folder.File("Old notes.txt"), "left behind");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    shell.Type("main text");
    Page page;
    page.SetName("Old notes");
    ASSERT_TRUE(app.AddPage(page));
    EXPECT_EQ(4, app.pageList.GetCount());
    EXPECT_EQ(3, app.pageList.currentIndex);
    EXPECT_EQ(3, SelectedTab(app));
    EXPECT_EQ("left behind", EditText(app));
    EXPECT_EQ("main text", PageText("Main"));
}

TEST_F(PageOperationsTest, AFailedSaveLeavesTheOldFileWholeAndTheUserOnThePage)
{
    // The temporary file cannot be made: a folder stands in its place.
    test::WriteFileBytes(folder.File("Main.txt"), "old text");
    CreateDirectoryA(folder.File("Main.txt.tmp").c_str(), nullptr);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    shell.Type("new text");
    {
        test::DialogAnswer answer(IDOK);
        EXPECT_FALSE(app.SelectPage(1));
        ASSERT_TRUE(answer.Seen());
        EXPECT_EQ("Warning", answer.Caption());
        EXPECT_NE(std::string::npos, answer.Text().find(folder.File("Main.txt"))) << answer.Text();
    }
    EXPECT_EQ("old text", PageText("Main"));
    EXPECT_EQ(0, app.pageList.currentIndex);
    EXPECT_EQ(0, SelectedTab(app));
    EXPECT_EQ(1, app.textModified);
    EXPECT_EQ("new text", EditText(app));

    RemoveDirectoryA(folder.File("Main.txt.tmp").c_str());
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("new text", PageText("Main"));
    EXPECT_EQ((std::vector<std::string>{"Main.txt"}), test::FilesIn(folder.Path())) << "no temporary file is left";
}

TEST_F(PageOperationsTest, AnUnwritablePageFileKeepsTheTextAndThePage)
{
    std::string file = folder.File("Main.txt");
    HANDLE held = INVALID_HANDLE_VALUE;
    struct Cause {
        const char* what;
        std::function<void()> make;
        std::function<void()> remove;
    } causes[] = {
        {"read-only", [&] { SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY); },
         [&] { SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"held without sharing",
         [&] { held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
         [&] { CloseHandle(held); }},
        {"a folder in its place",
         [&] { DeleteFileA(file.c_str()); CreateDirectoryA(file.c_str(), nullptr); },
         [&] { RemoveDirectoryA(file.c_str()); }},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.what);
        test::ResetRegistry();
        test::WriteFileBytes(file, "protected");
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        shell.Type("must not be lost");
        cause.make();

        struct Move {
            const char* what;
            std::function<bool()> run;
        } moves[] = {
            {"tab switch", [&] { return app.SelectPage(2); }},
            {"delete", [&] { return app.DeletePage(0); }},
            {"add", [&] {
                 Page page;
                 page.SetName("Extra");
                 return app.AddPage(page);
             }},
        };
        for (const Move& move : moves) {
            test::DialogAnswer answer(IDOK);
            EXPECT_FALSE(move.run()) << move.what;
            EXPECT_TRUE(answer.Seen()) << move.what;
            EXPECT_EQ(3, app.pageList.GetCount()) << move.what;
            EXPECT_EQ(0, app.pageList.currentIndex) << move.what;
            EXPECT_EQ(0, SelectedTab(app)) << move.what;
            EXPECT_EQ("must not be lost", EditText(app)) << move.what;
            EXPECT_EQ(1, app.textModified) << move.what;
        }

        cause.remove();
        ASSERT_TRUE(app.SelectPage(2));
        EXPECT_EQ("must not be lost", PageText("Main"));
    }
}

TEST_F(PageOperationsTest, ClosingKeepsTypedTextAndTheView)
{
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    shell.Type("typed before close");
    SendMessageA(app.editControl, EM_SETSEL, 2, 5);
    SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(app.mainWindow));
    EXPECT_EQ("typed before close", PageText("Main"));
    EXPECT_EQ(2u, app.pageList.GetAt(0)->selectBegin);
    EXPECT_EQ(5u, app.pageList.GetAt(0)->selectEnd);
}

TEST_F(PageOperationsTest, SessionEndSavesEverythingOnceWithoutAsking)
{
    test::WriteFileBytes(folder.File("Info.txt"), "info");
    SetFileAttributesA(folder.File("Info.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    shell.Type("typed before log-off");
    app.pageList.x = 42;
    EXPECT_EQ(TRUE, SendMessageA(app.mainWindow, WM_QUERYENDSESSION, 0, 0));
    SendMessageA(app.mainWindow, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ("typed before log-off", PageText("Main"));
    DWORD x = 0;
    EXPECT_TRUE(test::ReadDword(test::MainKey, "x", x));
    EXPECT_EQ(42u, x);
    EXPECT_EQ(3u, test::SubkeyNames(test::PagesKey).size());

    // Nothing more is written, and nothing asks, whatever follows.
    test::ResetRegistry();
    ASSERT_TRUE(app.SelectPage(1));
    shell.Type("typed later");
    SendMessageA(app.mainWindow, WM_ENDSESSION, TRUE, 0);
    test::DialogAnswer answer(IDOK);
    SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(app.mainWindow));
    Sleep(200);
    EXPECT_FALSE(answer.Seen());
    EXPECT_FALSE(test::KeyExists(test::MainKey));
    SetFileAttributesA(folder.File("Info.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PageOperationsTest, NextAndPreviousWrapAndSaveAPageShownAgain)
{
    test::WriteDword(test::PageKey("Only"), "FirstLine", 0);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ASSERT_EQ(1, app.pageList.GetCount());
    shell.Type("kept on reselect");
    shell.Command(CMD_PAGE_NEXT);
    EXPECT_EQ("kept on reselect", PageText("Only")) << "written before the page is read back";
    EXPECT_EQ("kept on reselect", EditText(app));
    EXPECT_EQ(0, app.textModified);

    Page page;
    for (const char* name : {"Two", "Three"}) {
        page.SetName(name);
        ASSERT_TRUE(app.AddPage(page));
    }
    ASSERT_EQ(2, app.pageList.currentIndex);
    shell.Command(CMD_PAGE_NEXT);
    EXPECT_EQ(0, app.pageList.currentIndex) << "after the last comes the first";
    shell.Command(CMD_PAGE_PREVIOUS);
    EXPECT_EQ(2, app.pageList.currentIndex) << "before the first comes the last";
    EXPECT_EQ(2, SelectedTab(app));
}
