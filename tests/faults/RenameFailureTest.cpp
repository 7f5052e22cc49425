// A rename whose text cannot be written to the new name's file, done in the
// real program's dialog: the user is told, and the page keeps its name, its
// tab, its text and its key.
#include "FaultSupport.h"
#include "Fixtures.h"
#include "PropertiesDriver.h"
#include <gtest/gtest.h>

namespace {
class RenameFailureTest : public test::ProgramTest {};
}

TEST_F(RenameFailureTest, TheDialogStaysAndThePageKeepsItsName)
{
    faults::Tally tally("rename whose file cannot be written");
    test::WriteFileBytes(folder.File("Main.txt"), "saved");
    // A folder where the new name's file would go.
    const std::string blocked = folder.File("Work.txt");
    ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" and typed");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "saved and typed"; }));

    dialogtest::PropertiesDriver dialog(program);
    ASSERT_TRUE(dialog.Open(VK_RETURN));
    dialog.ReplaceName("Work");
    ++tally.tried;
    // Tab, Tab to OK, and Space, as PressOk does, but the dialog must stay.
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_SPACE});
    std::string warning = faults::WaitForWarning(program.ProcessId());
    EXPECT_NE(std::string::npos, warning.find("could not be saved")) << warning;
    EXPECT_NE(std::string::npos, warning.find(blocked)) << warning;
    HWND box = faults::FindWarning(program.ProcessId());
    ASSERT_NE(nullptr, box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(IsWindow(dialog.Dialog()));
    ASSERT_TRUE(dialog.PressEsc());

    EXPECT_EQ("Main", program.TabText(0));
    EXPECT_EQ("saved and typed", program.EditText()) << "the text stays in the window";
    EXPECT_EQ("saved", faults::ReadShared(folder.File("Main.txt"))) << "the old file is as it was";
    EXPECT_FALSE(test::KeyExists(test::PageKey("Work")));
    ASSERT_TRUE(program.Close());
    EXPECT_TRUE(test::KeyExists(test::PageKey("Main")));
    EXPECT_FALSE(test::KeyExists(test::PageKey("Work")));
    const std::string held = faults::ReadShared(folder.File("Main.txt"));
    tally.bytesLost = static_cast<long long>(15 - faults::SameBytes("saved and typed", held));
    EXPECT_EQ("saved and typed", held) << "the page's own file gets the text at the close";
    EXPECT_EQ(0, tally.bytesLost);
    RemoveDirectoryA(blocked.c_str());
}
