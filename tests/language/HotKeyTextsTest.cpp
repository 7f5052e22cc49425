// The hot key dialog and the hot key warnings in each interface language, in-process.
#include "InProcessApp.h"
#include "LanguageTexts.h"
#include "app/HotKey.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <string>

namespace {
class HotKeyTextsTest : public language::InScratchFolder {
protected:
    void SetUp() override
    {
        // The base class goes first, because the modules are copied into its folder.
        InScratchFolder::SetUp();
        language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    }
};

struct Language {
    int row;
    std::string caption;
    std::string label;
    std::string menuItem;   // named in the warning, as the menu shows it
    // Begins with a space, so that it can be joined directly to the key's name: "Ctrl+Alt+Q" and "
    // is taken by another program".
    std::string taken;      // the words after the key's name
    std::string capture;    // the capture key's labels, after the show key's
};

// The strings are in code page 1251, as the ANSI calls return them; the warnings test widens them
// before comparing.
std::vector<Language> Languages()
{
    return {
        {0, "Hot key", "Press the keys that show quirpad:", "\"Hot key...\"", " is taken by another program",
         "Press the keys that add the clipboard's text:\nto the bookmark:"},
        {1, language::Cp1251("Гарачая клавіша"), language::Cp1251("Націсніце клавішы, якія паказваюць quirpad:"),
         language::Cp1251("\"Гарачая клавіша...\""), language::Cp1251(" занятая іншай праграмай"),
         language::Cp1251("Націсніце клавішы, якія дадаюць тэкст з буфера абмену:\nу закладку:")},
        {2, language::Cp1251("Горячая клавиша"), language::Cp1251("Нажмите клавиши, которые показывают quirpad:"),
         language::Cp1251("\"Горячая клавиша...\""), language::Cp1251(" занята другой программой"),
         language::Cp1251("Нажмите клавиши, которые добавляют текст из буфера обмена:\nв закладку:")},
    };
}
}

TEST_F(HotKeyTextsTest, TheDialogSpeaksTheInterfaceLanguage)
{
    // Under another code page the Cyrillic captions could not be compared with the 1251 texts
    // above.
    ASSERT_EQ(1251u, GetACP());
    test::InProcessApp shell(folder.Path());
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.row);
        ASSERT_TRUE(shell.app.SwitchLanguage(l.row));
        // Has to exist before the command is sent: SendMessageA does not return until the command
        // is handled, which includes the dialog being shown and answered with IDCANCEL.
        test::DialogAnswer answer(IDCANCEL);
        SendMessageA(shell.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
        ASSERT_TRUE(answer.Seen());
        EXPECT_EQ(l.caption, answer.Caption());
        // One comparison covers both labels and their order, the show key's before the capture
        // key's.
        EXPECT_EQ(l.label + "\n" + l.capture, answer.Text());
    }
}

TEST_F(HotKeyTextsTest, TheWarningsNameTheKeyAndTheMenuItemInEachLanguage)
{
    test::InProcessApp shell(folder.Path());
    // The key is in the low word and the modifiers in the high one: 'Q' is 0x51 and Ctrl with Alt
    // is 3, which gives 0x00030051.
    const DWORD ctrlAltQ = MAKELONG('Q', MOD_CONTROL | MOD_ALT);
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.row);
        ASSERT_TRUE(shell.app.SwitchLanguage(l.row));
        std::wstring start = ComposeKeyText(IDS_HOTKEY_TAKEN, ctrlAltQ);
        // Key name and words are searched as one piece, so the key must stand directly before them
        // and not just somewhere in the warning.
        EXPECT_NE(std::wstring::npos, start.find(AnsiToWide(("Ctrl+Alt+Q" + l.taken).c_str()))) << start;
        EXPECT_NE(std::wstring::npos, start.find(AnsiToWide(l.menuItem.c_str()))) << start;
        std::wstring refused = ComposeKeyText(IDS_HOTKEY_REFUSED, ctrlAltQ);
        EXPECT_NE(std::wstring::npos, refused.find(AnsiToWide(("Ctrl+Alt+Q" + l.taken).c_str()))) << refused;
        // A marker left in the text would mean that a name was not filled in.
        EXPECT_EQ(std::wstring::npos, refused.find(L"%s"));
        // A plain letter has a high word of 0, so the key's name is just "A", without any
        // modifier.
        std::wstring notAllowed = ComposeKeyText(IDS_HOTKEY_NOT_ALLOWED, 'A');
        const std::wstring opening = l.row == 0   ? std::wstring(L"A cannot show quirpad")
                                     : l.row == 1 ? std::wstring(L"Клавіша A не можа паказваць quirpad")
                                                  : std::wstring(L"Клавиша A не может показывать quirpad");
        // Position 0 means that the warning opens with these words; npos or a later place fails.
        EXPECT_EQ(0u, notAllowed.find(opening)) << notAllowed;
        EXPECT_NE(std::wstring::npos, notAllowed.find(AnsiToWide(l.menuItem.c_str()))) << notAllowed;
    }
}
