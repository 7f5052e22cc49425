// The edit control's context menu in each interface language, read as the
// menu holds its texts (UTF-16), so they read the same under any code page.
#include "InProcessApp.h"
#include "LanguageTexts.h"
#include "app/EditMenu.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Reads by position, since separators have no command to look them up by. A separator has no text
// and gives the empty strings seen in the expected lists.
std::vector<std::string> ItemTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t wide[64] = L"";
        GetMenuStringW(menu, i, wide, ARRAYSIZE(wide), MF_BYPOSITION);
        char utf8[256] = "";
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, ARRAYSIZE(utf8), nullptr, nullptr);
        texts.push_back(utf8);
    }
    return texts;
}

class AnyCodePageEditMenu : public language::InScratchFolder {};
}

TEST_F(AnyCodePageEditMenu, ItemsInEachLanguageWithTheirKeysAndTheHistoryKeptThroughTheSwitches)
{
    language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    const int length = GetWindowTextLengthA(app.editControl);
    // Leaves one step in the undo history before any language switch; the last two checks take it
    // back.
    SendMessageA(app.editControl, WM_CHAR, 'x', 1);
    ASSERT_EQ(length + 1, GetWindowTextLengthA(app.editControl));
    // Indexed by language row: 0 English, 1 Belarusian, 2 Russian.
    const std::vector<std::vector<std::string>> expected = {
        {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel", "",
         "Select &All\tCtrl+A"},
        {"&Адмяніць\tCtrl+Z", "&Паўтарыць\tCtrl+Y", "", "Вы&разаць\tCtrl+X", "&Капіяваць\tCtrl+C",
         "&Уставіць\tCtrl+V", "&Выдаліць\tDel", "", "Вылучыць &усё\tCtrl+A"},
        {"&Отменить\tCtrl+Z", "&Повторить\tCtrl+Y", "", "Вы&резать\tCtrl+X", "&Копировать\tCtrl+C",
         "Вст&авить\tCtrl+V", "&Удалить\tDel", "", "Выделить &всё\tCtrl+A"},
    };
    // Starts away from row 0 and ends on it, so the English menu is also built after a switch
    // back.
    for (int row : {1, 2, 0}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(app.SwitchLanguage(row));
        // Built anew after each switch. The menu belongs to no window, so the test destroys it
        // itself.
        HMENU menu = BuildEditMenu(app.editControl);
        EXPECT_EQ(expected[row], ItemTexts(menu));
        DestroyMenu(menu);
    }
    EXPECT_TRUE(app.UndoEdit()) << "the step typed before the language switches";
    // The length alone shows that the typed "x" is gone: it went up by one and must be back at its
    // first value.
    EXPECT_EQ(length, GetWindowTextLengthA(app.editControl));
}
