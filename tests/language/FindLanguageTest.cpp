// Find in the interface languages and in code page 1251: the menu item's
// texts, and Cyrillic letters found whatever their case on the real quirpad.exe.
#include "FindDriver.h"
#include "InProcessApp.h"
#include "LanguageTexts.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <dlgs.h>
#include <gtest/gtest.h>

namespace {
class FindLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};

// Uses the ANSI call, so the text arrives in the active code page. That is why the tests demand
// 1251 and compare with Cp1251 texts.
std::string FindItemText(const AppState& app)
{
    char text[300] = "";
    GetMenuStringA(app.systemMenu, CMD_FIND, text, ARRAYSIZE(text), MF_BYCOMMAND);
    return text;
}
}

TEST_F(FindLanguageTest, FindItemFollowsTheInterfaceLanguage)
{
    ASSERT_EQ(1251u, GetACP());
    char previous[MAX_PATH];
    // The directory is put back at the end, after the inner block has destroyed the shell. Windows
    // does not let a folder be removed while it is a process's current directory, which would hold
    // up the scratch folder.
    GetCurrentDirectoryA(ARRAYSIZE(previous), previous);
    language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    SetCurrentDirectoryA(folder.Path().c_str());
    {
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        // Row 0 stands at both ends: the last switch shows that the English text returns after the
        // translated ones.
        struct Case {
            int row;
            std::string text;
        } cases[] = {
            {0, "Find..."},
            {2, language::Cp1251("Найти...")},
            {1, language::Cp1251("Знайсці...")},
            {0, "Find..."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << c.row);
            ASSERT_TRUE(app.SwitchLanguage(c.row));
            EXPECT_EQ(c.text, FindItemText(app));
            // The messages of the search carry the searched text where the marker stands.
            for (UINT id : {IDS_FIND_NOT_FOUND, IDS_FIND_ONLY_SELECTED}) {
                char text[300] = "";
                // A result of 0 means that the module has no such string.
                ASSERT_GT(LoadStringA(app.resourceModule, id, text, ARRAYSIZE(text)), 0) << id;
                EXPECT_NE(std::string::npos, std::string(text).find("%s")) << id;
            }
        }
    }
    SetCurrentDirectoryA(previous);
}

TEST_F(FindLanguageTest, CyrillicLettersMatchInEitherCaseUnlessMatchCaseIsOn)
{
    ASSERT_EQ(1251u, GetACP());
    const std::string seed = language::Cp1251("звонок петрову");
    const std::string other = language::Cp1251("Позвонить ПЕТРОВУ завтра");
    const std::string word = language::Cp1251("петрову");
    struct Page {
        const char* name;
        std::string text;
    } pages[] = {{"A", seed}, {"B", language::Cp1251("ничего")}, {"C", other}};
    // Page texts and registry values are written before the program starts, so that it finds them
    // as if left by an earlier run. A, B and C become tabs 0, 1 and 2.
    for (const Page& page : pages) {
        test::WriteDword(test::PageKey(page.name), "FirstLine", 0);
        test::WriteFileBytes(folder.File(std::string(page.name) + ".txt"), page.text);
    }
    // The word selected on the first page, as the page was left.
    DWORD begin = static_cast<DWORD>(seed.find(word));
    test::WriteDword(test::PageKey("A"), "SelectBegin", begin);
    test::WriteDword(test::PageKey("A"), "SelectEnd", begin + static_cast<DWORD>(word.size()));
    // Row 2 is Russian, the language the message box is checked in at the end.
    test::WriteDword(test::MainKey, "language", 2);

    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());
    EXPECT_EQ(word, find.Text()) << "the selection is the text to find";
    ASSERT_TRUE(find.SetOption(chx2, false));
    find.FindNext();
    // The capital word starts after "Позвонить " at 10, so the expected selection is 10 to 17 on
    // the third tab.
    DWORD upper = static_cast<DWORD>(other.find(language::Cp1251("ПЕТРОВУ")));
    // The search runs in another process, so tab and selection are polled together until both are
    // right.
    EXPECT_TRUE(test::WaitUntil([&] {
        return program.SelectedTab() == 2 &&
               test::SelectionOf(program) == test::Selection{upper, upper + static_cast<DWORD>(word.size())};
    })) << "tab " << program.SelectedTab();

    // With match case only the lower-case word matches: around to the first page.
    ASSERT_TRUE(find.SetOption(chx2, true));
    find.FindNext();
    // The search goes on from the word selected on tab 2, which no longer matches, and wraps to
    // the lower-case word at 7 to 14.
    EXPECT_TRUE(test::WaitUntil([&] {
        return program.SelectedTab() == 0 &&
               test::SelectionOf(program) == test::Selection{begin, begin + static_cast<DWORD>(word.size())};
    })) << "tab " << program.SelectedTab();

    // The box in the interface language, with the text searched.
    find.FindNext();
    // The only match left is the one already selected, so the search ends in a message instead of
    // a new selection.
    HWND box = find.WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(language::Cp1251("«петрову» не найдено ни в одной закладке, кроме выделенного места."),
              test::DialogText(box));
    EXPECT_EQ(language::Cp1251("Поиск"), test::WindowText(box));
    // Posted, not sent, so the test does not wait inside the box's own handling. The program is
    // closed only once the box is gone.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(program.Close());
}
