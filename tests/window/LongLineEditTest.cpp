// An edit that makes a line too long to wrap, in the real quirpad.exe: a
// paste of a 128 KB line, typing past the limit and a restore of a long-line
// version. The window answers within a second throughout (a watcher sends it
// a message every 20 ms and times each answer), the page moves to the control
// that does not wrap, and the text is right after a switch and a restart.
#include "TestSupport.h"
#include "app/LongLineView.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

namespace {
// The longest time the window took to answer while the watcher ran.
class AnswerWatch {
public:
    // The thread starts here and uses the other members at once, so thread must remain the last
    // one declared: members are initialised in that order.
    explicit AnswerWatch(HWND window) : window(window), thread([this] { Run(); }) {}
    ~AnswerWatch() { Stop(); }
    // Can be called twice: the destructor calls it again after a test has, and joinable() then
    // skips the join. It waits for a message still under way, so the longest answer is complete
    // when it returns.
    DWORD Stop()
    {
        done = true;
        if (thread.joinable())
            thread.join();
        return longest;
    }

private:
    void Run()
    {
        while (!done) {
            const DWORD start = GetTickCount();
            DWORD_PTR result = 0;
            // WM_NULL does nothing, so the time it takes is the time the window's thread was too
            // busy to fetch it. A window that hangs ends the wait after 60 seconds and is recorded
            // with that time.
            SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
            // The unsigned difference stays right when the tick count wraps round to 0.
            longest = std::max<DWORD>(longest, GetTickCount() - start);
            Sleep(20);
        }
    }
    HWND window;
    std::atomic<bool> done{false};
    std::atomic<DWORD> longest{0};
    std::thread thread;
};

bool Wraps(HWND edit)
{
    // A multi-line edit control wraps its lines unless it has this style, so the style tells the
    // two controls apart.
    return !(GetWindowLongA(edit, GWL_STYLE) & ES_AUTOHSCROLL);
}

class LongLineEditTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    bool Start() { return program.Start() && program.ShowByHotKey(); }
    std::string Main() const { return test::FileText(folder.File("Main.txt")); }
    // After a switch away and back, and after a restart, the page shows text.
    void ExpectKept(const std::string& text)
    {
        test::PressKeys({VK_CONTROL, VK_TAB});
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }, 20000));
        test::PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 0; }, 20000));
        // Compared inside EXPECT_TRUE so that a failure prints the size and not a text of over 100
        // KB.
        EXPECT_TRUE(program.EditText() == text) << program.EditText().size() << " bytes shown";
        // The program has to be closed before the file is read and before Start() runs it again on
        // the same folder.
        ASSERT_TRUE(program.Close());
        EXPECT_TRUE(Main() == text) << Main().size() << " bytes in the file";
        ASSERT_TRUE(Start());
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == text; }, 20000));
        EXPECT_FALSE(Wraps(program.Edit())) << "a page with such a line loads unwrapped";
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};
}

TEST_F(LongLineEditTest, APasteOfA128KBLineAnswersWithinASecond)
{
    const std::string before = "an ordinary page\r\nof short lines\r\n";
    test::WriteFileBytes(folder.File("Main.txt"), before);
    const std::string line(128 * 1024, 'p');
    ASSERT_TRUE(test::CopyToClipboard(line));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Wraps(program.Edit()));
    // The text ends with a line break, so the paste at its end forms a line of its own of exactly
    // 131072 characters.
    test::PressKeys({VK_CONTROL, VK_END});
    // Watches from before the paste, so that the first slow answer is measured too.
    AnswerWatch watch(program.Window());
    test::PressKeys({VK_CONTROL, 'V'});
    // 34 bytes before and 131072 pasted make 131106. The size alone is polled; ExpectKept compares
    // the contents.
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText().size() == before.size() + line.size(); }, 60000));
    // Stopped before ExpectKept, which closes this window and starts the program anew.
    const DWORD longest = watch.Stop();
    std::cout << "longest answer during the paste: " << longest << " ms" << std::endl;
    EXPECT_LT(longest, 1000u);
    EXPECT_FALSE(Wraps(program.Edit())) << "moved to the control that does not wrap";
    EXPECT_EQ(program.Edit(), program.Focus()) << "with the focus";
    ExpectKept(before + line);
}

TEST_F(LongLineEditTest, TypingPastTheLimitMovesThePageAndKeepsTheCaret)
{
    // Four characters short of the limit: the page still loads wrapped, and the eight typed below
    // take the line to four past it.
    const std::string start = std::string(WrapLineLimit - 4, 't');
    test::WriteFileBytes(folder.File("Main.txt"), "first line\r\n" + start);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Wraps(program.Edit()));
    test::PressKeys({VK_CONTROL, VK_END});
    AnswerWatch watch(program.Window());
    test::TypeText("abcdefgh");
    const std::string expected = "first line\r\n" + start + "abcdefgh";
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == expected; }, 30000));
    // Waited for separately, as the text can be complete before the page has moved.
    ASSERT_TRUE(test::WaitUntil([&] { return !Wraps(program.Edit()); }));
    // Typing goes on where it was, in the new control.
    test::TypeText("ij");
    const std::string more = "first line\r\n" + start + "abcdefghij";
    // Had the caret moved to another place with the change of control, "ij" would stand elsewhere
    // and this text would not come.
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == more; }, 30000));
    const DWORD longest = watch.Stop();
    std::cout << "longest answer while typing: " << longest << " ms" << std::endl;
    EXPECT_LT(longest, 1000u);
    ExpectKept(more);
}

TEST_F(LongLineEditTest, ARestoreOfALongLineVersionAnswersWithinASecond)
{
    // The first line has 61440 characters; the short second one shows that the text after the long
    // line is restored too.
    const std::string version = std::string(60 * 1024, 'v') + "\r\nthe end";
    test::WriteFileBytes(folder.File("Main.txt"), "short now");
    // CreateDirectoryA makes only the last folder of a path, so the outer one has to come first.
    CreateDirectoryA(folder.File("history").c_str(), nullptr);
    CreateDirectoryA(folder.File("history\\Main").c_str(), nullptr);
    test::WriteFileBytes(folder.File("history\\Main\\2026-01-02 03-04-05.txt"), version);
    ASSERT_TRUE(Start());
    AnswerWatch watch(program.Window());
    // Posted, so the test goes on at once and can look for the dialog; a sent message would hold
    // it until the program had handled the command.
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_PAGE_EARLIER, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] {
        dialog = test::FindDialog(program.ProcessId(), "Earlier texts");
        // The Return pressed further down goes to the control with the focus, so finding the
        // dialog alone is not enough.
        return dialog && program.Focus() == GetDlgItem(dialog, IDC_EARLIER_LIST);
    }, 30000));
    // The preview shows the start of the line, unwrapped, and says so.
    HWND preview = nullptr;
    EXPECT_TRUE(test::WaitUntil([&] {
        preview = GetDlgItem(dialog, IDC_EARLIER_PREVIEW);
        return SendMessageA(preview, WM_GETTEXTLENGTH, 0, 0) > 8 * 1024;
    }));
    const LRESULT previewLength = SendMessageA(preview, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_LT(previewLength, static_cast<LRESULT>(version.size())) << "only the start";
    // WM_GETTEXT counts the closing null in the size it is given but not in the number it returns:
    // hence one byte more here and the cut to the returned length after it.
    std::string shown(previewLength + 1, '\0');
    shown.resize(SendMessageA(preview, WM_GETTEXT, shown.size(), reinterpret_cast<LPARAM>(&shown[0])));
    // The preview has 8192 of the 61440 characters and then a line break, 8194 in all; the note
    // looked for next is part of the same text.
    EXPECT_EQ(std::string(8 * 1024, 'v') + "\r\n", shown.substr(0, 8 * 1024 + 2));
    EXPECT_NE(std::string::npos, shown.find("Only the start")) << "and says so";
    EXPECT_FALSE(Wraps(preview)) << "the preview does not wrap the long line";
    test::PressKeys({VK_RETURN});
    // The dialog must be gone before the page is read, and the page may take the restored text a
    // little later, so each has a wait of its own.
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }, 30000));
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == version; }, 30000));
    const DWORD longest = watch.Stop();
    std::cout << "longest answer during the restore: " << longest << " ms" << std::endl;
    EXPECT_LT(longest, 1000u);
    EXPECT_FALSE(Wraps(program.Edit()));
    ExpectKept(version);
}
