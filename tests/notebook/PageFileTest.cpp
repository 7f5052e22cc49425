// The page file behind the shown page, in-process: automatic saves, a saved
// page counting as unchanged, other programs' writes, files the window cannot
// hold whole, and the export's safe save.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "store/AnsiText.h"
#include "store/ThisCopy.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
using namespace std::string_literals;

// The helpers look at both sides of a page, the text in the edit control and the files in the
// test's folder, so a test can tell a text merely shown from one that reached the disk.
class PageFileTest : public test::ProgramTest {
protected:
    std::string EditText(const AppState& app) const
    {
        // GetWindowTextA writes a closing zero, so the buffer is one longer than the text. The
        // resize to the returned count drops it again: 5 characters take a buffer of 6 and give a
        // string of 5, and an empty control gives an empty string.
        std::string text(GetWindowTextLengthA(app.editControl) + 1, '\0');
        text.resize(GetWindowTextA(app.editControl, &text[0], static_cast<int>(text.size())));
        return text;
    }
    // Reads the control's own style bit. Tests compare it with the program's shownFile.readOnly
    // too, since the two are separate and must agree.
    bool ReadOnly(const AppState& app) const { return GetWindowLongA(app.editControl, GWL_STYLE) & ES_READONLY; }
    FILETIME Time(const std::string& page) const { return test::LastWriteTime(folder.File(page + ".txt")); }
    // Another program's write, with a time stamp of its own.
    void WriteElsewhere(const std::string& page, const std::string& text) const
    {
        // The system clock may advance in steps of about 16 ms. Without the pause this write could
        // carry the same time as the one before it, and a comparison of times could not tell them
        // apart.
        Sleep(20);
        test::WriteFileBytes(folder.File(page + ".txt"), text);
    }
    // Finds the copies set aside beside a page by the mark in their names, in the form
    // ChangedElsewhereName gives them. An empty result means that nothing was set aside.
    std::vector<std::string> KeptVersions() const
    {
        std::vector<std::string> kept;
        for (const std::string& name : test::FilesIn(folder.Path()))
            if (name.find(" (changed elsewhere ") != std::string::npos)
                kept.push_back(name);
        return kept;
    }
};

// FILETIME has no equality operator. The comparison is exact, so even a rewrite with identical
// bytes shows as a difference once the clock has moved.
bool Same(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) == 0; }
}

// Whichever way a page is saved, textModified must drop to 0, and after that neither an explicit
// save nor a page switch may touch the file. The next edit must set the flag again, or that edit
// would be lost.
TEST_F(PageFileTest, AWrittenPageCountsAsUnchangedUntilTheNextEdit)
{
    struct Way {
        const char* what;
        std::function<void(test::InProcessApp&)> save;
    } ways[] = {
        {"saved for a hide", [](test::InProcessApp& shell) { EXPECT_TRUE(shell.app.SaveTextIfModified()); }},
        {"automatic save", [](test::InProcessApp& shell) { shell.app.OnAutoSaveTimer(AutoSavePauseTimer); }},
        {"automatic save at the longest wait",
         [](test::InProcessApp& shell) { shell.app.OnAutoSaveTimer(AutoSaveLongestTimer); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The registry is cleared for each way, but Main.txt stays from the round before.
        test::ResetRegistry();
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        // The typed text names the way of saving, so the check of the file cannot pass on what an
        // earlier round left there.
        shell.Type(std::string("typed, ") + way.what);
        ASSERT_EQ(1, app.textModified);
        way.save(shell);
        EXPECT_EQ(std::string("typed, ") + way.what, PageText("Main"));
        EXPECT_EQ(0, app.textModified);
        const FILETIME saved = Time("Main");
        // Lets the clock move on, so that a needless second write would get a different time and
        // fail the comparison below.
        Sleep(20);
        EXPECT_TRUE(app.SaveTextIfModified());
        ASSERT_TRUE(app.SelectPage(1));
        EXPECT_TRUE(Same(saved, Time("Main"))) << "nothing more is written";

        ASSERT_TRUE(app.SelectPage(0));
        shell.Type("edited again");
        EXPECT_EQ(1, app.textModified);
        EXPECT_TRUE(app.SaveTextIfModified());
        EXPECT_EQ("edited again", PageText("Main"));
    }
}

TEST_F(PageFileTest, AnUnrelatedTimerOrAnUnchangedPageWritesNothing)
{
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    app.OnAutoSaveTimer(AutoSavePauseTimer);
    app.OnAutoSaveTimer(1);
    EXPECT_EQ("<none>", PageText("Main"));
    shell.Type("typed");
    app.OnAutoSaveTimer(AutoSavePauseTimer + 100);
    EXPECT_EQ("<none>", PageText("Main")) << "not one of the automatic save's timers";
    EXPECT_EQ(1, app.textModified);
}

TEST_F(PageFileTest, ALongPageIsWrittenByTheWriterThreadWhileTypingGoesOn)
{
    // Lines of ordinary length: one long line would take Wine's edit control minutes.
    std::string first;
    // Each line is 62 letters and a line break, 64 bytes. The loop stops only once the text is
    // longer than BackgroundSaveBytes, by 64 bytes at most.
    while (first.size() <= BackgroundSaveBytes)
        first += std::string(62, 'a') + "\r\n";
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    // Zero raises the control's text limit to its largest value, so the letters inserted further
    // down are not refused in a text this long.
    SendMessageA(app.editControl, EM_SETLIMITTEXT, 0, 0);
    shell.Type(first);
    app.AutoSaveNow();
    EXPECT_TRUE(app.autoSave.writer.Running()) << "a long text goes to the writer thread";
    // Typing during the save: the page stays changed after it.
    SendMessageA(app.editControl, EM_SETSEL, 0, 0);
    // The letter goes in at the very start and leaves the caret behind it, which is why the "c"
    // inserted later lands second and the text then begins with "bc".
    SendMessageA(app.editControl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("b"));
    app.WaitForBackgroundSave();
    EXPECT_FALSE(app.autoSave.writer.Running());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts. The file holds
    // the text as it was when the save began, without the "b".
    EXPECT_TRUE(PageText("Main") == first);
    EXPECT_EQ(1, app.textModified) << "the key typed during the save is not in the file yet";

    // A switch during a save waits for it, and its own save follows.
    app.AutoSaveNow();
    // This save carries the "b" but not the "c", which is typed after it starts. The switch
    // therefore has to let the thread finish and then write once more; if it skipped either step,
    // the file would lack the "c" or the older text could land last.
    EXPECT_TRUE(app.autoSave.writer.Running());
    SendMessageA(app.editControl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("c"));
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_FALSE(app.autoSave.writer.Running());
    EXPECT_TRUE(PageText("Main") == "bc" + first);
    EXPECT_TRUE(test::FilesIn(folder.Path()) == std::vector<std::string>{"Main.txt"}) << "no temporary file left";
}

// An automatic save that fails stays silent and leaves the page marked as changed. The first
// attempt to leave the page is refused with a message, and the typed text stays in the control
// throughout.
TEST_F(PageFileTest, AFailedAutomaticSaveShowsNothingAndTheNextLeaveTellsIt)
{
    test::WriteFileBytes(folder.File("Main.txt"), "old");
    // The temporary file cannot be made: a folder stands in its place.
    CreateDirectoryA(folder.File("Main.txt.tmp").c_str(), nullptr);
    struct Leave {
        const char* what;
        std::function<bool(AppState&)> run;
    } leaves[] = {
        {"page switch", [](AppState& app) { return app.SelectPage(1); }},
        {"hide", [](AppState& app) { return app.SaveAtHide(); }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.what);
        test::ResetRegistry();
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        shell.Type("typed");
        {
            test::DialogAnswer answer(IDOK);
            app.OnAutoSaveTimer(AutoSavePauseTimer);
            // A box might come up only when messages are handled, so the test runs the message
            // loop for a while before it concludes that none appeared.
            test::Pump(300);
            EXPECT_FALSE(answer.Seen()) << "no box while the user types";
        }
        EXPECT_EQ(1, app.textModified);
        {
            test::DialogAnswer answer(IDOK);
            // The leave itself reports failure, so the page is neither switched nor hidden with
            // its text unsaved, and the message gives the file's full path.
            EXPECT_FALSE(leave.run(app));
            ASSERT_TRUE(answer.Seen());
            EXPECT_NE(std::string::npos, answer.Text().find(folder.File("Main.txt"))) << answer.Text();
        }
        // Told once: a second hide keeps the text without a word.
        {
            test::DialogAnswer answer(IDOK);
            // The save still fails, so the result is still false; only the message is left out. In
            // the first round the failure was told at a page switch, so having told it must count
            // for a hide as well.
            EXPECT_FALSE(app.SaveAtHide());
            test::Pump(300);
            EXPECT_FALSE(answer.Seen());
        }
        EXPECT_EQ("typed", EditText(app));
        EXPECT_EQ("old", PageText("Main"));
    }
    RemoveDirectoryA(folder.File("Main.txt.tmp").c_str());
}

// Each case starts the program on the same file, lets the other program write or delete it, and
// then triggers one of the moments at which the program looks. What is expected depends only on
// whether the user had typed and whether the file is gone.
TEST_F(PageFileTest, AnotherProgramsWriteIsShownOrMergedWithTheUsersText)
{
    struct Case {
        const char* what;
        bool typed;                 // the user changed the page too
        bool deleted;               // the other program deleted the file
        std::function<void(AppState&)> look;   // when the program looks
    } cases[] = {
        {"unchanged, window shown again", false, false, [](AppState& app) { app.CheckPageFile(); }},
        {"changed, window shown again", true, false, [](AppState& app) { app.CheckPageFile(); }},
        {"changed, page switch", true, false, [](AppState& app) { EXPECT_TRUE(app.SelectPage(1)); }},
        {"changed, hide", true, false, [](AppState& app) { EXPECT_TRUE(app.SaveAtHide()); }},
        {"changed, automatic save", true, false, [](AppState& app) { app.AutoSaveNow(); }},
        {"unchanged, file deleted", false, true, [](AppState& app) { app.CheckPageFile(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetRegistry();
        // Files of an earlier case would otherwise be counted among the kept versions of this one.
        for (const std::string& name : test::FilesIn(folder.Path()))
            DeleteFileA(folder.File(name).c_str());
        test::WriteFileBytes(folder.File("Main.txt"), "as read\r\nsecond line");
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        // Positions 3 to 5 are the "re" of "as read". A case with typing replaces them, giving "as
        // *ad"; in a case without typing the selection must survive the reload of the page.
        SendMessageA(app.editControl, EM_SETSEL, 3, 5);
        if (c.typed) {
            SendMessageA(app.editControl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("*"));
            ASSERT_EQ(1, app.textModified);
        }
        // Taken before the program looks, because a merge may change what the control holds.
        const std::string mine = EditText(app);
        if (c.deleted)
            DeleteFileA(folder.File("Main.txt").c_str());
        else
            WriteElsewhere("Main", "theirs, written elsewhere");
        c.look(app);

        std::vector<std::string> kept = KeptVersions();
        if (c.deleted) {
            EXPECT_EQ("", EditText(app)) << "the deleted text does not stay to be written back";
            // The save succeeds with nothing to write. If the emptied page counted as changed,
            // this call would bring the deleted file back.
            EXPECT_TRUE(app.SaveTextIfModified());
            EXPECT_EQ("<none>", PageText("Main"));
            EXPECT_TRUE(kept.empty());
        } else if (!c.typed) {
            EXPECT_EQ("theirs, written elsewhere", EditText(app));
            DWORD begin = 0, end = 0;
            SendMessageA(app.editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(3u, begin);
            EXPECT_EQ(5u, end);
            EXPECT_EQ(0, app.textModified);
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(app.notices.empty()) << "nothing to tell";
        } else {
            // Both changed the same lines: both are kept in the page, between marks.
            const std::string both = "<<<<<<< " + ThisMachineName() + "\r\n" + mine +
                                     "\r\n=======\r\ntheirs, written elsewhere\r\n>>>>>>> Main.txt\r\n";
            // No save is called between the look and this check, so the look itself must have
            // written the merged text. It holds "as *ad" and "second line" first, then the other
            // program's line.
            EXPECT_EQ(both, PageText("Main")) << "the user's text is written with theirs";
            EXPECT_TRUE(kept.empty()) << "nothing beside the page";
            EXPECT_NE(std::wstring::npos, app.notices.find(L"\n\nMain")) << "names the page";
            // The user is told once, and a later save keeps nothing more.
            if (app.pageList.currentIndex != 0) {
                // Only the page switch case ends on another page. Without going back, "later"
                // would be typed into that page instead of Main.
                ASSERT_TRUE(app.SelectPage(0));
            }
            // Emptied so that a second notice about the same change would be seen below.
            app.notices.clear();
            shell.Type("later");
            EXPECT_TRUE(app.SaveTextIfModified());
            EXPECT_TRUE(KeptVersions().empty());
            EXPECT_TRUE(app.notices.empty());
        }
    }
}

// ChangedElsewhereName only proposes a name and creates nothing. The test writes the first file
// itself, so the second call finds that name taken and puts " 2" before the closing bracket.
TEST_F(PageFileTest, KeptVersionsNeverReplaceEachOther)
{
    std::string first = ChangedElsewhereName(folder.File("Main.txt"));
    EXPECT_EQ(0u, first.find(folder.File("Main (changed elsewhere 2"))) << first;
    EXPECT_EQ(").txt", first.substr(first.size() - 5));
    test::WriteFileBytes(first, "one");
    std::string second = ChangedElsewhereName(folder.File("Main.txt"));
    EXPECT_NE(first, second);
    EXPECT_EQ(" 2).txt", second.substr(second.size() - 7)) << second;
}

// While its file cannot be shown whole, a page must refuse to write, since saving the part shown
// would destroy the rest. Each cause is set up before the program starts and removed while it
// runs, and the page must then become writable without a restart.
TEST_F(PageFileTest, AFileTheWindowCannotHoldWholeIsReadOnlyUntilItCanBeReadWhole)
{
    const std::string path = folder.File("Info.txt");
    // Shared by the steps that hold the file open and those that let it go, which capture it by
    // reference.
    HANDLE held = INVALID_HANDLE_VALUE;
    struct Cause {
        const char* what;
        std::function<void()> make;
        std::function<void()> remove;
        bool readOnly;
        // The control's text ends at the first zero byte, so "before", a zero and "after" show as
        // "before". A file that cannot be read at all shows as empty.
        std::string shown;
    } causes[] = {
        {"a zero byte", [&] { test::WriteFileBytes(path, "before\0after"s); },
         [&] { test::WriteFileBytes(path, "whole"); }, true, "before"},
        {"UTF-16", [&] { test::WriteFileBytes(path, "\xFF\xFEw\0h\0"s); }, [&] { test::WriteFileBytes(path, "whole"); },
         true, "\xFF\xFEw"},
        {"4 GB and 10 bytes", [&] { test::WriteSparseFile(path, (4LL << 30) + 10); },
         [&] { test::WriteFileBytes(path, "whole"); }, true, ""},
        // More than a string of this 32-bit program holds.
        {"1 GB and 10 bytes", [&] { test::WriteSparseFile(path, (1LL << 30) + 10); },
         [&] { test::WriteFileBytes(path, "whole"); }, true, ""},
        {"held open for writing without sharing",
         [&] {
             test::WriteFileBytes(path, "whole");
             // With a share mode of 0, every other attempt to open the file fails until this
             // handle is closed.
             held = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [&] { CloseHandle(held); }, true, ""},
        {"a folder", [&] { CreateDirectoryA(path.c_str(), nullptr); },
         [&] {
             // The folder has to go first, as no file can be written under a name that a folder
             // holds.
             RemoveDirectoryA(path.c_str());
             test::WriteFileBytes(path, "whole");
         },
         true, ""},
        // A writer that lets others read, as most do: the page shows its file.
        {"held open for writing, sharing reads",
         [&] {
             test::WriteFileBytes(path, "whole");
             // A reader gets in only if its own open also allows for the writer already there,
             // that is, if it shares writing.
             held = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [&] { CloseHandle(held); }, false, "whole"},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.what);
        test::ResetRegistry();
        cause.make();
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        ASSERT_TRUE(app.SelectPage(1));
        EXPECT_EQ(cause.readOnly, ReadOnly(app));
        EXPECT_EQ(cause.readOnly, app.shownFile.readOnly);
        EXPECT_EQ(cause.shown, EditText(app));
        if (cause.readOnly) {
            EXPECT_NE(std::wstring::npos, app.notices.find(AnsiToWide(path.c_str()))) << "the warning names the file: " << app.notices;
            // Whatever reaches the control, nothing is written over the file.
            shell.Type("typed");
            // The call reports success though it writes nothing; a failure here would keep the
            // user from leaving a page that cannot be saved.
            EXPECT_TRUE(app.SaveTextIfModified());
            app.AutoSaveNow();
            // Going to another page and back meets the same unreadable file again, and the notices
            // must stay exactly as they were.
            const std::wstring notices = app.notices;
            ASSERT_TRUE(app.SelectPage(2));
            ASSERT_TRUE(app.SelectPage(1));
            EXPECT_EQ(notices, app.notices) << "one warning for the file";
        } else {
            EXPECT_TRUE(app.notices.empty());
        }
        cause.remove();
        // Selecting the page again is what makes the program read the file anew, so the test
        // leaves the page and returns to it.
        ASSERT_TRUE(app.SelectPage(2));
        ASSERT_TRUE(app.SelectPage(1));
        EXPECT_FALSE(ReadOnly(app)) << "writable again once read whole";
        EXPECT_EQ("whole", EditText(app));
        shell.Type("written");
        EXPECT_TRUE(app.SaveTextIfModified());
        EXPECT_EQ("written", PageText("Info"));
        // The next cause needs the name free; the folder, for one, could not be made while a file
        // stood there.
        DeleteFileA(path.c_str());
    }
}

// The export writes what the control shows, here the text before the zero byte, to another file.
// The ban on writing covers only the page's own file, which keeps its hidden part.
TEST_F(PageFileTest, AReadOnlyPageStillExports)
{
    test::WriteFileBytes(folder.File("Main.txt"), "shown\0hidden"s);
    test::InProcessApp shell(folder.Path());
    ASSERT_TRUE(shell.app.shownFile.readOnly);
    ASSERT_TRUE(shell.app.WriteEditText(folder.File("copy.txt").c_str()));
    EXPECT_EQ("shown", test::FileText(folder.File("copy.txt")));
    EXPECT_EQ("shown\0hidden"s, PageText("Main"));
}

TEST_F(PageFileTest, TheExportReplacesAFileWholeOrNotAtAll)
{
    const std::string target = folder.File("report.txt");
    test::WriteFileBytes(target, "old report");
    test::InProcessApp shell(folder.Path());
    shell.Type("new report");
    ASSERT_TRUE(shell.app.WriteEditText(target.c_str()));
    EXPECT_EQ("new report", test::FileText(target));

    // A target that cannot be replaced: read-only, or held without sharing.
    struct Block {
        const char* what;
        // The result is handed to remove after the attempt. The read-only case holds nothing open,
        // so it returns INVALID_HANDLE_VALUE and its remove ignores the argument.
        std::function<HANDLE()> make;
        std::function<void(HANDLE)> remove;
    } blocks[] = {
        {"read-only",
         [&] {
             SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
             return INVALID_HANDLE_VALUE;
         },
         [&](HANDLE) { SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"held without sharing",
         [&] { return CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
         [](HANDLE held) { CloseHandle(held); }},
    };
    for (const Block& block : blocks) {
        SCOPED_TRACE(block.what);
        // Each text differs from "new report", so a write that got through even in part would show
        // in the file.
        shell.Type(std::string("not written, ") + block.what);
        HANDLE held = block.make();
        EXPECT_FALSE(shell.app.WriteEditText(target.c_str()));
        // The block is lifted before the file is read, since a file held without sharing could not
        // be opened for the comparison either.
        block.remove(held);
        EXPECT_EQ("new report", test::FileText(target)) << "the old file is whole";
        std::vector<std::string> files = test::FilesIn(folder.Path());
        // The list must match exactly, so it also shows that an export does not save the page: the
        // typed text has made no Main.txt.
        EXPECT_TRUE(files == std::vector<std::string>{"report.txt"}) << "no temporary file is left";
    }
}
