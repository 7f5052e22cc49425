// The program's dialogs answer WM_GETTEXT as their frames paint it, in each
// language and under code pages 1252 and 1251 (tests/CMakeLists.txt).
#include "LanguageTexts.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using test::AnsweredText;

// A string of a module as UTF-16 holds it, in UTF-8.
std::string ModuleText(HMODULE module, UINT id)
{
    // Starts out empty, so an id the module does not have yields an empty string, which the test
    // refuses. The wide call keeps the program's code page out of the expected text.
    wchar_t text[1024] = L"";
    LoadStringW(module, id, text, ARRAYSIZE(text));
    // Large enough for any string read above: 1023 UTF-16 units take at most 3 bytes each in
    // UTF-8.
    char utf8[4096] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, ARRAYSIZE(utf8), nullptr, nullptr);
    return utf8;
}

// A control of a dialog (0: the dialog's caption) and the string it shows.
struct Shown {
    int control;
    UINT string;
};
struct Dialog {
    const char* name;
    UINT command;
    // The button that leaves the dialog without accepting it. Page settings has its own
    // IDC_CANCEL, the other two use the standard IDCANCEL.
    int close;
    std::vector<Shown> texts;
};

std::vector<Dialog> Dialogs()
{
    return {
        {"page settings", CMD_PAGE_NEW, IDC_CANCEL,
         {{0, IDS_PROPERTIES_CAPTION}, {IDC_NAME_LABEL, IDS_NAME_LABEL}, {IDC_SELECT_FONT, IDS_SELECT_FONT},
          {IDC_FONT_GROUP, IDS_FONT_GROUP}, {IDC_OK, IDS_OK}, {IDC_CANCEL, IDS_CANCEL}}},
        {"hot key", CMD_HOTKEY, IDCANCEL,
         {{0, IDS_HOTKEY_CAPTION}, {IDC_HOTKEY_LABEL, IDS_HOTKEY_LABEL}, {IDOK, IDS_OK}, {IDCANCEL, IDS_CANCEL}}},
        {"earlier texts", CMD_PAGE_EARLIER, IDCANCEL,
         {{0, IDS_MENU_EARLIER}, {IDC_EARLIER_RESTORE, IDS_EARLIER_RESTORE}, {IDCANCEL, IDS_EARLIER_CLOSE}}},
    };
}

// The caption of "Earlier texts" is its menu item's text without the "...".
std::string Expected(HMODULE module, const Shown& shown)
{
    std::string text = ModuleText(module, shown.string);
    // If the item had no "...", find would return npos and substr would keep the whole text.
    if (shown.string == IDS_MENU_EARLIER)
        text = text.substr(0, text.find("..."));
    return text;
}

class AnyCodePageDialogTest : public ::testing::Test {
protected:
    // The language picked by a test is stored in the registry, so it is cleared on both sides of
    // each test.
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};
}

TEST_F(AnyCodePageDialogTest, EveryDialogAnswersItsCaptionAndTextsInTheModulesLetters)
{
    ASSERT_TRUE(GetACP() == 1252 || GetACP() == 1251) << GetACP();
    test::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    struct Language {
        int row;
        const char* module;
        const char* sample;   // a word of its caption, so that a "?" can never match
    };
    // Row 0 comes last, so the English texts are checked after a switch back from another module.
    const Language languages[] = {
        {2, "lang\\ru.dll", "Свойства"}, {1, "lang\\by.dll", "Уласцівасці"}, {0, "quirpad.exe", "Settings"}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.module);
        language::Pick(program, CMD_LANGUAGE_0 + language.row);
        // No row has this value, so it cannot pass for a stored language before the first read
        // succeeds.
        DWORD stored = ~0u;
        // The program runs in its own process; the stored value shows that it has carried out the
        // switch before a dialog is opened.
        ASSERT_TRUE(test::WaitUntil([&] {
            return test::ReadDword(test::MainKey, "language", stored) && stored == static_cast<DWORD>(language.row);
        }));
        // Loaded as data, the module gives its strings without running any of its code, which
        // suits the .exe as well as the DLLs.
        HMODULE module = LoadLibraryExA((folder.Path() + "\\" + language.module).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module);
        for (const Dialog& dialog : Dialogs()) {
            SCOPED_TRACE(dialog.name);
            language::Pick(program, dialog.command);
            HWND shown = language::WaitForDialog(program);
            ASSERT_TRUE(shown);
            for (const Shown& text : dialog.texts) {
                HWND window = text.control ? GetDlgItem(shown, text.control) : shown;
                std::string expected = Expected(module, text);
                // A missing string and an unanswered caption would both be empty and compare
                // equal.
                ASSERT_FALSE(expected.empty());
                EXPECT_EQ(expected, AnsweredText(window)) << "control " << text.control;
            }
            // The sample is written out here and not read from the module, so it also catches a
            // loss that spoiled both sides alike.
            if (dialog.command == CMD_PAGE_NEW)
                EXPECT_EQ(0u, AnsweredText(shown).find(language.sample));
            // The dialog has to be gone before the next command is picked.
            language::Answer(program, shown, dialog.close);
        }
        FreeLibrary(module);
    }
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}
