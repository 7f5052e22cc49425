// Interface languages on the real quirpad.exe: what it shows after a switch, and what it stores.
#include "LanguageTexts.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

namespace {
using Texts = std::vector<std::string>;

class LanguageProgramTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    static DWORD StoredLanguage()
    {
        DWORD value = 0xDEADBEEF;
        test::ReadDword(test::MainKey, "language", value);
        return value;
    }

    test::ScratchFolder folder;
};

HWND WaitForDialog(const test::Program& program)
{
    HWND dialog = nullptr;
    test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId())) != nullptr; });
    return dialog;
}

void Answer(const test::Program& program, HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, button, 0);
    test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); });
}

// Picks a command from the system menu, as the menu delivers it.
void Pick(const test::Program& program, UINT command)
{
    PostMessageA(program.Window(), WM_SYSCOMMAND, command, 0);
}

// Texts of the box or dialog that a command opens; the box is then answered.
Texts BoxTexts(const test::Program& program, UINT command, int answer)
{
    Pick(program, command);
    HWND box = WaitForDialog(program);
    if (!box)
        return {"<no box>"};
    Texts texts = {test::WindowText(box), test::DialogText(box)};
    Answer(program, box, answer);
    return texts;
}

Texts PropertiesTexts(const test::Program& program)
{
    Pick(program, CMD_PAGE_NEW);
    HWND dialog = WaitForDialog(program);
    if (!dialog)
        return {"<no dialog>"};
    Texts texts = {test::WindowText(dialog)};
    for (int control : {IDC_NAME_LABEL, IDC_SELECT_FONT, IDC_FONT_GROUP, IDC_OK, IDC_CANCEL})
        texts.push_back(test::WindowText(GetDlgItem(dialog, control)));
    Answer(program, dialog, IDC_CANCEL);
    return texts;
}

void MoveMouse(POINT to)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(to.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(to.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    test::Pump(30);
}

HWND ShownTip(const test::Program& program)
{
    for (HWND tip : test::ProcessWindows(program.ProcessId(), TOOLTIPS_CLASSA)) {
        if (IsWindowVisible(tip) && !test::WindowText(tip).empty())
            return tip;
    }
    return nullptr;
}

// Rests the mouse on the page tool bar's first button (new page) and reads the tip that appears.
std::string NewPageTip(const test::Program& program)
{
    HWND toolbar = program.PageToolbar();
    RECT button = {};
    program.SendWithBuffer(toolbar, TB_GETITEMRECT, 0, &button, sizeof(button));
    POINT on = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(toolbar, &on);
    RECT edit = {};
    GetWindowRect(program.Edit(), &edit);
    POINT off = {(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2};

    MoveMouse(off);
    // Two steps: the tip starts its delay on a move inside the button.
    MoveMouse({on.x - 2, on.y});
    MoveMouse(on);
    HWND tip = nullptr;
    if (!test::WaitUntil([&] { return (tip = ShownTip(program)) != nullptr; }))
        return "<no tip>";
    std::string text = test::WindowText(tip);
    MoveMouse(off);
    test::WaitUntil([&] { return !IsWindowVisible(tip); });
    return text;
}

// Everything a language shows outside the menus, each loaded as it is shown.
Texts Shown(const test::Program& program)
{
    Texts shown = {NewPageTip(program)};
    shown.push_back(BoxTexts(program, CMD_ABOUT, IDOK)[0]);
    for (const std::string& text : PropertiesTexts(program))
        shown.push_back(text);
    for (const std::string& text : BoxTexts(program, CMD_PAGE_DELETE, IDNO))
        shown.push_back(text);
    return shown;
}

Texts EnglishShown()
{
    return {"Add new bookmark", "About quirpad", "Settings of bookmark", "Bookmark", "Select Font", "Font", "Ok",
            "Cancel", "Deleting bookmark", "Do you realy want to delete active bookmark?"};
}

Texts RussianShown()
{
    return language::Cp1251({"Добавить закладку", "О программе quirpad", "Свойства закладки", "Закладка",
                             "Выбрать шрифт", "Шрифт", "ОК", "Отмена", "Удаление закладки",
                             "Вы действительно хотите удалить текущую закладку?"});
}

std::string AboutCaption(const test::Program& program)
{
    return BoxTexts(program, CMD_ABOUT, IDOK)[0];
}

BOOL CALLBACK FindEdit(HWND child, LPARAM found)
{
    char name[32] = "";
    GetClassNameA(child, name, ARRAYSIZE(name));
    if (lstrcmpiA(name, "Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The edit field of the save dialog's file name box (a combo box, or a plain edit).
HWND FileNameEdit(HWND save)
{
    HWND name = GetDlgItem(save, cmb13);
    if (!name)
        return GetDlgItem(save, edt1);
    HWND edit = nullptr;
    EnumChildWindows(name, FindEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// Exports the current page as a user does: the folder's path first, which
// opens that folder in the save dialog, then the file's name.
bool ExportInto(const test::Program& program, const std::string& folder, const char* name)
{
    Pick(program, CMD_PAGE_EXPORT);
    HWND save = WaitForDialog(program);
    if (!save)
        return false;
    HWND edit = FileNameEdit(save);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    PostMessageA(save, WM_COMMAND, IDOK, 0);
    std::string opened = folder.substr(folder.rfind('\\') + 1);
    if (!test::WaitUntil([&] { return test::WindowText(GetDlgItem(save, cmb2)) == opened; }))
        return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    Answer(program, save, IDOK);
    return !test::FindDialog(program.ProcessId());
}

bool MenuOpen(const test::Program& program)
{
    for (HWND menu : test::ProcessWindows(program.ProcessId(), "#32768")) {
        if (IsWindowVisible(menu))
            return true;
    }
    return false;
}

// Chooses a row of the language menu with the keyboard: Alt+Space opens the
// system menu, End and Up past "Start with Windows" and "Hot key..." reach
// "Change language", Right opens it on row 0.
void ChooseLanguage(const test::Program& program, int row)
{
    test::PressKeys({VK_MENU, VK_SPACE});
    ASSERT_TRUE(test::WaitUntil([&] { return MenuOpen(program); })) << "the system menu did not open";
    test::PressKeys({VK_END});
    for (int i = 0; i < 3; ++i)
        test::PressKeys({VK_UP});
    test::PressKeys({VK_RIGHT});
    for (int i = 0; i < row; ++i)
        test::PressKeys({VK_DOWN});
    test::PressKeys({VK_RETURN});
    // The pick is posted before the menu closes, so it comes ahead of any later command.
    ASSERT_TRUE(test::WaitUntil([&] { return !MenuOpen(program); }));
}
}

TEST_F(LanguageProgramTest, ASwitchChangesWhatIsShownNextAndIsStoredAtExit)
{
    ASSERT_EQ(1251u, GetACP()) << "the program inherits this code page";
    {
        test::Program program(folder.Path(), true);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        EXPECT_EQ(EnglishShown(), Shown(program));
        ChooseLanguage(program, 2);
        EXPECT_EQ(RussianShown(), Shown(program));
        ASSERT_TRUE(program.Close());
    }
    EXPECT_EQ(2u, StoredLanguage());

    // The next start comes up in Russian; back to English, which is stored.
    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ(RussianShown(), Shown(program));
    ChooseLanguage(program, 0);
    EXPECT_EQ(EnglishShown(), Shown(program));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, StoredLanguage());
}

TEST_F(LanguageProgramTest, AfterAFailedSwitchTextsAreEnglishAndTheLastLanguageIsStored)
{
    test::WriteDword(test::MainKey, "language", 1);
    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    ASSERT_EQ(language::Cp1251("Пра праграму quirpad"), AboutCaption(program));

    ASSERT_TRUE(DeleteFileA(folder.File("lang\\ru.dll").c_str()));
    ChooseLanguage(program, 2);
    EXPECT_EQ(EnglishShown(), Shown(program));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(1u, StoredLanguage());
}

TEST_F(LanguageProgramTest, AfterAnExportModulesAreLookedForInTheExportFolder)
{
    test::ScratchFolder elsewhere;   // outlives the program, whose current directory it becomes
    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());

    ASSERT_TRUE(ExportInto(program, elsewhere.Path(), "copy"));
    ASSERT_TRUE(test::WaitUntil([&] { return test::FileExists(elsewhere.File("copy.txt")); }));

    ChooseLanguage(program, 2);
    EXPECT_EQ("About quirpad", AboutCaption(program)) << "no lang folder under the new current directory";

    language::CopyModules(elsewhere.Path(), {"ru.dll"});
    ChooseLanguage(program, 2);
    EXPECT_EQ(language::Cp1251("О программе quirpad"), AboutCaption(program));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(2u, StoredLanguage());
}

TEST_F(LanguageProgramTest, AStoredLanguageThatCannotBeHadStartsInEnglishAndStoresZero)
{
    struct Case {
        DWORD stored;
        const char* missing;
    };
    const Case cases[] = {{5, nullptr}, {7, nullptr}, {static_cast<DWORD>(-1), nullptr}, {2, "ru.dll"}};
    for (const Case& start : cases) {
        SCOPED_TRACE(static_cast<LONG>(start.stored));
        test::WriteDword(test::MainKey, "language", start.stored);
        test::Program program(folder.Path(), true);
        if (start.missing)
            DeleteFileA(folder.File(std::string("lang\\") + start.missing).c_str());
        ASSERT_TRUE(program.Start());
        EXPECT_EQ("About quirpad", AboutCaption(program));
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(0u, StoredLanguage());
    }
}
