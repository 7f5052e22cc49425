// Interface languages on the real quirpad.exe: what it shows after a switch, and what it stores.
#include "LanguageTexts.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

namespace {
using namespace language;

// The registry is cleared on both sides of each test, so a language stored by one cannot decide
// how the next one starts. The program runs as a process of its own, so these tests judge it by
// its windows, its files and the stored value.
class LanguageProgramTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    static DWORD StoredLanguage()
    {
        // Starts from a number that no test stores, so that a value that could not be read is not
        // taken for language 0.
        DWORD value = 0xDEADBEEF;
        test::ReadDword(test::MainKey, "language", value);
        return value;
    }

    test::ScratchFolder folder;
};

// Everything a language shows outside the menus, each loaded as it is shown.
Texts Shown(const test::Program& program)
{
    // The order is tool tip, caption of the about box, six texts of the properties dialog, then
    // caption and question of the delete box: ten in all. EnglishShown, RussianShown and WideShown
    // have to keep to it.
    Texts shown = {NewPageTip(program)};
    shown.push_back(BoxTexts(program, CMD_ABOUT, IDOK)[0]);
    for (const std::string& text : PropertiesTexts(program))
        shown.push_back(text);
    // Answered with No, so the bookmark is still there when the texts are collected again.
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
    // Turned into code page 1251 because Shown reads the windows' texts in the ANSI code page,
    // which the calling tests require to be 1251 or depend on as such.
    return language::Cp1251({"Добавить закладку", "О программе quirpad", "Свойства закладки", "Закладка",
                             "Выбрать шрифт", "Шрифт", "ОК", "Отмена", "Удаление закладки",
                             "Вы действительно хотите удалить\nтекущую закладку?"});
}

std::string AboutCaption(const test::Program& program)
{
    return BoxTexts(program, CMD_ABOUT, IDOK)[0];
}

// Returning FALSE ends the enumeration at the first edit field. If there is none, the caller's
// handle is left as it was.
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
    // Stays null when the combo box has no edit field inside it.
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
    // Posted and not sent, so the test goes on at once and can watch the dialog open the folder.
    PostMessageA(save, WM_COMMAND, IDOK, 0);
    // The last part of the path, as the dialog's folder box shows it: for a path ending in \abc
    // this is abc. The path must not end in a backslash, which would leave an empty name.
    std::string opened = folder.substr(folder.rfind('\\') + 1);
    // The file name may be set only after the folder has opened, or it would be taken for the
    // folder shown before.
    if (!test::WaitUntil([&] { return test::WindowText(GetDlgItem(save, cmb2)) == opened; }))
        return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    Answer(program, save, IDOK);
    // A dialog that is still up, such as a question about the file, counts as a failed export.
    return !test::FindDialog(program.ProcessId());
}

// #32768 is the window class that Windows gives to popup menus; hidden windows of that class do
// not count as open.
bool MenuOpen(const test::Program& program)
{
    for (HWND menu : test::ProcessWindows(program.ProcessId(), "#32768")) {
        if (IsWindowVisible(menu))
            return true;
    }
    return false;
}

// Chooses a row of the language menu with the keyboard: Alt+Space opens the
// system menu, End and Up past "Colours", "Pages folder...", "Start with
// Windows", "Hot key..." and "Find..." reach "Change language", Right opens it
// on row 0.
void ChooseLanguage(const test::Program& program, int row)
{
    test::PressKeys({VK_MENU, VK_SPACE});
    ASSERT_TRUE(test::WaitUntil([&] { return MenuOpen(program); })) << "the system menu did not open";
    test::PressKeys({VK_END});
    for (int i = 0; i < 6; ++i)
        test::PressKeys({VK_UP});
    test::PressKeys({VK_RIGHT});
    for (int i = 0; i < row; ++i)
        test::PressKeys({VK_DOWN});
    test::PressKeys({VK_RETURN});
    // The pick is posted before the menu closes, so it comes ahead of any later command.
    ASSERT_TRUE(test::WaitUntil([&] { return !MenuOpen(program); }));
}
}

// Runs the program twice on the same folder and registry: the first run proves that the choice is
// stored, the second that it is read again. The block ends the first process before the second is
// created.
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

// The same rule as in the in-process test, seen from outside: texts loaded after the failure are
// English, yet the language number stays at the last one that succeeded.
TEST_F(LanguageProgramTest, AfterAFailedSwitchTextsAreEnglishAndTheLastLanguageIsStored)
{
    test::WriteDword(test::MainKey, "language", 1);
    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    // Makes sure the program really began in Belarusian, so that the English texts below come from
    // the failed switch.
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

    // Saving through the dialog moves the program's current directory to the chosen folder, and
    // the module paths are resolved against that directory.
    ASSERT_TRUE(ExportInto(program, elsewhere.Path(), "copy"));
    ASSERT_TRUE(test::WaitUntil([&] { return test::FileExists(elsewhere.File("copy.txt")); }));

    ChooseLanguage(program, 2);
    EXPECT_EQ("About quirpad", AboutCaption(program)) << "no lang folder under the new current directory";

    // The second attempt differs only in the file now being there: the failed one left row 2
    // enabled and not current, so the same choice leads to a new load.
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
    // The rows are 0 to 2, so 5, 7 and -1 name no language at all, while 2 is a real one whose
    // file is taken away.
    const Case cases[] = {{5, nullptr}, {7, nullptr}, {static_cast<DWORD>(-1), nullptr}, {2, "ru.dll"}};
    for (const Case& start : cases) {
        SCOPED_TRACE(static_cast<LONG>(start.stored));
        test::WriteDword(test::MainKey, "language", start.stored);
        test::Program program(folder.Path(), true);
        // Has to fall between the two steps: the program's folder has been filled by now, and
        // Start has not yet looked for the module.
        if (start.missing)
            DeleteFileA(folder.File(std::string("lang\\") + start.missing).c_str());
        ASSERT_TRUE(program.Start());
        EXPECT_EQ("About quirpad", AboutCaption(program));
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(0u, StoredLanguage());
    }
}

TEST_F(LanguageProgramTest, PlantedModulesAreReadForTheirTextsAndNeverRun)
{
    // Made without the second argument, so the planted files are the modules it finds; they are
    // put in place before Start.
    test::Program program(folder.Path());
    language::PlantModule(folder.Path(), "planted-by.dll", "by.dll");
    language::PlantModule(folder.Path(), "planted-ru.dll", "ru.dll");
    test::WriteDword(test::MainKey, "language", 1);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ(language::Cp1251("Пра праграму quirpad"), AboutCaption(program));

    ChooseLanguage(program, 2);
    EXPECT_EQ(RussianShown(), Shown(program));
    ChooseLanguage(program, 1);
    EXPECT_EQ(language::Cp1251("Пра праграму quirpad"), AboutCaption(program));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ(1u, StoredLanguage());
    // The modules write their markers to the current directory, which is this folder as long as
    // nothing has been exported elsewhere.
    for (const char* marker : {"planted-entry.ran", "planted-tls.ran"})
        EXPECT_FALSE(test::FileExists(folder.File(marker))) << marker << ": code of a language module ran";
}

TEST_F(LanguageProgramTest, AModuleWithoutTextsShowsEnglishAndNeverCrashes)
{
    struct Case {
        const char* what;
        std::string bytes;
        DWORD stored;   // at exit: a module that cannot be loaded is not kept as the language
    };
    std::string noStrings;
    ASSERT_TRUE(test::ReadFileBytes(language::TestModule("no-strings.dll"), noStrings));
    // Both cases show English for different reasons. The module without strings loads, so language
    // 1 is kept and each text falls back; the garbage does not load, so the program is in language
    // 0.
    const Case cases[] = {{"no string table", noStrings, 1}, {"garbage bytes", language::GarbageBytes(8192), 0}};
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        test::ScratchFolder here;
        test::Program program(here.Path());
        CreateDirectoryA(here.File("lang").c_str(), nullptr);
        test::WriteFileBytes(here.File("lang\\by.dll"), bad.bytes);
        test::WriteDword(test::MainKey, "language", 1);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        EXPECT_EQ(EnglishShown(), Shown(program));
        EXPECT_TRUE(program.Running());
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(0u, program.ExitCode());
        EXPECT_EQ(bad.stored, StoredLanguage());
        // SetUp runs once per test and not once per case, so the stored language is cleared here,
        // after the program has closed.
        test::ResetRegistry();
    }
}

namespace {
// Everything a language shows outside the menus, read as UTF-16 holds it.
Texts WideShown(const test::Program& program)
{
    // Follows the order of Shown but reads each window as UTF-16. An ANSI read under 1252 would
    // itself turn the Cyrillic letters into "?" and hide what the window holds.
    Texts shown = {NewPageTip(program, test::WideWindowText)};
    shown.push_back(BoxTexts(program, CMD_ABOUT, IDOK, test::WideWindowText)[0]);
    for (const std::string& text : PropertiesTexts(program, test::WideWindowText))
        shown.push_back(text);
    for (const std::string& text : BoxTexts(program, CMD_PAGE_DELETE, IDNO, test::WideWindowText))
        shown.push_back(text);
    return shown;
}
}

// Run under code page 1252 and under 1251 (tests/CMakeLists.txt): the tool
// tip, the boxes and the dialog show the modules' letters, і and ў among
// them, and no "?" that the module does not have.
class AnyCodePageProgramTest : public LanguageProgramTest {};

TEST_F(AnyCodePageProgramTest, TheProgramShowsTheModulesLettersAndEnglishAgain)
{
    ASSERT_TRUE(GetACP() == 1252 || GetACP() == 1251) << GetACP();
    struct Step {
        int row;
        Texts shown;
    };
    const Step steps[] = {
        {2, language::Utf8({"Добавить закладку", "О программе quirpad", "Свойства закладки", "Закладка",
                            "Выбрать шрифт", "Шрифт", "ОК", "Отмена", "Удаление закладки",
                            "Вы действительно хотите удалить\nтекущую закладку?"})},
        {1, language::Utf8({"Дадаць закладку", "Пра праграму quirpad", "Уласцівасці закладкі", "Закладка",
                            "Выбраць шрыфт", "Шрыфт", "ОК", "Скасаваць", "Выдаленне закладкі",
                            "Вы сапраўды хочаце выдаліць\nбягучую закладку?"})},
        {0, EnglishShown()},
    };
    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        // Sends the command directly instead of going through the menu with keys, since what is
        // checked here is the texts.
        Pick(program, CMD_LANGUAGE_0 + step.row);
        // The stored value changes once the program has handled the pick, so waiting for it keeps
        // the next line from reading texts of the language before.
        ASSERT_TRUE(test::WaitUntil([&] { return StoredLanguage() == static_cast<DWORD>(step.row); }));
        EXPECT_EQ(step.shown, WideShown(program));
    }
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}
