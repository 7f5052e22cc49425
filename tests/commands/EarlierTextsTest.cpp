// "Earlier texts..." on the real quirpad.exe: a slip that replaces the whole
// page is saved at once, and the dialog brings the text back.
#include "FindDriver.h"
#include "TestSupport.h"
#include "res/resource.h"
#include "dialogs/EarlierTextsDialog.h"
#include <gtest/gtest.h>

namespace {
class EarlierTextsTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    std::string Main() const { return test::FileText(folder.File("Main.txt")); }

    // The page menu's item, as the system menu sends it; the dialog, with the
    // focus in its list.
    HWND OpenDialog() const
    {
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_PAGE_EARLIER, 0);
        HWND dialog = nullptr;
        test::WaitUntil([&] {
            dialog = test::FindDialog(program.ProcessId(), "Earlier texts");
            return dialog && program.Focus() == GetDlgItem(dialog, IDC_EARLIER_LIST);
        });
        return dialog;
    }
    // The preview of each row, newest first, each row chosen with the keys as
    // the user does (the list's own texts do not cross processes under Wine);
    // the first row is chosen again at the end.
    static std::vector<std::string> Previews(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, IDC_EARLIER_LIST);
        HWND preview = GetDlgItem(dialog, IDC_EARLIER_PREVIEW);
        std::vector<std::string> previews;
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        test::PressKeys({VK_HOME});
        for (LRESULT i = 0; i < count; ++i) {
            if (i > 0)
                test::PressKeys({VK_DOWN});
            test::WaitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == i; }, 1000);
            test::Pump(50);
            previews.push_back(test::WindowText(preview));
        }
        test::PressKeys({VK_HOME});
        return previews;
    }
    static int IndexOf(const std::vector<std::string>& previews, const std::string& text)
    {
        for (size_t i = 0; i < previews.size(); ++i)
            if (previews[i] == text)
                return static_cast<int>(i);
        return -1;
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};
}

TEST_F(EarlierTextsTest, ASlipOverTheWholePageIsUndoneByRestore)
{
    const std::string typed = "One.\n\nTwo, two.\n\nThree, three.";
    const std::string paragraphs = "One.\r\n\r\nTwo, two.\r\n\r\nThree, three.";
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText(typed);
    ASSERT_TRUE(test::WaitUntil([&] { return Main() == paragraphs; })) << Main();

    // Everything selected, one letter, Esc: the page file holds the letter.
    test::PressKeys({VK_CONTROL, 'A'});
    ASSERT_TRUE(test::WaitUntil(
        [&] { return test::SelectionOf(program) == test::Selection{0, DWORD(paragraphs.size())}; }));
    test::TypeText("x");
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    // The hide writes the page once the window is gone.
    ASSERT_TRUE(test::WaitUntil([&] { return Main() == "x"; })) << Main();

    ASSERT_TRUE(program.ShowByHotKey());
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    std::vector<std::string> previews = Previews(dialog);
    int row = IndexOf(previews, paragraphs);
    ASSERT_GE(row, 0) << "a version holds the paragraphs: " << testing::PrintToString(previews);
    for (int i = 0; i < row; ++i)
        test::PressKeys({VK_DOWN});
    ASSERT_EQ(row, SendMessageA(GetDlgItem(dialog, IDC_EARLIER_LIST), LB_GETCURSEL, 0, 0));
    EXPECT_TRUE(test::WaitUntil([&] { return test::WindowText(GetDlgItem(dialog, IDC_EARLIER_PREVIEW)) == paragraphs; }));
    // Enter is Restore.
    test::PressKeys({VK_RETURN});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(paragraphs, program.EditText());
    EXPECT_TRUE(test::WaitUntil([&] { return Main() == paragraphs; })) << "saved as any edit is: " << Main();

    // After a switch and a restart the paragraphs are there.
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
    test::PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 0; }));
    EXPECT_EQ(paragraphs, program.EditText());
    ASSERT_TRUE(program.Close());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ(paragraphs, program.EditText());

    // The version kept before the restore holds the letter; Esc closes.
    dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    previews = Previews(dialog);
    EXPECT_GE(IndexOf(previews, "x"), 0) << testing::PrintToString(previews);
    EXPECT_LT(IndexOf(previews, "x"), IndexOf(previews, paragraphs)) << "newest first";
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(program.IsShown()) << "Esc closed the dialog only";
}

TEST_F(EarlierTextsTest, AnEmptyListSaysWhenVersionsAreKept)
{
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(0, SendMessageA(GetDlgItem(dialog, IDC_EARLIER_LIST), LB_GETCOUNT, 0, 0));
    EXPECT_EQ("No earlier texts of this bookmark yet. One is kept before a save that leaves less than half of the text, "
              "after ten minutes of editing, and before a restore.",
              test::WindowText(GetDlgItem(dialog, IDC_EARLIER_STATUS)));
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
}

// A row's size as the system writes sizes for the user, with its unit.
TEST(EarlierTextsRow, SizesHaveTheirUnitsAsTheSystemWritesThem)
{
    using FormatProc = PWSTR(WINAPI*)(LONGLONG, PWSTR, UINT);
    auto format = reinterpret_cast<FormatProc>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("shlwapi.dll"), "StrFormatByteSizeW")));
    ASSERT_TRUE(format);
    const ULONGLONG sizes[] = {0, 45, 2048, 3 * 1024 * 1024 + 512 * 1024};
    for (ULONGLONG size : sizes) {
        SCOPED_TRACE(size);
        HistoryEntry entry;
        entry.path = "c:\\pages\\history\\Main\\2026-05-01 09-30-00.txt";
        entry.size = size;
        wchar_t system[64] = L"";
        format(static_cast<LONGLONG>(size), system, ARRAYSIZE(system));
        std::wstring row = DescribeEarlierText(entry, "first line\r\nsecond", L"beside");
        EXPECT_NE(std::wstring::npos, row.find(L"\t" + std::wstring(system) + L"\tfirst line")) << std::string(row.begin(), row.end());
    }
    HistoryEntry entry;
    entry.size = 45;
    EXPECT_NE(std::wstring::npos, DescribeEarlierText(entry, "", L"beside").find(L"\t45 bytes\t"))
        << "the unit is written out";
}

TEST_F(EarlierTextsTest, ARestoreOfAFileThePageCannotHoldIsRefusedAndSaysWhy)
{
    // A UTF-16 copy kept beside the page: its zeros would end the text after
    // three bytes.
    test::WriteFileBytes(folder.File("Main.txt"), "the page as it is");
    const std::string utf16("\xFF\xFEt\0e\0x\0t\0", 10);
    const std::string beside = folder.File("Main (earlier file 2026-01-02 03-04).txt");
    test::WriteFileBytes(beside, utf16);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(1, SendMessageA(GetDlgItem(dialog, IDC_EARLIER_LIST), LB_GETCOUNT, 0, 0));
    test::PressKeys({VK_RETURN});
    HWND box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] {
        box = test::FindDialog(program.ProcessId());
        return box && box != dialog;
    }));
    const std::string text = test::DialogText(box);
    EXPECT_NE(std::string::npos, text.find("is not restored")) << text;
    EXPECT_NE(std::string::npos, text.find(beside)) << "names the file: " << text;
    EXPECT_NE(std::string::npos, text.find("zero byte")) << "says why: " << text;
    test::PressKeys({VK_RETURN});
    ASSERT_TRUE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) == dialog; }));
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ("the page as it is", program.EditText()) << "nothing in the page changed";
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("the page as it is", Main());
    EXPECT_EQ(utf16, test::FileText(beside));
}
