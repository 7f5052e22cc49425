// Page operations in-process: real windows, real files in a scratch folder.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
// Base of the page tests. It reads back what the edit control and the tabs show, so that a test
// can compare them with the page list, the registry and the files in the scratch folder. Files and
// keys a start should find must be written before InProcessApp is constructed, and the calls under
// test then go straight to AppState.
class PageOperationsTest : public test::ProgramTest {
protected:
    std::string EditText(const AppState& app) const
    {
        // Holds 4095 characters and the terminator. GetWindowTextA cuts a longer text without an
        // error, so tests that compare through here must keep their texts shorter than that.
        char text[4096] = "";
        GetWindowTextA(app.editControl, text, ARRAYSIZE(text));
        return text;
    }
    int SelectedTab(const AppState& app) const { return TabCtrl_GetCurSel(app.tabControl); }
    std::string TabText(const AppState& app, int index) const
    {
        // Starts zeroed, so an index without a tab gives an empty string instead of stray bytes.
        char tab[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = tab;
        item.cchTextMax = ARRAYSIZE(tab);
        TabCtrl_GetItem(app.tabControl, index, &item);
        return tab;
    }
};
}

TEST_F(PageOperationsTest, SwitchingWritesTheChangedPageAndShowsTheOther)
{
    // With no page keys written, the app starts with three default pages, Main at index 0 and Info
    // at index 1. Tests here that write no keys rely on these positions.
    test::WriteFileBytes(folder.File("Info.txt"), "info text");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    EXPECT_EQ("", EditText(app));
    EXPECT_EQ(0, app.textModified);

    shell.Type("first line\r\nsecond");
    EXPECT_EQ(1, app.textModified);
    // The selection is set after typing and before the switch, because leaving the page is what
    // copies it into the page's record. The way back to page 0 then has to restore 3 to 8 from
    // there.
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
    // Taken before the app starts, so a write during the start would be caught as well as one
    // during a switch.
    FILETIME before = test::LastWriteTime(folder.File("Main.txt"));
    test::InProcessApp shell(folder.Path());
    // Lets the clock move on. A rewrite within the same tick could carry the same time as before
    // and pass unnoticed.
    Sleep(20);
    ASSERT_TRUE(shell.app.SelectPage(1));
    ASSERT_TRUE(shell.app.SelectPage(2));
    ASSERT_TRUE(shell.app.SelectPage(0));
    FILETIME after = test::LastWriteTime(folder.File("Main.txt"));
    EXPECT_EQ(0, CompareFileTime(&before, &after));
    // Pages 1 and 2 were shown without having files, so this also checks that showing a page does
    // not create one.
    EXPECT_EQ((std::vector<std::string>{"Main.txt"}), test::FilesIn(folder.Path()));
}

TEST_F(PageOperationsTest, ReselectingTheCurrentPageShowsItsFileAfresh)
{
    test::WriteFileBytes(folder.File("Main.txt"), "on disk");
    test::InProcessApp shell(folder.Path());
    shell.Type("typed, not saved");
    // SelectPage on the page already shown reads the file without saving first, so the typed text
    // is dropped. The next and previous commands differ: they save before they reselect, as the
    // test of CMD_PAGE_NEXT on a single page shows.
    ASSERT_TRUE(shell.app.SelectPage(0));
    EXPECT_EQ("on disk", EditText(shell.app));
    EXPECT_EQ("on disk", PageText("Main"));
    EXPECT_EQ(0, shell.app.textModified);
}

TEST_F(PageOperationsTest, FileContentsAsTheEditControlHoldsThem)
{
    // The length is given because a string built from the bare literal would end at the zero byte:
    // 5 characters, the zero and 6 more make 12.
    test::WriteFileBytes(folder.File("Info.txt"), std::string("shown\0hidden", 12));
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;

    shell.Type("");
    // Set by hand so that the switch has to save, whether or not putting an empty text into an
    // empty control counts as a change.
    app.textModified = 1;
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("", PageText("Main")) << "an empty text gives a file of 0 bytes";
    EXPECT_EQ("shown", EditText(app)) << "only what stands before a zero byte";
    EXPECT_TRUE(GetWindowLongA(app.editControl, GWL_STYLE) & ES_READONLY) << "the page cannot show its whole file";

    // Even a change that reaches the control never replaces the file.
    shell.Type("shown!");
    // The control now holds text that differs from the file, yet leaving must succeed and keep all
    // 12 bytes. Saving what the control holds would lose everything from the zero byte on.
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_EQ(std::string("shown\0hidden", 12), PageText("Info"));
    // The read-only style goes with the shown page, not with the control for good: Main can be
    // edited again.
    EXPECT_FALSE(GetWindowLongA(app.editControl, GWL_STYLE) & ES_READONLY);
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("shown", EditText(app));
}

TEST_F(PageOperationsTest, DeletingShowsTheNeighbourWithListTabsAndIndexInStep)
{
    struct Case {
        int pages;
        // Index of the page that is selected and then deleted. Deleting 2 of 3 leaves indexes 0
        // and 1, so the shown index falls back to 1; deleting 0 keeps index 0, which now means the
        // former page 1.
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
        // Clears the pages of the case before, which would otherwise add to this one's list.
        test::ResetRegistry();
        for (int i = 0; i < c.pages; ++i) {
            std::string name = "Main" + std::to_string(i);
            // The list is built from the keys found at start, and one value is enough to make a
            // key.
            test::WriteDword(test::PageKey(name), "FirstLine", 0);
            test::WriteFileBytes(folder.File(name + ".txt"), name + " text");
        }
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        ASSERT_EQ(c.pages, app.pageList.GetCount());
        // Copied into a string because the page it is read from is about to leave the list.
        const std::string deletedName = app.pageList.GetAt(c.deleted)->GetName();
        ASSERT_TRUE(app.SelectPage(c.deleted));
        app.DeletePage(c.deleted);
        // The last page cannot be deleted: 3 pages become 2, but 1 stays 1.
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

        // Typing and saving after the deletion shows that the index used for saving moved along
        // too. A stale one would send this text to another page's file.
        shell.Type("after delete");
        ASSERT_TRUE(app.SaveTextIfModified());
        EXPECT_EQ("after delete", PageText(shown)) << "typing goes to the shown page's file";
    }
}

namespace {
// One row of the rename test. Each row starts with a page Main whose file holds "saved text" and
// renames it to newName.
struct RenameCase {
    const char* name;
    const char* newName;
    bool typed;              // typed since the page was shown, or only shown
    const char* leftBehind;  // a file of the new name that no page shows, or null
};

// The rows that change only the letter case are there because Windows file names ignore case: the
// old and the new name mean the same file, so nothing may be set aside or lost as if there were
// two.
const RenameCase renameCases[] = {
    {"shown text", "Work", false, nullptr},
    {"typed text", "Work", true, nullptr},
    {"letter case only", "MAIN", true, nullptr},
    {"letter case only, untyped", "main", false, nullptr},
    {"over a deleted page's file", "Work", true, "left by a deleted page"},
};

// GoogleTest finds this by its name and the parameter's type, and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.name; }

// Takes its parameter through WithParamInterface because the fixture it extends is already a
// GoogleTest class; TestWithParam would bring in a second Test base.
class RenameTest : public PageOperationsTest, public ::testing::WithParamInterface<RenameCase> {
protected:
    // Files of the folder whose names start with prefix.
    std::vector<std::string> FilesStarting(const std::string& prefix) const
    {
        // A file name shorter than the prefix is harmless below: compare stops at its end and
        // reports a difference.
        std::vector<std::string> found;
        for (const std::string& file : test::FilesIn(folder.Path()))
            if (file.compare(0, prefix.size(), prefix) == 0)
                found.push_back(file);
        return found;
    }
};
}

TEST_P(RenameTest, TheTextGoesWithTheNewName)
{
    const RenameCase& c = GetParam();
    test::WriteFileBytes(folder.File("Main.txt"), "saved text");
    if (c.leftBehind)
        test::WriteFileBytes(folder.File(std::string(c.newName) + ".txt"), c.leftBehind);
    const std::string shownText = c.typed ? "typed text" : "saved text";
    {
        // The inner scope ends this app before the second one starts, so the last checks see only
        // what was stored in the registry and the folder.
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        if (c.typed)
            shell.Type(shownText);
        ASSERT_TRUE(app.RenameCurrentPage(c.newName));
        EXPECT_EQ(c.newName, TabText(app, 0));
        EXPECT_STREQ(c.newName, app.pageList.GetAt(0)->GetName());
        EXPECT_EQ(shownText, PageText(c.newName)) << "written at once";

        // Going away and back makes the app read the text from the file again, which shows that
        // the page now loads by its new name.
        ASSERT_TRUE(app.SelectPage(1));
        ASSERT_TRUE(app.SelectPage(0));
        EXPECT_EQ(shownText, EditText(app)) << "switched away and back";
        // When only the case changes, "Main" still opens the renamed file, so there is no separate
        // old file to check.
        bool caseOnly = lstrcmpiA(c.newName, "Main") == 0;
        if (!caseOnly) {
            EXPECT_EQ("saved text", PageText("Main")) << "the old file stays as it was";
        }
        // A file already holding the new name is not overwritten but kept under a name that starts
        // like "Work (earlier file ".
        std::vector<std::string> kept = FilesStarting(std::string(c.newName) + " (earlier file ");
        if (c.leftBehind) {
            ASSERT_EQ(1u, kept.size());
            EXPECT_EQ(c.leftBehind, test::FileText(folder.File(kept[0])));
            // Dropping the 4 characters of ".txt" gives the name a page would have; the file set
            // aside must not turn up as a page.
            EXPECT_EQ(nullptr, app.pageList.FindByNameIgnoringCase(kept[0].substr(0, kept[0].size() - 4).c_str()));
        } else {
            EXPECT_TRUE(kept.empty());
        }
        // The registry follows at once: a start now lists the new name.
        PageList stored;
        // Loaded into a separate list while the app still runs, so the names must have been stored
        // by the rename itself and not at closing. A new key written without removing the old one
        // would make the count 4.
        stored.Load();
        EXPECT_STREQ(c.newName, stored.GetAt(0)->GetName());
        EXPECT_EQ(3, stored.GetCount());
    }
    test::InProcessApp again(folder.Path());
    EXPECT_STREQ(c.newName, again.app.pageList.GetAt(0)->GetName());
    EXPECT_EQ(shownText, EditText(again.app)) << "started again";
}

INSTANTIATE_TEST_SUITE_P(Cases, RenameTest, ::testing::ValuesIn(renameCases));

TEST_F(PageOperationsTest, ARenameWhoseTextCannotBeWrittenDoesNotHappen)
{
    test::WriteFileBytes(folder.File("Main.txt"), "saved text");
    // A folder where the new name's file would go: no file can be written there.
    ASSERT_TRUE(CreateDirectoryA(folder.File("Work.txt").c_str(), nullptr));
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    // Writes the page keys now, so that the later checks can tell a kept Main key from one that
    // was never there.
    app.pageList.Save();
    shell.Type("typed text");
    bool renamed = true;
    {
        // Must exist before the call: a message box holds up its caller until it is answered.
        test::DialogAnswer answer(IDOK);
        renamed = app.RenameCurrentPage("Work");
        EXPECT_TRUE(answer.Seen()) << "the user is told";
        EXPECT_NE(std::string::npos, answer.Text().find(folder.File("Work.txt"))) << answer.Text();
    }
    EXPECT_FALSE(renamed);
    EXPECT_STREQ("Main", app.pageList.GetAt(0)->GetName());
    EXPECT_EQ("Main", TabText(app, 0));
    EXPECT_EQ("typed text", EditText(app)) << "the text stays in the window";
    EXPECT_EQ("saved text", PageText("Main"));
    EXPECT_TRUE(test::KeyExists(test::PageKey("Main")));
    EXPECT_FALSE(test::KeyExists(test::PageKey("Work")));
    // The failed rename must leave the text marked as changed, or this switch would skip the save
    // and the typed text would be gone.
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("typed text", PageText("Main")) << "still the page's text, saved on leaving";
    RemoveDirectoryA(folder.File("Work.txt").c_str());
}

TEST_F(PageOperationsTest, AnAddedPageShowsAFileOfItsName)
{
    test::WriteFileBytes(folder.File("Old notes.txt"), "left behind");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    shell.Type("main text");
    Page page;
    page.SetName("Old notes");
    // The new page goes to the end and is shown at once: after three default pages that is index
    // 3. An existing file of its name is loaded, not emptied, and the page being left is saved
    // first.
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
        // The save comes before anything moves, so when it fails the index, the tab, the text and
        // the changed mark all stay as they were.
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
    // The same call succeeds once the obstacle is gone, with nothing typed again, because the
    // changed mark was kept.
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("new text", PageText("Main"));
    EXPECT_EQ((std::vector<std::string>{"Main.txt"}), test::FilesIn(folder.Path())) << "no temporary file is left";
}

TEST_F(PageOperationsTest, AnUnwritablePageFileKeepsTheTextAndThePage)
{
    std::string file = folder.File("Main.txt");
    // Shared by the lambdas of the second cause: make opens the handle and remove closes it.
    HANDLE held = INVALID_HANDLE_VALUE;
    // A way to make the page's file unwritable, and how to undo it. Both act on the real file
    // through captured references.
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
        // Comes after the start and the typing, so the app has read the file normally and only the
        // save meets the obstacle.
        cause.make();

        // Three ways of leaving the page, each of which has to save it first. They run one after
        // another on the same app, so each also depends on the one before having changed nothing.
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
            // A fresh one for each move, so that a box seen in one move cannot count for the next.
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
        // After the folder cause no file is left at all, so here the save has to create it anew;
        // after the other two it replaces "protected".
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
    // SendMessage returns only when the close has been handled, so the checks below need no
    // waiting. The page list can still be read because shell outlives its window.
    SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(app.mainWindow));
    EXPECT_EQ("typed before close", PageText("Main"));
    EXPECT_EQ(2u, app.pageList.GetAt(0)->selectBegin);
    EXPECT_EQ(5u, app.pageList.GetAt(0)->selectEnd);
}

TEST_F(PageOperationsTest, ACloseThatCannotSaveAsksWhetherToLoseTheText)
{
    // The button pressed in the question and whether the window then closes: No keeps the window
    // and its text, Yes gives the text up.
    struct Case {
        int answer;
        bool closes;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        test::WriteFileBytes(folder.File("Main.txt"), "old text");
        SetFileAttributesA(folder.File("Main.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        {
            test::InProcessApp shell(folder.Path());
            AppState& app = shell.app;
            shell.Type("cannot be written");
            test::DialogAnswer answer(c.answer);
            SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
            ASSERT_TRUE(answer.Seen());
            EXPECT_EQ("Warning", answer.Caption());
            // Position 0 means that the message begins with this sentence; the checks after it
            // accept their text anywhere.
            EXPECT_EQ(0u, answer.Text().find("The text of this bookmark could not be saved")) << answer.Text();
            EXPECT_NE(std::string::npos, answer.Text().find(folder.File("Main.txt"))) << answer.Text();
            EXPECT_NE(std::string::npos, answer.Text().find("Close quirpad all the same")) << answer.Text();
            EXPECT_EQ(!c.closes, IsWindow(app.mainWindow) != 0);
            if (!c.closes) {
                EXPECT_EQ("cannot be written", EditText(app));
                EXPECT_EQ(1, app.textModified);
            }
        }
        // Lifted only after the app's scope has ended, so the old text read next is what the
        // refused save left. The next round also needs the file writable to set it up again.
        SetFileAttributesA(folder.File("Main.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ("old text", PageText("Main"));
    }
}

TEST_F(PageOperationsTest, SessionEndSavesEverythingOnceWithoutAsking)
{
    test::WriteFileBytes(folder.File("Info.txt"), "info");
    // Info cannot be saved from the start. Text typed there later would make an ordinary close
    // ask, so silence shows that the session's end has switched saving off.
    SetFileAttributesA(folder.File("Info.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    shell.Type("typed before log-off");
    // Changed in memory only; finding 42 in the registry shows that the end of the session stores
    // the settings as well as the text.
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
    // The registry was emptied just before, so any key found at the end must have been written
    // after the session's end.
    ASSERT_TRUE(app.SelectPage(1));
    shell.Type("typed later");
    SendMessageA(app.mainWindow, WM_ENDSESSION, TRUE, 0);
    test::DialogAnswer answer(IDOK);
    SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(app.mainWindow));
    // Gives a box that comes up late time to be noticed before the test claims that there was
    // none.
    Sleep(200);
    EXPECT_FALSE(answer.Seen());
    EXPECT_FALSE(test::KeyExists(test::MainKey));
    SetFileAttributesA(folder.File("Info.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PageOperationsTest, NextAndPreviousWrapAndSaveAPageShownAgain)
{
    // A single key makes a list of one page, so the next page after it is the page itself.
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
    // Added at the end one by one, which leaves pages 0 to 2 with the last one shown: next from 2
    // has to give 0, and previous from 0 has to give 2.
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
