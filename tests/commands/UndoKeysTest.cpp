// Undo and redo on the real quirpad.exe with the user's keys and the edit
// control's context menu, across a page switch and a hide.
#include "TestSupport.h"
#include <gtest/gtest.h>

namespace {
class UndoKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        test::WriteDword(test::PageKey("One"), "FirstLine", 0);
        test::WriteDword(test::PageKey("Two"), "FirstLine", 0);
        test::WriteFileBytes(folder.File("One.txt"), "first");
        test::WriteFileBytes(folder.File("Two.txt"), "second");
    }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    bool TextBecomes(const std::string& text) const
    {
        return test::WaitUntil([&] { return program.EditText() == text; }, 3000);
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};
}

TEST_F(UndoKeysTest, CtrlZCtrlYAndCtrlShiftZAcrossASwitchAHideAndTheContextMenu)
{
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" typed");
    ASSERT_TRUE(TextBecomes("first typed"));
    test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(TextBecomes("first")) << program.EditText();
    test::PressKeys({VK_CONTROL, 'Y'});
    EXPECT_TRUE(TextBecomes("first typed")) << program.EditText();
    test::PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(TextBecomes("first"));
    test::PressKeys({VK_CONTROL, VK_SHIFT, 'Z'});
    EXPECT_TRUE(TextBecomes("first typed")) << "Ctrl+Shift+Z redoes";

    // To the other page and back with the keys: the history is still there.
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(TextBecomes("second"));
    test::PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
    ASSERT_TRUE(TextBecomes("first typed"));
    test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(TextBecomes("first")) << "undo after a page switch";

    // Hidden with Escape, which saves, and shown again.
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    EXPECT_EQ("first", test::FileText(folder.File("One.txt")));
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, 'Y'});
    EXPECT_TRUE(TextBecomes("first typed")) << "redo after a hide and show";

    // The context menu's Undo, chosen with its letter.
    RECT client;
    GetClientRect(program.Edit(), &client);
    test::ClickWindow(program.Edit(), {client.right / 2, client.bottom / 2}, true);
    ASSERT_TRUE(test::WaitUntil([&] { return !test::ProcessWindows(program.ProcessId(), "#32768").empty(); }))
        << "the edit control's menu";
    test::PressKeys({'U'});
    EXPECT_TRUE(TextBecomes("first")) << program.EditText();
    // Its Redo, which only the program's own menu has.
    test::ClickWindow(program.Edit(), {client.right / 2, client.bottom / 2}, true);
    ASSERT_TRUE(test::WaitUntil([&] { return !test::ProcessWindows(program.ProcessId(), "#32768").empty(); }));
    test::PressKeys({'R'});
    EXPECT_TRUE(TextBecomes("first typed")) << program.EditText();
    test::PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(TextBecomes("first"));

    ASSERT_TRUE(program.Close());
    EXPECT_EQ("first", test::FileText(folder.File("One.txt"))) << "the text shown at the end is the file's";
}
