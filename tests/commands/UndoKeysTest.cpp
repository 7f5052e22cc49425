// Undo and redo on the real quirpad.exe with the user's keys and the edit
// control's context menu, across a page switch and a hide.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>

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

// Each edit the control makes with the user's keys and its menu is one step:
// undone and redone to the exact text, whatever range the control touched,
// and the steps before it stay, so undoing all of them gives the file's text.
TEST_F(UndoKeysTest, EveryEditIsOneStepUndoneAndRedoneExactly)
{
    const std::string original = "alpha beta gamma delta\r\nsecond line here\r\nthird";
    test::WriteFileBytes(folder.File("One.txt"), original);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND edit = program.Edit();
    RECT client;
    GetClientRect(edit, &client);
    auto select = [edit](DWORD begin, DWORD end) { SendMessageA(edit, EM_SETSEL, begin, end); };
    auto menu = [&](WORD letter) {
        test::ClickWindow(edit, {client.right / 2, client.bottom / 2}, true);
        ASSERT_TRUE(test::WaitUntil([&] { return !test::ProcessWindows(program.ProcessId(), "#32768").empty(); }));
        test::PressKeys({letter});
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool mayDoNothing = false;   // Wine's control takes no word with Ctrl+Backspace
    };
    const Case cases[] = {
        {"Ctrl+Delete", [&] { select(6, 6); test::PressKeys({VK_CONTROL, VK_DELETE}); }},
        {"Ctrl+Backspace", [&] { select(13, 13); test::PressKeys({VK_CONTROL, VK_BACK}); }, true},
        {"typing over a selection", [&] { select(0, 5); test::TypeText("omega"); }},
        {"Ctrl+V over a selection",
         [&] {
             test::CopyToClipboard("PASTED");
             select(2, 4);
             test::PressKeys({VK_CONTROL, 'V'});
         }},
        {"Shift+Insert", [&] { select(1, 1); test::PressKeys({VK_SHIFT, VK_INSERT}); }},
        {"Ctrl+X", [&] { select(3, 9); test::PressKeys({VK_CONTROL, 'X'}); }},
        {"Shift+Delete", [&] { select(0, 2); test::PressKeys({VK_SHIFT, VK_DELETE}); }},
        {"the menu's Delete", [&] { select(4, 8); menu('D'); }},
        {"the menu's Paste", [&] { test::CopyToClipboard("menu paste"); select(5, 5); menu('P'); }},
        {"the menu's Cut", [&] { select(0, 3); menu('T'); }},
    };
    int steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = program.EditText();
        c.edit();
        const bool changed = test::WaitUntil([&] { return program.EditText() != before; }, c.mayDoNothing ? 500 : 5000);
        ASSERT_TRUE(changed || c.mayDoNothing) << "the edit changed nothing";
        // A key that changed nothing is no step: the undo of all below shows it.
        if (!changed)
            continue;
        const std::string after = program.EditText();
        ++steps;
        test::PressKeys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(TextBecomes(before)) << program.EditText();
        test::PressKeys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(TextBecomes(after)) << program.EditText();
    }
    for (int i = 0; i < steps; ++i)
        test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(TextBecomes(original)) << "every step is there: " << program.EditText();
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(original, test::FileText(folder.File("One.txt")));
}
