// The shown page follows its file as a sync engine writes it: the real
// program, shown and left alone, shows the file's new text at once with its
// view kept; a text typed meanwhile is merged with the file's by lines.
#include "FaultSupport.h"
#include "PropertiesDriver.h"
#include "notebook/PageHistory.h"
#include "store/ThisCopy.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {
// Starts the real program on a page file, changes that file from outside and compares the window,
// the file and the history. Tests begin with StartWith, which returns once the page is shown;
// after that the file is written as another machine's text would arrive, and the test polls until
// the window follows. The fixture clears the registry before and after each test and owns the
// folder and the program, which is built from the folder's path and is destroyed before it.
class FollowFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    // The file is written before Start, so the program loads it as its page. The last check makes
    // the window's text equal to the file's, the state from which each test makes its change.
    void StartWith(const std::string& text)
    {
        test::WriteFileBytes(Path(), text);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        ASSERT_EQ(text, program.EditText());
    }
    std::string Path() const { return folder.File("Main.txt"); }
    std::string Main() const { return faults::ReadShared(Path()); }
    // The page's earlier texts, newest first.
    std::vector<std::string> Versions() const
    {
        std::vector<std::string> texts;
        for (const HistoryEntry& entry : ListVersions(folder.File("history\\Main")))
            texts.push_back(faults::ReadShared(entry.path));
        return texts;
    }
    bool InVersions(const std::string& text) const
    {
        std::vector<std::string> texts = Versions();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Files beside the pages: the program and the page file, nothing else.
    void ExpectNothingBeside() const
    {
        // The list is sorted because the expected one is in alphabetical order. The program's
        // record of its writes is left out by FilesIn, so a temporary file or an unmerged copy
        // would show up here.
        std::vector<std::string> files = test::FilesIn(folder.Path());
        std::sort(files.begin(), files.end());
        EXPECT_EQ((std::vector<std::string>{"Main.txt", "quirpad.exe"}), files);
    }
    // Uses the packed result, start in the low word and end in the high word, so no pointer has to
    // cross into the other process. It holds for positions up to 65535; the pages here are far
    // shorter.
    DWORD Selection() const { return static_cast<DWORD>(SendMessageA(program.Edit(), EM_GETSEL, 0, 0)); }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};

std::string NumberedLines(int count, int changed = -1)
{
    std::string text;
    for (int line = 0; line < count; ++line)
        text += (line == changed ? "LINE " : "line ") + std::to_string(line) + "\r\n";
    return text;
}

// How a sync engine puts the other machine's text in place.
struct Delivery {
    const char* what;
    std::function<void(const std::string& path, const std::string& text)> write;
};
// Writing in place changes the existing file, while the move puts another file under the page's
// name. The program has to notice both.
const Delivery Deliveries[] = {
    {"written in place", [](const std::string& path, const std::string& text) { test::WriteFileBytes(path, text); }},
    {"moved over it from a temporary file",
     [](const std::string& path, const std::string& text) {
         // The temporary file lies in the page's own folder, so the move is a rename on one volume
         // and the text arrives complete.
         const std::string temporary = path.substr(0, path.find_last_of('\\')) + "\\.syncthing.Main.txt.tmp";
         test::WriteFileBytes(temporary, text);
         ASSERT_TRUE(MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
     }},
};
}

TEST_F(FollowFileTest, AShownIdlePageShowsTheFilesNewTextAtOnceWithItsViewKept)
{
    StartWith(NumberedLines(80));
    // A caret and a view far into the page.
    const LRESULT caret = SendMessageA(program.Edit(), EM_LINEINDEX, 50, 0) + 2;
    SendMessageA(program.Edit(), EM_SETSEL, caret, caret + 3);
    SendMessageA(program.Edit(), EM_LINESCROLL, 0, 40);
    const LRESULT firstLine = SendMessageA(program.Edit(), EM_GETFIRSTVISIBLELINE, 0, 0);
    // A view still at the top would stay there even if the program lost the position, and the
    // check below would prove nothing.
    ASSERT_GT(firstLine, 0);
    int round = 0;
    for (const Delivery& delivery : Deliveries) {
        SCOPED_TRACE(delivery.what);
        const std::string theirs = NumberedLines(80, 3 + round++);
        // File times can advance in steps of about 16 ms. The new text has the same length as the
        // old, so the pause lets its later time tell them apart.
        Sleep(20);
        delivery.write(Path(), theirs);
        // No key, no click, no show: the window only stays in front.
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == theirs; }, 3000)) << program.EditText();
        EXPECT_TRUE(program.IsShown());
        // MAKELONG packs the two ends the way EM_GETSEL returns them.
        EXPECT_EQ(static_cast<DWORD>(MAKELONG(caret, caret + 3)), Selection());
        EXPECT_EQ(firstLine, SendMessageA(program.Edit(), EM_GETFIRSTVISIBLELINE, 0, 0));
        EXPECT_EQ(theirs, Main()) << "shown, not written back";
    }
    EXPECT_FALSE(faults::FindWarning(program.ProcessId())) << "nothing to tell";
    ExpectNothingBeside();
}

TEST_F(FollowFileTest, TextTypedWhileTheFileChangedElsewhereIsMergedByLines)
{
    // In a merge with typed text, our side is marked with the machine's name and the other side
    // with the page's file name.
    const std::string mark = "<<<<<<< " + ThisMachineName() + "\r\n";
    // Ours is made by typing at one end of before, while theirs replaces the file. In the last
    // case "my one" and "their one" both come from "one", so both are kept between marks; in the
    // second, the "x" typed on both sides appears once.
    struct Case {
        const char* what;
        std::string before;
        WORD to;                // VK_HOME or VK_END, with Ctrl
        const char* typed;
        std::string theirs;
        std::string merged;
        bool told;              // both changed the same line
    } cases[] = {
        {"other lines", "one\r\ntwo\r\nthree\r\n", VK_END, "four", "ONE\r\ntwo\r\nthree\r\n",
         "ONE\r\ntwo\r\nthree\r\nfour", false},
        {"the same change on both", "one\r\ntwo\r\n", VK_HOME, "x", "xone\r\ntwo\r\nthree\r\n",
         "xone\r\ntwo\r\nthree\r\n", false},
        {"the same line", "one\r\ntwo\r\n", VK_HOME, "my ", "their one\r\ntwo\r\n",
         mark + "my one\r\n=======\r\ntheir one\r\n>>>>>>> Main.txt\r\ntwo\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The program has to end before its file is rewritten for the next case, and the history
        // is emptied so that InVersions cannot find a text left by the case before.
        program.Close();
        test::ResetRegistry();
        test::RemoveTree(folder.File("history"));
        StartWith(c.before);
        test::PressKeys({VK_CONTROL, c.to});
        test::TypeText(c.typed);
        const std::string ours = c.to == VK_HOME ? c.typed + c.before : c.before + c.typed;
        // All keys must have reached the page before the file changes, or the merge would start
        // from half of the typed text.
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == ours; }));
        Sleep(20);
        test::WriteFileBytes(Path(), c.theirs);
        // File and window must hold the merged text in the same look, since each could match for a
        // moment on its own.
        EXPECT_TRUE(test::WaitUntil([&] { return Main() == c.merged && program.EditText() == c.merged; }))
            << "file: " << Main() << "\nshown: " << program.EditText();
        if (c.told) {
            const std::string warning = faults::WaitForWarning(program.ProcessId());
            EXPECT_NE(std::string::npos, warning.find("\nMain")) << "names the page: " << warning;
            EXPECT_NE(std::string::npos, warning.find("<<<<<<<")) << warning;
            ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
        } else {
            // Waits the full 2.5 seconds in each clean case, so that a box which comes late is
            // caught too.
            EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 2500))
                << "a clean merge tells nothing";
        }
        // Both texts as they stood are among the earlier texts.
        EXPECT_TRUE(InVersions(ours));
        EXPECT_TRUE(InVersions(c.theirs));
        ExpectNothingBeside();
        // The caret stayed after what was typed: typing goes on there.
        test::TypeText("!");
        // Takes the first place where the typed text occurs. For "four" that gives 17 + 4 = 21,
        // the end of the text; for "my " it lies on our marked line, giving "my !one". In a new
        // case the typed text must not occur earlier in merged.
        const size_t at = c.merged.find(c.typed) + strlen(c.typed);
        std::string next = c.merged;
        next.insert(at, "!");
        // Nothing asks for a save here: the program itself has to bring the typed character into
        // the file.
        EXPECT_TRUE(test::WaitUntil([&] { return Main() == next; })) << Main();
    }
}

TEST_F(FollowFileTest, AChangeThatCameWhileADialogWasOpenIsShownOnceItIsClosed)
{
    const std::string before = NumberedLines(6);
    StartWith(before);
    dialogtest::PropertiesDriver properties(program);
    // The dialog has to be open before the file is written, or the page would simply take the new
    // text at once.
    ASSERT_TRUE(properties.Open(VK_RETURN));
    const std::string theirs = NumberedLines(6, 2);
    Sleep(20);
    test::WriteFileBytes(Path(), theirs);
    // The look waits under the dialog: no second box, the page as it was.
    test::Pump(1500);
    // The old text must still be there after the pause, which shows that the change was held back
    // and not just slow to arrive.
    EXPECT_EQ(before, program.EditText());
    EXPECT_TRUE(IsWindow(properties.Dialog()));
    // Cancel closes the dialog without applying anything, so the file's new text is the only
    // change the page has to take.
    ASSERT_TRUE(properties.PressCancel());
    EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == theirs; }, 3000)) << program.EditText();
    EXPECT_EQ(theirs, Main()) << "shown, not written back";
    EXPECT_FALSE(faults::FindWarning(program.ProcessId())) << "nothing to tell";
    ExpectNothingBeside();
}
