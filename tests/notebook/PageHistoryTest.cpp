// The pages' earlier texts, in-process: when a save keeps a version, the
// pruning, a history folder that cannot be written, a rename that moves the
// history, a write of another program during a save, and the notice that
// waits for the next show.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "app/Messages.h"
#include "dialogs/EarlierTextsDialog.h"
#include "notebook/PageHistory.h"
#include "res/resource.h"
#include "store/AnsiText.h"
#include "store/ThisCopy.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {
// Puts page files and versions into a scratch folder, runs either a whole in-process application
// or the history functions alone, and judges the outcome by reading the files back. The helpers
// share one layout: a page's versions lie in history\<page> beside the page files, and the time in
// a version's name gives its age. A test that starts the application first puts in place what the
// application is to find, and later steps build on the versions that earlier ones left. The two
// tests that start an application per table row give each row a folder of its own, so counts never
// carry over.
class PageHistoryTest : public test::ProgramTest {
protected:
    // The page is given without .txt, as its history folder is named. The path is only composed
    // here, so the folder need not exist.
    static std::string Folder(const test::ScratchFolder& where, const std::string& page)
    {
        return where.File(std::string("history\\") + page);
    }
    // A version kept minutesAgo minutes ago, standing for the passing of time.
    static void Seed(const test::ScratchFolder& where, const std::string& page, int minutesAgo,
                     const std::string& text)
    {
        // CreateDirectoryA makes one level at a time, so the parent comes first. Both results are
        // ignored because a second seed finds the folders already there.
        CreateDirectoryA(where.File("history").c_str(), nullptr);
        CreateDirectoryA(Folder(where, page).c_str(), nullptr);
        // Only the name is aged; the file's own write time stays at the present. The last test
        // needs the two to differ and sets the write time itself.
        ULONGLONG time = LocalTimeNow() - static_cast<ULONGLONG>(minutesAgo) * TimeMinute;
        test::WriteFileBytes(Folder(where, page) + "\\" + VersionFileName(time, 1), text);
    }
    // The texts of a page's versions, newest first.
    static std::vector<std::string> Versions(const test::ScratchFolder& where, const std::string& page)
    {
        std::vector<std::string> texts;
        // The order comes from ListVersions, which is why callers may take front() as the newest.
        // A page without versions gives an empty list, so check the size before calling front().
        for (const HistoryEntry& entry : ListVersions(Folder(where, page)))
            texts.push_back(test::FileText(entry.path));
        return texts;
    }
};

// 95 bytes long, so a replacement under 48 bytes counts as shorter than half: "x" and the first 30
// characters do, while adding " more" makes 100 and does not. The case table keeps c_str()
// pointers into it, so it has to outlive the tests' locals.
const std::string Paragraphs = "First paragraph of the note.\r\n\r\nSecond paragraph, a little longer.\r\n\r\n"
                               "Third paragraph: the end.";
}

// Each row sets up a page file and at most one version, saves a typed text, and compares the
// number of versions before and after. Two reasons can keep the old text, a cut to under half or a
// newest version over ten minutes old, and equality with the newest version overrules both.
TEST_F(PageHistoryTest, ASaveKeepsTheReplacedTextByTheRules)
{
    struct Case {
        const char* what;
        const char* old;        // the page file's text, or null for none
        std::string typed;
        int newestAge;          // minutes; -1: no version kept yet
        bool newestIsOld;       // the newest version holds the page file's text
        // True means that the save adds exactly one version, false that it adds none.
        bool kept;
    } cases[] = {
        {"shorter than half", Paragraphs.c_str(), "x", 1, false, true},
        {"a large cut leaves under half", Paragraphs.c_str(), Paragraphs.substr(0, 30), 1, false, true},
        {"half or more, newest fresh", Paragraphs.c_str(), Paragraphs + " more", 1, false, false},
        {"newest older than ten minutes", Paragraphs.c_str(), Paragraphs + " more", 11, false, true},
        {"newest nine minutes old", Paragraphs.c_str(), Paragraphs + " more", 9, false, false},
        {"equal to the newest, shorter than half", Paragraphs.c_str(), "x", 1, true, false},
        {"equal to the newest, ten minutes past", Paragraphs.c_str(), Paragraphs + " more", 11, true, false},
        {"no version yet keeps the text it began from", Paragraphs.c_str(), Paragraphs + " more", -1, false, true},
        {"no page file yet", nullptr, "first text", -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetRegistry();
        test::ScratchFolder where;
        if (c.old)
            test::WriteFileBytes(where.File("Main.txt"), c.old);
        // old may be null only in a row whose newestAge is -1; here it becomes a std::string,
        // which cannot be made from null.
        if (c.newestAge >= 0)
            Seed(where, "Main", c.newestAge, c.newestIsOld ? c.old : "an older text");
        // Counted after seeding, so a seeded row starts at 1 and ends at 2 if the text is kept.
        // The row without a page file stays at 0.
        const size_t before = Versions(where, "Main").size();
        test::InProcessApp shell(where.Path());
        shell.Type(c.typed);
        ASSERT_TRUE(shell.app.SaveTextIfModified());
        EXPECT_EQ(c.typed, test::FileText(where.File("Main.txt"))) << "the page's own save";
        std::vector<std::string> versions = Versions(where, "Main");
        // Stops the test on a wrong count, so front() below is never called on an empty list.
        ASSERT_EQ(before + (c.kept ? 1 : 0), versions.size());
        if (c.kept) {
            EXPECT_EQ(c.old, versions.front()) << "the same bytes as the page file had";
        }
    }
}

// The steps form one chain and the counts depend on their order: one seeded version, a second from
// the restore, a third from the automatic save after it.
TEST_F(PageHistoryTest, ARestoreKeepsTheTextItReplacesAndAPageNeverEditedKeepsNone)
{
    test::WriteFileBytes(folder.File("Main.txt"), Paragraphs);
    Seed(folder, "Main", 1, "an older text");
    {
        test::InProcessApp shell(folder.Path());
        // A page shown and left unedited leaves nothing.
        ASSERT_TRUE(shell.app.SelectPage(1));
        // Leaving the page and coming back gives the program two chances to save. Neither may add
        // a version, as nothing was typed.
        ASSERT_TRUE(shell.app.SelectPage(0));
        EXPECT_EQ(1u, Versions(folder, "Main").size());

        shell.Type("typed over");
        // "typed over" has not been saved, so it exists only in the control. If the restore did
        // not keep it, no file would ever have held it.
        ASSERT_TRUE(RestoreEarlierText("an older text"));
        EXPECT_EQ(1, shell.app.textModified) << "an edit of the user's, saved as typing is";
        std::vector<std::string> versions = Versions(folder, "Main");
        ASSERT_EQ(2u, versions.size()) << "the restore keeps the text it replaces though the newest is fresh";
        EXPECT_EQ("typed over", versions.front());
        // The restored text has 13 bytes against the file's 95, under half, so this save keeps the
        // paragraphs although the newest version is only moments old.
        shell.app.OnAutoSaveTimer(AutoSavePauseTimer);
        EXPECT_EQ("an older text", test::FileText(folder.File("Main.txt")));
        // The file held the paragraphs, which the shorter text replaced.
        versions = Versions(folder, "Main");
        ASSERT_EQ(3u, versions.size());
        EXPECT_EQ(Paragraphs, versions.front());
        // Undone with the control's own undo, and saved again.
        SendMessageA(shell.app.editControl, EM_UNDO, 0, 0);
        // The undo has something to take back only if the restore went into the control as an
        // undoable edit; setting the window text would have emptied the undo buffer. The undone
        // text must also count as modified, or this save would leave the file as it was.
        shell.app.OnAutoSaveTimer(AutoSavePauseTimer);
        EXPECT_EQ("typed over", test::FileText(folder.File("Main.txt")));
    }
}

// Works on made-up entries without touching the disk, so every age and size is exact.
TEST_F(PageHistoryTest, PruningKeepsTheNewestOfDaysAndMonthsWithinTheCaps)
{
    // Noon on 15 June 2026; the third field is the weekday. A fixed hour settles which calendar
    // day an age falls on: 25 and 30 hours ago are both 14 June, 49 and 50 hours ago both 13 June,
    // hence the pattern 11010.
    SYSTEMTIME noon = {2026, 6, 0, 15, 12, 0, 0, 0};
    const ULONGLONG now = TimeValue(noon);
    const ULONGLONG hour = 60 * TimeMinute;
    struct Version {
        // A double, so that rows can give parts of an hour, such as 23.5 or the single minutes of
        // the long list.
        double hoursAgo;
        ULONGLONG size;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<Version>> pages;   // newest first
        ULONGLONG cap;
        std::vector<std::string> kept;             // per page, '1' kept
    };
    std::vector<Version> many;
    // One version a minute for a little over four hours, 2500 bytes in all. The day rule and the
    // size cap would both keep them, so only the limit of 200 can drop any.
    for (int i = 0; i < 250; ++i)
        many.push_back({i / 60.0, 10});
    std::string first200 = std::string(200, '1') + std::string(50, '0');
    // In the 450 row the two pages hold 600 bytes together. The oldest of all goes first, at 6
    // hours (500 left), then the one at 5 hours (400 left), which fits, so each page loses one.
    // With a cap of 50 the 4 and 3 hour versions go, and the rest stays at 200 because both are
    // their page's newest.
    std::vector<Case> cases = {
        {"all of the last day", {{{1, 10}, {2, 10}, {3, 10}, {23.5, 10}}}, 1 << 20, {"1111"}},
        {"the newest of each older day", {{{1, 10}, {25, 10}, {30, 10}, {49, 10}, {50, 10}}}, 1 << 20, {"11010"}},
        // 40 and 45 days: 6 and 1 May; 70 days: 6 April; 400 days: gone.
        {"the newest of each month after 30 days",
         {{{1, 10}, {40 * 24, 10}, {45 * 24, 10}, {70 * 24, 10}, {400 * 24, 10}}}, 1 << 20, {"11010"}},
        {"a page's newest stays however old", {{{500 * 24, 10}}}, 1 << 20, {"1"}},
        {"at most 200 a page, the oldest go", {many}, 1 << 20, {first200}},
        {"the size cap takes the oldest of all pages",
         {{{1, 100}, {3, 100}, {5, 100}}, {{2, 100}, {4, 100}, {6, 100}}}, 450, {"110", "110"}},
        {"the size cap never takes a page's newest",
         {{{1, 100}, {3, 100}}, {{2, 100}, {4, 100}}}, 50, {"10", "10"}},
        {"historyMB 0 prunes nothing by size", {{{1, 100}, {3, 100}}}, 0, {"11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<HistoryEntry>> pages;
        for (const auto& versions : c.pages) {
            pages.emplace_back();
            for (const Version& v : versions) {
                HistoryEntry entry;
                // The product is a double and is cut to whole time units before the subtraction.
                // Only time and size are filled in; the path stays empty.
                entry.time = now - static_cast<ULONGLONG>(v.hoursAgo * hour);
                entry.size = v.size;
                pages.back().push_back(entry);
            }
        }
        std::vector<std::vector<bool>> kept = ChooseKeptVersions(pages, now, c.cap);
        // The result must have one list per page, since the loop below indexes both vectors with
        // the same p.
        ASSERT_EQ(c.kept.size(), kept.size());
        for (size_t p = 0; p < kept.size(); ++p) {
            std::string pattern;
            // Spelled as a string, so that a failed row prints its whole pattern at once.
            for (bool k : kept[p])
                pattern += k ? '1' : '0';
            EXPECT_EQ(c.kept[p], pattern) << "page " << p;
        }
    }
}

// The same rules applied to real files. The two older versions are a minute apart, and the later
// one stays for their day.
TEST_F(PageHistoryTest, PruningOnDiskRemovesWhatTheRulesDropAndHalfWrittenVersions)
{
    const std::string root = folder.File("history");
    Seed(folder, "Main", 1, "newest");
    Seed(folder, "Main", 60 * 24 * 3, "three days ago");
    Seed(folder, "Main", 60 * 24 * 3 + 1, "three days ago, earlier");
    // Lies among the versions but is not one: the count of 3 below is reached without it.
    const std::string torn = Folder(folder, "Main") + "\\ver1.tmp";
    test::WriteFileBytes(torn, "half");
    HANDLE file = CreateFileA(torn.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A write time years back makes the file look abandoned rather than still being written.
    FILETIME old = {0, 0x01D00000};
    SetFileTime(file, nullptr, nullptr, &old);
    // The handle was opened without sharing, so the file could not be deleted while it is open. It
    // has to be closed before the pruning.
    CloseHandle(file);

    // Has to run before the real pruning, to show that a cap of 0 leaves even the second version
    // of the older day and the half-written file's neighbours alone.
    PruneHistory(root, 0);
    EXPECT_EQ(3u, Versions(folder, "Main").size()) << "historyMB 0 removes nothing";
    PruneHistory(root, 1 << 20);
    EXPECT_EQ((std::vector<std::string>{"newest", "three days ago"}), Versions(folder, "Main"));
    EXPECT_FALSE(test::FileExists(torn));
}

TEST_F(PageHistoryTest, HistoryMBZeroKeepsNoVersions)
{
    // Written before the application starts, so that the setting is there when it is read. Without
    // it, cutting the paragraphs to "x" would keep a version.
    test::WriteDword(test::MainKey, "historyMB", 0);
    test::WriteFileBytes(folder.File("Main.txt"), Paragraphs);
    test::InProcessApp shell(folder.Path());
    shell.Type("x");
    ASSERT_TRUE(shell.app.SaveTextIfModified());
    EXPECT_EQ("x", PageText("Main"));
    // Only the page's typing journal, which the save emptied: no version.
    const std::vector<std::string> files = test::FilesIn(folder.File("history\\Main"));
    // FilesIn lists files and not folders, so the page's own folder inside history does not count
    // here.
    EXPECT_TRUE(test::FilesIn(folder.File("history")).empty());
    for (const std::string& name : files) {
        // Compares the first seven characters, the word and its space, because the rest of the
        // journal's name is not fixed here.
        EXPECT_EQ(0u, name.compare(0, 7, "typing ")) << name << ": nothing is kept";
        EXPECT_EQ("", test::FileText(folder.File("history\\Main\\" + name)));
    }
}

// The saves come first and the dialog last, because the dialog reports the failure that the saves
// left behind.
TEST_F(PageHistoryTest, AnUnwritableHistoryFolderNeverStopsASaveAndTheDialogSaysWhy)
{
    // A file where the history folder would be: no version can be kept.
    test::WriteFileBytes(folder.File("history"), "not a folder");
    test::WriteFileBytes(folder.File("Main.txt"), Paragraphs);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    // No version can ever be kept here, and a page without one is due to keep its text at each
    // save that changes it. Each way therefore meets the failure anew.
    struct Way {
        const char* what;
        std::string text;
        std::function<void()> save;
    } ways[] = {
        {"a hide", "x", [&] { EXPECT_TRUE(app.SaveTextIfModified()); }},
        {"an automatic save", std::string(60, 'y'), [&] { app.OnAutoSaveTimer(AutoSavePauseTimer); }},
        {"a page switch", "z", [&] { EXPECT_TRUE(app.SelectPage(1)); }},
    };
    std::string last = Paragraphs;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Needed in case the previous way ended on another page, as the page switch does.
        ASSERT_TRUE(app.SelectPage(0));
        shell.Type(way.text);
        way.save();
        EXPECT_EQ(way.text, PageText("Main")) << "the typed text whole";
        last = way.text;
    }
    EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), app.history.failure);
    // The last way left page 1 shown, and the long text is meant for Main.
    ASSERT_TRUE(app.SelectPage(0));
    // A long page goes through the writer thread, which keeps versions as well.
    // In short lines: Wine's control lays out one long line very slowly.
    std::string longText;
    // Each line has 25 bytes, so the loop ends at 12288 lines, exactly 300 KB.
    while (longText.size() < 300 * 1024)
        longText += "a line of the long page\r\n";
    shell.Type(longText);
    app.OnAutoSaveTimer(AutoSavePauseTimer);
    // The file may still be in the writer thread's hands when the timer call returns, so it is
    // read only after this wait.
    app.WaitForBackgroundSave();
    // A plain comparison, because EXPECT_EQ would print both long texts on failure.
    EXPECT_TRUE(PageText("Main") == longText);

    // Set up before the command, since the dialog opens inside that call and something has to
    // close it.
    test::DialogAnswer answer(IDCANCEL);
    shell.Command(CMD_PAGE_EARLIER);
    ASSERT_TRUE(answer.Seen());
    EXPECT_NE(std::wstring::npos, AnsiToWide(answer.Text().c_str()).find(InterfaceText(IDS_EARLIER_FAILED)))
        << answer.Text();
    // The message has to name the folder as well as the reason, so that the user can tell where to
    // look.
    EXPECT_NE(std::string::npos, answer.Text().find(folder.File("history"))) << answer.Text();
}

// Runs the rename with and without versions under the new name. The merge must lose none: two from
// Main and two from Renamed make four.
TEST_F(PageHistoryTest, ARenameMovesTheHistoryAndMergesWithOneOfTheNewName)
{
    struct Case {
        const char* what;
        bool newNameHasHistory;
    } cases[] = {{"onto a name without history", false}, {"onto a name with its own history", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetRegistry();
        test::ScratchFolder where;
        Seed(where, "Main", 30, "main, half an hour ago");
        Seed(where, "Main", 20, "main, twenty minutes ago");
        if (c.newNameHasHistory) {
            // The same second as one of Main's: both stay.
            Seed(where, "Renamed", 30, "renamed, half an hour ago");
            Seed(where, "Renamed", 5, "renamed, five minutes ago");
        }
        test::WriteFileBytes(where.File("Main.txt"), "main now");
        test::InProcessApp shell(where.Path());
        ASSERT_TRUE(shell.app.RenameCurrentPage("Renamed"));
        std::vector<std::string> versions = Versions(where, "Renamed");
        // Versions of both pages can carry the same time, which leaves their order open, so the
        // texts are compared sorted.
        std::sort(versions.begin(), versions.end());
        std::vector<std::string> expected = {"main, half an hour ago", "main, twenty minutes ago"};
        if (c.newNameHasHistory)
            expected = {"main, half an hour ago", "main, twenty minutes ago", "renamed, five minutes ago",
                        "renamed, half an hour ago"};
        EXPECT_EQ(expected, versions);
        EXPECT_TRUE(Versions(where, "Main").empty());
        EXPECT_EQ("main now", test::FileText(where.File("Renamed.txt")));
    }
}

// A second thread plays the other program and overwrites the page file as soon as the save's
// temporary file appears. The save can notice this only by comparing the stamp after that file has
// been written.
TEST_F(PageHistoryTest, AWriteOfAnotherProgramDuringASaveIsKept)
{
    // A long text, so that its temporary file is written long enough for the
    // other program's write to land meanwhile.
    const std::string path = folder.File("Main.txt");
    test::WriteFileBytes(path, "before");
    int landed = 0;
    // Who wins is a matter of timing, so the race is run three times. The final check asks that at
    // least one write landed within a save.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TextSave save;
        save.path = path;
        save.text = std::string(16u << 20, 'm');
        save.checkStamp = true;
        // Taken before the thread starts, so that the other program's write is a change against
        // it.
        save.expected = StampOf(path);
        const std::string theirs = "their version " + std::to_string(round);
        std::atomic<bool> wrote{false};
        std::thread other([&] {
            // Unsigned subtraction stays right when the tick count wraps. After ten seconds the
            // thread gives up and wrote stays false, so the test fails instead of hanging.
            for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;)
                if (GetFileAttributesA((path + ".tmp").c_str()) != INVALID_FILE_ATTRIBUTES) {
                    test::WriteFileBytes(path, theirs);
                    wrote = true;
                    return;
                }
        });
        RunTextSave(save);
        // Joined before the first ASSERT: one that returned with the thread still joinable would
        // end the whole process.
        other.join();
        ASSERT_TRUE(save.written);
        ASSERT_TRUE(wrote);
        const std::string now = test::FileText(path);
        if (now == theirs)
            continue;   // it landed after the move: nothing lost either
        ++landed;
        // The page file now holds the long text, so the path in kept is the only way left to their
        // version.
        ASSERT_FALSE(save.kept.empty()) << "the other program's version is kept";
        EXPECT_EQ(theirs, test::FileText(save.kept));
    }
    EXPECT_GT(landed, 0) << "no write landed during a save";
}

// Goes through two outside changes: one to a page with nothing unsaved, which is simply shown, and
// one that meets unsaved typing, which is merged. Both start from a save of the program's own.
TEST_F(PageHistoryTest, AnOutsideChangeKeepsTheShownTextAndItsNoticeWaitsForTheNextShow)
{
    test::WriteFileBytes(folder.File("Main.txt"), "start");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ShowWindow(app.mainWindow, SW_SHOWNORMAL);
    // The look that the show itself asks for, before the test's steps.
    test::Pump(200);
    shell.Type("mine, saved");
    app.OnAutoSaveTimer(AutoSavePauseTimer);
    ASSERT_EQ("mine, saved", PageText("Main"));

    // A sync client replaces the program's version of an unchanged page:
    // the window shows theirs, and the program's version is kept.
    Sleep(20);
    test::WriteFileBytes(folder.File("Main.txt"), "theirs 1");
    // Called directly in place of showing the window again, which is when the program looks at the
    // file.
    app.CheckPageFile();
    char text[300];
    GetWindowTextA(app.editControl, text, ARRAYSIZE(text));
    EXPECT_STREQ("theirs 1", text);
    std::vector<std::string> versions = Versions(folder, "Main");
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ("mine, saved", versions.front());

    // While the user types, a save that meets the other program's change
    // in the same line keeps both in the page, and tells nothing yet.
    shell.Type("mine, typing");
    // The pause gives the next write a later time. "theirs 1" and "theirs 2" have the same length,
    // so the size would not reveal the change.
    Sleep(20);
    test::WriteFileBytes(folder.File("Main.txt"), "theirs 2");
    {
        // If a box did appear, this would close it and the check would fail rather than hang. The
        // inner block ends it before the next answer is set up.
        test::DialogAnswer answer(IDOK);
        app.OnAutoSaveTimer(AutoSavePauseTimer);
        test::Pump(300);
        EXPECT_FALSE(answer.Seen()) << "no box takes the keys: " << answer.Text();
    }
    // The typing began from "theirs 1", and both sides changed that one line, so neither can be
    // taken alone and both go between the marks.
    const std::string both =
        "<<<<<<< " + ThisMachineName() + "\r\nmine, typing\r\n=======\r\ntheirs 2\r\n>>>>>>> Main.txt\r\n";
    EXPECT_EQ(both, PageText("Main"));
    GetWindowTextA(app.editControl, text, ARRAYSIZE(text));
    EXPECT_EQ(both, text);
    versions = Versions(folder, "Main");
    // Searched for rather than taken from the front, as one save keeps both texts and their order
    // is not laid down here.
    EXPECT_NE(versions.end(), std::find(versions.begin(), versions.end(), "theirs 2"));
    EXPECT_NE(versions.end(), std::find(versions.begin(), versions.end(), "mine, typing"));
    EXPECT_EQ((std::vector<std::string>{"Main.txt"}), test::FilesIn(folder.Path())) << "nothing beside the page";
    // The next show tells, naming the page.
    test::DialogAnswer answer(IDOK);
    app.CheckPageFile();
    // The box may come only after CheckPageFile has returned, so the test waits for it.
    EXPECT_TRUE(test::WaitUntil([&] { return answer.Seen(); }));
    EXPECT_NE(std::string::npos, answer.Text().find("<<<<<<<")) << answer.Text();
    EXPECT_NE(std::string::npos, answer.Text().find("\nMain")) << answer.Text();
}

TEST_F(PageHistoryTest, ASaveThatFailsAfterTheVersionLeavesNoVersion)
{
    // A folder where the temporary file would go: the save fails after the
    // version was kept, and the page file still holds that text.
    test::WriteFileBytes(folder.File("Main.txt"), Paragraphs);
    // A file cannot be created under the name of an existing folder, so the save fails before it
    // touches the page file.
    CreateDirectoryA(folder.File("Main.txt.tmp").c_str(), nullptr);
    test::InProcessApp shell(folder.Path());
    shell.Type("x");
    shell.app.OnAutoSaveTimer(AutoSavePauseTimer);
    EXPECT_EQ(Paragraphs, PageText("Main"));
    EXPECT_EQ(1, shell.app.textModified) << "the text stays to be saved";
    // The page file still holds the paragraphs, so a version left over would only double them.
    EXPECT_TRUE(Versions(folder, "Main").empty());
    RemoveDirectoryA(folder.File("Main.txt.tmp").c_str());
    // The same timer call now succeeds, because the failed save left the text marked as modified.
    // The version is kept this time, and only once.
    shell.app.OnAutoSaveTimer(AutoSavePauseTimer);
    EXPECT_EQ("x", PageText("Main"));
    EXPECT_EQ((std::vector<std::string>{Paragraphs}), Versions(folder, "Main"));
}

// The page's file is history.txt and its versions go to history\history, so neither collides with
// the history folder.
TEST_F(PageHistoryTest, APageNamedHistoryIsAPageLikeAnyOther)
{
    test::WriteFileBytes(folder.File("Main.txt"), Paragraphs);
    {
        test::InProcessApp shell(folder.Path());
        ASSERT_TRUE(shell.app.RenameCurrentPage("history"));
        EXPECT_EQ(Paragraphs, test::FileText(folder.File("history.txt")));
        shell.Type("x");
        ASSERT_TRUE(shell.app.SaveTextIfModified());
        EXPECT_EQ("x", test::FileText(folder.File("history.txt")));
        EXPECT_EQ((std::vector<std::string>{Paragraphs}), Versions(folder, "history"));
        // Stores the renamed page before the first application ends, so that the second one finds
        // it.
        shell.app.SaveSettings();
    }
    test::InProcessApp shell(folder.Path());
    // A history folder taken for a page would raise this count.
    EXPECT_EQ(3, shell.app.pageList.GetCount()) << "the history folder is no page";
    char text[16] = "";
    GetWindowTextA(shell.app.editControl, text, ARRAYSIZE(text));
    EXPECT_STREQ("x", text);
}

TEST_F(PageHistoryTest, AVersionNamedLaterThanNowNeitherStopsVersionsNorStaysAsTheNewest)
{
    // Named a day ahead (a clock that was ahead), written twenty minutes ago.
    CreateDirectoryA(folder.File("history").c_str(), nullptr);
    CreateDirectoryA(Folder(folder, "Main").c_str(), nullptr);
    // Sorts before all versions named by today's clock, so it stays first in the list whatever is
    // kept later.
    const std::string ahead = Folder(folder, "Main") + "\\" + VersionFileName(LocalTimeNow() + TimeDay, 1);
    test::WriteFileBytes(ahead, "named a day ahead");
    HANDLE file = CreateFileA(ahead.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    // File times are in UTC, unlike the local time in the names, so the system clock is read here.
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER written = {{now.dwLowDateTime, now.dwHighDateTime}};
    // The 64-bit view lets the subtraction borrow from the high half. TimeMinute is in the same
    // units as a FILETIME.
    written.QuadPart -= 20 * TimeMinute;
    FILETIME twentyMinutesAgo = {written.LowPart, written.HighPart};
    SetFileTime(file, nullptr, nullptr, &twentyMinutesAgo);
    CloseHandle(file);

    test::WriteFileBytes(folder.File("Main.txt"), Paragraphs);
    test::InProcessApp shell(folder.Path());
    // Longer than the old text, so only the age can keep a version. By its name the newest would
    // be a day ahead and never old enough; its write time, twenty minutes back, is past the ten.
    shell.Type(Paragraphs + " and more");
    ASSERT_TRUE(shell.app.SaveTextIfModified());
    std::vector<std::string> texts = Versions(folder, "Main");
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), Paragraphs))
        << "twenty minutes of typing keep a version";

    // The newest that always stays is the one written last: past the cap,
    // the one named ahead goes before it.
    std::vector<HistoryEntry> versions = ListVersions(Folder(folder, "Main"));
    ASSERT_EQ(2u, versions.size());
    ASSERT_EQ(ahead, versions[0].path) << "first by name";
    // A cap of one byte is below either version's size, so only the one that always stays
    // survives. That is the second entry, the paragraphs written by the save just now.
    std::vector<std::vector<bool>> kept = ChooseKeptVersions({versions}, LocalTimeNow(), 1);
    EXPECT_EQ((std::vector<bool>{false, true}), kept[0]);
}
