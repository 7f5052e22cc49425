// Interface languages in-process: the language menu, the menu texts and the module held.
#include "InProcessApp.h"
#include "LanguageTexts.h"
#include "TestSupport.h"
#include "app/Messages.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <tuple>

namespace {
// RowStates masks a row down to its check and gray bits, so a row that is neither comes out as
// exactly zero and whole vectors of rows can be compared at once.
constexpr UINT Enabled = 0;
constexpr UINT Checked = MF_CHECKED;
// A grayed item carries both bits in its state, so the expected value needs both; with MF_GRAYED
// alone the comparison with RowStates would fail.
constexpr UINT Grayed = MF_GRAYED | MF_DISABLED;
using Rows = std::vector<UINT>;
using Texts = std::vector<std::string>;

// The item's text in the code page, or with wide as UTF-16 holds it (given in UTF-8).
std::string ItemText(HMENU menu, UINT item, UINT flags, bool wide = false)
{
    // The size covers the wide path too: 299 UTF-16 units take at most three UTF-8 bytes each,
    // which makes 897 and a terminator. Starting empty, the buffer makes an item that cannot be
    // read show up as a mismatch.
    char text[1200] = "";
    if (!wide) {
        GetMenuStringA(menu, item, text, ARRAYSIZE(text), flags);
        return text;
    }
    wchar_t units[300] = L"";
    GetMenuStringW(menu, item, units, ARRAYSIZE(units), flags);
    // The length of -1 makes the conversion take the terminator along, so the result ends by
    // itself.
    WideCharToMultiByte(CP_UTF8, 0, units, -1, text, ARRAYSIZE(text), nullptr, nullptr);
    return text;
}

// A submenu's item is looked up by its popup handle, so the tests do not depend on where it stands
// in the system menu. The value for a popup that is not there names no position, and ItemText then
// has no text to give.
UINT PositionOf(HMENU menu, HMENU popup)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (GetSubMenu(menu, position) == popup)
            return position;
    }
    return ~0u;
}

// The order is a contract: the expected lists for each language, and menuIds in the bad-module
// test, name the same thirteen items in the same order. An item added here has to be added there
// at the same place.
Texts MenuTexts(const AppState& app, bool wide = false)
{
    return {ItemText(app.bookmarksMenu, CMD_PAGE_NEW, MF_BYCOMMAND, wide),
            ItemText(app.bookmarksMenu, CMD_PAGE_EDIT, MF_BYCOMMAND, wide),
            ItemText(app.bookmarksMenu, CMD_PAGE_DELETE, MF_BYCOMMAND, wide),
            ItemText(app.bookmarksMenu, CMD_PAGE_EXPORT, MF_BYCOMMAND, wide),
            ItemText(app.systemMenu, PositionOf(app.systemMenu, app.bookmarksMenu), MF_BYPOSITION, wide),
            ItemText(app.systemMenu, PositionOf(app.systemMenu, app.languageMenu), MF_BYPOSITION, wide),
            ItemText(app.systemMenu, CMD_HOTKEY, MF_BYCOMMAND, wide),
            ItemText(app.systemMenu, CMD_AUTOSTART, MF_BYCOMMAND, wide),
            ItemText(app.systemMenu, CMD_ABOUT, MF_BYCOMMAND, wide),
            ItemText(app.systemMenu, PositionOf(app.systemMenu, app.theme.menu), MF_BYPOSITION, wide),
            ItemText(app.theme.menu, CMD_THEME_FOLLOW, MF_BYCOMMAND, wide),
            ItemText(app.theme.menu, CMD_THEME_LIGHT, MF_BYCOMMAND, wide),
            ItemText(app.theme.menu, CMD_THEME_DARK, MF_BYCOMMAND, wide)};
}

// The mask drops every other bit GetMenuState may report, so only the check and the graying decide
// whether two rows are equal.
Rows RowStates(const AppState& app)
{
    Rows states;
    for (int row = 0; row < GetMenuItemCount(app.languageMenu); ++row)
        states.push_back(GetMenuState(app.languageMenu, row, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED));
    return states;
}

// With wide the names come back as UTF-8 whatever the code page; without it they are in the ANSI
// code page, where letters it lacks are lost.
Texts RowNames(const AppState& app, bool wide = false)
{
    Texts names;
    for (int row = 0; row < GetMenuItemCount(app.languageMenu); ++row)
        names.push_back(ItemText(app.languageMenu, row, MF_BYPOSITION, wide));
    return names;
}

// Everything of the labelled items but their texts.
using ItemState = std::tuple<UINT, UINT, HMENU, HBITMAP, HBITMAP, HBITMAP>;
// Taken before and after a language switch, two of these snapshots must be equal. Command numbers,
// submenu handles, bitmaps and check or gray states are in them, so relabelling that rebuilt an
// item or reset its state would be noticed. The theme items are not covered.
std::vector<ItemState> ItemStates(const AppState& app)
{
    struct Item {
        HMENU menu;
        UINT item;
        BOOL byPosition;
    };
    const Item items[] = {
        {app.bookmarksMenu, CMD_PAGE_NEW, FALSE},
        {app.bookmarksMenu, CMD_PAGE_EDIT, FALSE},
        {app.bookmarksMenu, CMD_PAGE_DELETE, FALSE},
        {app.bookmarksMenu, CMD_PAGE_EXPORT, FALSE},
        {app.systemMenu, PositionOf(app.systemMenu, app.bookmarksMenu), TRUE},
        {app.systemMenu, PositionOf(app.systemMenu, app.languageMenu), TRUE},
        {app.systemMenu, CMD_HOTKEY, FALSE},
        {app.systemMenu, CMD_AUTOSTART, FALSE},
        {app.systemMenu, CMD_ABOUT, FALSE},
    };
    std::vector<ItemState> states;
    for (const Item& item : items) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        // MIIM_STRING is left out on purpose of the comparison: the text is what a switch is meant
        // to change.
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_BITMAP;
        GetMenuItemInfoA(item.menu, item.item, item.byPosition, &info);
        states.emplace_back(info.fState, info.wID, info.hSubMenu, info.hbmpChecked, info.hbmpUnchecked,
                            info.hbmpItem);
    }
    return states;
}

// Reads from whichever module the program holds at that moment, so it tells which language later
// dialogs and boxes would use, even when the menus still show another.
std::string LoadText(const AppState& app, UINT id)
{
    char text[300] = "";
    LoadStringA(app.resourceModule, id, text, ARRAYSIZE(text));
    return text;
}

class LanguageMenuTest : public language::InScratchFolder {
protected:
    // The stored row is read when the program object is built, so a test calls this before it
    // creates its InProcessApp.
    void StoreLanguage(DWORD row) const { test::WriteDword(test::MainKey, "language", row); }
    std::string ModulePath(const char* file) const { return folder.File("lang\\") + file; }
    // Null means that the file is not mapped into this process, which is how the tests see that a
    // module was released.
    HMODULE Held(const char* file) const { return language::MappedModule(ModulePath(file)); }
};
}

TEST_F(LanguageMenuTest, WithoutALangFolderOnlyEnglishIsOffered)
{
    ASSERT_EQ(1251u, GetACP()) << "the Cyrillic names and texts need the ANSI code page 1251";
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;

    EXPECT_EQ((Rows{Checked, Grayed, Grayed}), RowStates(app));
    EXPECT_EQ(language::RowNames(), RowNames(app));
    // The rows have consecutive command numbers, and the other tests rely on it: a command less
    // CMD_LANGUAGE_0 is the row, and so the language number.
    for (int row = 0; row < LanguageCount; ++row)
        EXPECT_EQ(static_cast<UINT>(CMD_LANGUAGE_0 + row), GetMenuItemID(app.languageMenu, row));
    EXPECT_EQ(language::EnglishMenus(), MenuTexts(app));
    // The test executable links the program's resources, so its own handle stands for English
    // here, where no language file is involved.
    EXPECT_EQ(GetModuleHandleA(nullptr), app.resourceModule);

    // A grayed row's command can still arrive (an accelerator, a message): it fails quietly.
    EXPECT_FALSE(app.SwitchLanguage(2));
    EXPECT_EQ(0, app.pageList.language);
    EXPECT_EQ((Rows{Checked, Grayed, Grayed}), RowStates(app));
    EXPECT_EQ(language::EnglishMenus(), MenuTexts(app));
}

TEST_F(LanguageMenuTest, StartsInTheStoredLanguageWhenItsModuleLoads)
{
    // Each case names the files present, the row stored and what must come of it. The two cases
    // with one file show that the missing language is grayed while the stored one still starts.
    struct Case {
        std::initializer_list<const char*> modules;
        DWORD stored;
        const char* held;
        Rows rows;
        Texts texts;
    };
    const Case cases[] = {
        {{"by.dll", "ru.dll"}, 2, "ru.dll", {Enabled, Enabled, Checked}, language::RussianMenus()},
        {{"ru.dll"}, 2, "ru.dll", {Enabled, Grayed, Checked}, language::RussianMenus()},
        {{"by.dll"}, 1, "by.dll", {Enabled, Checked, Grayed}, language::BelarusianMenus()},
    };
    for (const Case& start : cases) {
        SCOPED_TRACE(start.held);
        test::ScratchFolder here;
        // The lang folder is looked for under the current directory, so this has to come before
        // the program object is built.
        SetCurrentDirectoryA(here.Path().c_str());
        language::CopyModules(here.Path(), start.modules);
        StoreLanguage(start.stored);
        {
            test::InProcessApp shell(here.Path());
            AppState& app = shell.app;
            EXPECT_EQ(static_cast<LONG>(start.stored), app.pageList.language);
            EXPECT_EQ(start.rows, RowStates(app));
            EXPECT_EQ(start.texts, MenuTexts(app));
            EXPECT_EQ(language::RowNames(), RowNames(app));
            HMODULE held = language::MappedModule(here.File("lang\\") + start.held);
            EXPECT_NE(nullptr, held);
            // A handle of a module loaded as data can carry flag bits beside its address, so the
            // base addresses are compared and not the raw handles.
            EXPECT_EQ(held, language::ModuleBase(app.resourceModule));
        }
        // The program object is gone by now, its scope having ended. The directory is left before
        // the scratch folder is destroyed, because Windows does not remove a directory that is
        // some process's current one.
        SetCurrentDirectoryA(folder.Path().c_str());
    }
}

TEST_F(LanguageMenuTest, SwitchingMovesTheCheckAndRelabelsTheMenusAtOnce)
{
    language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ASSERT_EQ((Rows{Checked, Enabled, Enabled}), RowStates(app));
    // Taken once, before the first switch, and compared after each step, so a change that builds
    // up over several switches is caught as well.
    const std::vector<ItemState> items = ItemStates(app);

    struct Step {
        UINT command;
        const char* held;
        Rows rows;
        Texts texts;
    };
    // The order covers three kinds of switch: from the program's own texts to a module, from one
    // module to another, and from a module back to none.
    const Step steps[] = {
        {CMD_LANGUAGE_2, "ru.dll", {Enabled, Enabled, Checked}, language::RussianMenus()},
        {CMD_LANGUAGE_1, "by.dll", {Enabled, Checked, Enabled}, language::BelarusianMenus()},
        {CMD_LANGUAGE_0, nullptr, {Checked, Enabled, Enabled}, language::EnglishMenus()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        // As a pick from the language menu arrives.
        SendMessageA(app.mainWindow, WM_SYSCOMMAND, step.command, 0);
        EXPECT_EQ(static_cast<LONG>(step.command - CMD_LANGUAGE_0), app.pageList.language);
        EXPECT_EQ(step.rows, RowStates(app));
        EXPECT_EQ(step.texts, MenuTexts(app));
        EXPECT_EQ(language::RowNames(), RowNames(app)) << "the rows are never relabelled";
        EXPECT_EQ(items, ItemStates(app)) << "only the texts change";
        // The module left behind is released; only the current one is held.
        EXPECT_EQ(step.held ? Held(step.held) : GetModuleHandleA(nullptr), language::ModuleBase(app.resourceModule));
        // For English held is null, so the left side is false for both files and neither may be
        // mapped. The null test comes first because strcmp must not get a null pointer.
        for (const char* file : {"by.dll", "ru.dll"})
            EXPECT_EQ(step.held && strcmp(step.held, file) == 0, Held(file) != nullptr) << file;
    }
}

TEST_F(LanguageMenuTest, ChoosingTheCheckedRowAgainChangesNothing)
{
    language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    // Row 0 has no module behind it and row 2 has one, so both ways of holding the current
    // language are tried.
    for (DWORD row : {0u, 2u}) {
        SCOPED_TRACE(row);
        StoreLanguage(row);
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        const Rows rows = RowStates(app);
        const Texts texts = MenuTexts(app);
        ASSERT_EQ(Checked, rows[row]);

        EXPECT_TRUE(app.SwitchLanguage(row));
        EXPECT_EQ(static_cast<LONG>(row), app.pageList.language);
        EXPECT_EQ(rows, RowStates(app));
        EXPECT_EQ(texts, MenuTexts(app));
        EXPECT_EQ(row == 0 ? GetModuleHandleA(nullptr) : Held("ru.dll"), language::ModuleBase(app.resourceModule));
        // Needed beside the comparison above: had the module been released and not loaded again,
        // both sides there could be null and still be equal.
        EXPECT_NE(nullptr, app.resourceModule);
    }
}

TEST_F(LanguageMenuTest, AFailedSwitchKeepsTheMenusButLeavesEnglishBehind)
{
    language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    StoreLanguage(1);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ASSERT_EQ((Rows{Enabled, Checked, Enabled}), RowStates(app));
    ASSERT_EQ(Held("by.dll"), language::ModuleBase(app.resourceModule));
    // Deleted only after the program has made its rows, so the row is still enabled and the switch
    // itself is what fails. With Belarusian current, ru.dll is not mapped, and the file can be
    // deleted.
    ASSERT_TRUE(DeleteFileA(ModulePath("ru.dll").c_str()));

    SendMessageA(app.mainWindow, WM_SYSCOMMAND, CMD_LANGUAGE_2, 0);
    EXPECT_EQ(1, app.pageList.language);
    EXPECT_EQ((Rows{Enabled, Checked, Enabled}), RowStates(app)) << "the row stays enabled";
    EXPECT_EQ(language::BelarusianMenus(), MenuTexts(app));
    EXPECT_EQ(GetModuleHandleA(nullptr), app.resourceModule);
    // This fixes the order inside a switch: the old module is let go before the new one is known
    // to load, which is why a failure ends with the program's own English resources.
    EXPECT_EQ(nullptr, Held("by.dll")) << "the Belarusian module was released all the same";
    EXPECT_EQ("Deleting bookmark", LoadText(app, IDS_DELETE_CAPTION)) << "texts loaded from now on are English";

    // Belarusian is still the current row: choosing it succeeds without loading its module.
    SendMessageA(app.mainWindow, WM_SYSCOMMAND, CMD_LANGUAGE_1, 0);
    EXPECT_EQ(1, app.pageList.language);
    EXPECT_EQ((Rows{Enabled, Checked, Enabled}), RowStates(app));
    // Choosing the current row still relabels the menus from the module held, which is now the
    // program itself. So the texts turn English while the check and the language number stay on
    // Belarusian.
    EXPECT_EQ(language::EnglishMenus(), MenuTexts(app));
    EXPECT_EQ(GetModuleHandleA(nullptr), app.resourceModule);
    EXPECT_EQ(nullptr, Held("by.dll"));
}

namespace {
// A folder whose path has exactly the given length, holding lang\ru.dll. Made
// through the long-path forms, which any length allows.
class FolderOfLength {
public:
    // The parent must be at least two characters shorter than the length asked for, as each added
    // folder needs a backslash and a name.
    FolderOfLength(const std::string& parent, size_t length)
    {
        path = parent;
        while (path.size() < length) {
            // A name takes 100 characters while more than 150 are left, and otherwise all the
            // rest, so the last name is never empty. With a parent of 60 and a length of 247, room
            // is 186 and the path grows to 161; then room is 85 and the path ends at 247.
            size_t room = length - path.size() - 1;   // after the backslash
            path += "\\" + std::string(room > 150 ? 100 : room, 'd');
            // Parents go in before their children, an order the destructor relies on.
            created.push_back(Long(path));
            CreateDirectoryW(created.back().c_str(), nullptr);
        }
        created.push_back(Long(path + "\\lang"));
        CreateDirectoryW(created.back().c_str(), nullptr);
        module = Long(path + "\\lang\\ru.dll");
        CopyFileW(Long(test::ProgramDir() + "\\lang\\ru.dll").c_str(), module.c_str(), FALSE);
    }
    // RemoveDirectoryW takes only empty folders, so the module goes first and then the folders
    // from the innermost out. The test must have released the module and left the directory by
    // then, or parts of the tree stay behind.
    ~FolderOfLength()
    {
        DeleteFileW(module.c_str());
        for (auto folder = created.rbegin(); folder != created.rend(); ++folder)
            RemoveDirectoryW(folder->c_str());
    }
    const std::string& Path() const { return path; }

private:
    // The prefix lifts the MAX_PATH limit but also turns off path normalisation, so the path given
    // must be absolute and written with backslashes.
    static std::wstring Long(const std::string& path)
    {
        wchar_t wide[1024];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, ARRAYSIZE(wide));
        return std::wstring(L"\\\\?\\") + wide;
    }
    std::string path;
    std::vector<std::wstring> created;
    std::wstring module;
};
}

TEST_F(LanguageMenuTest, AModulePathMustFitInMaxPath)
{
    // One program object serves both lengths: the module path is made from the current directory
    // at each call and not kept from the start.
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    // "\lang\ru.dll" is 12 characters: with the terminator, 247 is the longest directory that fits.
    for (size_t length : {247u, 248u}) {
        SCOPED_TRACE(length);
        FolderOfLength here(folder.Path(), length);
        ASSERT_EQ(length, here.Path().size());
        ASSERT_TRUE(SetCurrentDirectoryA(here.Path().c_str()));
        // With 247 the sum is 260, just MAX_PATH, and the module is usable; with 248 it is 261,
        // and both the availability check and the switch must say no.
        bool fits = length + 12 + 1 <= MAX_PATH;
        EXPECT_EQ(fits, app.IsLanguageAvailable(2));
        EXPECT_EQ(fits, app.SwitchLanguage(2));
        EXPECT_EQ(fits ? language::RussianMenus() : language::EnglishMenus(), MenuTexts(app));
        // Back to English, which releases ru.dll so that the folder's destructor can delete it,
        // and which gives the next length the same starting point.
        app.SwitchLanguage(0);
        SetCurrentDirectoryA(folder.Path().c_str());
    }
}

TEST_F(LanguageMenuTest, AStoredModuleFileThatDoesNotLoadIsGrayedAndLeavesEnglish)
{
    // A damaged module is found when the rows are made; a stored language
    // whose module does not load starts in English, and its switch fails quietly.
    language::CopyModules(folder.Path(), {"by.dll"});
    test::WriteFileBytes(ModulePath("ru.dll"), "not a module");
    StoreLanguage(2);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    EXPECT_EQ(0, app.pageList.language) << "the stored language could not be had";
    EXPECT_EQ(GetModuleHandleA(nullptr), app.resourceModule);
    // The row of ru.dll is grayed although the file exists, so a row's state depends on the module
    // opening and not on the file being there.
    EXPECT_EQ((Rows{Checked, Enabled, Grayed}), RowStates(app));

    EXPECT_FALSE(app.SwitchLanguage(2));
    EXPECT_EQ(0, app.pageList.language);
    EXPECT_EQ((Rows{Checked, Enabled, Grayed}), RowStates(app));
    EXPECT_EQ(language::EnglishMenus(), MenuTexts(app));
    EXPECT_EQ(nullptr, Held("by.dll")) << "looking at a module does not keep it";

    EXPECT_TRUE(app.SwitchLanguage(1));
    EXPECT_EQ(language::BelarusianMenus(), MenuTexts(app));
}

namespace {
// What every message box, tool tip and dialog may hold: one byte less than its buffer.
size_t BufferOf(UINT id)
{
    // Lengths are compared in code page bytes, one for each letter in 1251. A page command's text
    // of 39 letters therefore fits its 40 bytes with the terminator, and one of 40 does not.
    switch (id) {
    case IDS_PAGE_NEW: case IDS_PAGE_EDIT: case IDS_PAGE_DELETE: case IDS_PAGE_EXPORT: return 40;
    case IDS_ABOUT_CAPTION: case IDS_DELETE_CAPTION: case IDS_WARNING_CAPTION: return 50;
    default: return 300;
    }
}
}

TEST(LanguageModuleTest, EveryTextIsTranslatedIntoCodePage1251AndFitsItsBuffer)
{
    // The last check in the loop compares LoadStringA, which converts to the system's code page,
    // with a conversion to 1251, so the two must be the same.
    ASSERT_EQ(1251u, GetACP());
    for (const char* file : {"by.dll", "ru.dll"}) {
        HMODULE module = LoadLibraryA((test::ProgramDir() + "\\lang\\" + file).c_str());
        ASSERT_NE(nullptr, module) << file;
        // The usage box comes before any language is chosen: English only.
        for (UINT id = IDS_ABOUT_NOTICE; id <= IDS_AUTOSTART_FAILED; ++id) {
            // Strings that are not expected in the modules are skipped, as the length check below
            // would fail for them.
            if (id == 21 || id == IDS_USAGE)   // 21: a warning of earlier versions, no longer used
                continue;
            SCOPED_TRACE(std::string(file) + " string " + std::to_string(id));
            wchar_t wide[1024] = L"";
            int length = LoadStringW(module, id, wide, ARRAYSIZE(wide));
            ASSERT_GT(length, 0);
            bool cyrillic = false;
            // The range is Unicode's Cyrillic block. One such letter is enough, so a text may also
            // hold Latin names or digits, but one left wholly in English fails.
            for (int i = 0; i < length; ++i)
                cyrillic = cyrillic || (wide[i] >= 0x400 && wide[i] <= 0x4FF);
            EXPECT_TRUE(cyrillic);

            char bytes[1024] = "";
            BOOL lost = FALSE;
            // Without the no-best-fit flag a missing character could be replaced by a similar one,
            // and the loss would go unreported.
            WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide, -1, bytes, ARRAYSIZE(bytes), nullptr, &lost);
            EXPECT_FALSE(lost) << "a character that code page 1251 lacks";
            EXPECT_LT(strlen(bytes), BufferOf(id));

            char ansi[1024] = "";
            LoadStringA(module, id, ansi, ARRAYSIZE(ansi));
            EXPECT_EQ(std::string(bytes), ansi);
        }
        FreeLibrary(module);
    }
}

TEST(LanguageModuleTest, TheProgramCarriesTheEnglishTexts)
{
    const std::pair<UINT, const char*> texts[] = {
        {IDS_ABOUT_CAPTION, "About quirpad"},
        {IDS_NAME_LABEL, "Bookmark"},
        {IDS_SELECT_FONT, "Select Font"},
        {IDS_FONT_GROUP, "Font"},
        {IDS_OK, "Ok"},
        {IDS_CANCEL, "Cancel"},
        {IDS_PROPERTIES_CAPTION, "Settings of bookmark"},
        {IDS_MENU_PAGES, "Bookmarks"},
        {IDS_MENU_ABOUT, "About"},
        {IDS_PAGE_NEW, "Add new bookmark"},
        {IDS_PAGE_EDIT, "Edit active bookmark"},
        {IDS_PAGE_DELETE, "Delete active bookmark"},
        {IDS_DELETE_CAPTION, "Deleting bookmark"},
        {IDS_DELETE_QUESTION, "Do you realy want to delete active bookmark?"},
        {IDS_PAGE_EXPORT, "Save bookmark as a text file"},
        {IDS_MENU_LANGUAGE, "Change language"},
        {IDS_MENU_HOTKEY, "Hot key..."},
        {IDS_MENU_AUTOSTART, "Start with Windows"},
        {IDS_HOTKEY_CAPTION, "Hot key"},
    };
    // The tests link the program's own resources into their module.
    HMODULE own = GetModuleHandleA(nullptr);
    char text[300];
    for (const auto& [id, english] : texts) {
        LoadStringA(own, id, text, ARRAYSIZE(text));
        EXPECT_STREQ(english, text) << "string " << id;
    }
    // The notice is only required to be there; its wording is not fixed by this test.
    EXPECT_GT(LoadStringA(own, IDS_ABOUT_NOTICE, text, ARRAYSIZE(text)), 0);
}

namespace {
const char* const Markers[] = {"planted-entry.ran", "planted-tls.ran"};

// The names come back in the order of Markers, which the comparison with both markers depends on.
std::vector<std::string> MarkersIn(const test::ScratchFolder& folder)
{
    std::vector<std::string> found;
    for (const char* marker : Markers) {
        if (test::FileExists(folder.File(marker)))
            found.push_back(marker);
    }
    return found;
}
}

// This is the control for the next test: finding no markers there proves something only if the
// planted module does leave them when it is loaded as a library.
TEST_F(LanguageMenuTest, APlantedModuleWouldLeaveMarkersWhenRun)
{
    // The fixture itself: loaded as a library, its entry point and its TLS
    // callback run, and each leaves its marker in the current directory.
    test::ScratchFolder armed;
    // The markers land in the current directory, so a folder of their own keeps them apart from
    // the one the program object uses in other tests.
    ASSERT_TRUE(SetCurrentDirectoryA(armed.Path().c_str()));
    std::string copy = armed.File("planted.dll");
    ASSERT_TRUE(CopyFileA(language::TestModule("planted-by.dll").c_str(), copy.c_str(), FALSE));
    HMODULE run = LoadLibraryA(copy.c_str());
    ASSERT_NE(nullptr, run);
    FreeLibrary(run);
    SetCurrentDirectoryA(folder.Path().c_str());
    EXPECT_EQ((std::vector<std::string>{Markers[0], Markers[1]}), MarkersIn(armed));
}

TEST_F(LanguageMenuTest, LanguageModulesAreReadNeverRun)
{
    language::PlantModule(folder.Path(), "planted-by.dll", "by.dll");
    language::PlantModule(folder.Path(), "planted-ru.dll", "ru.dll");
    StoreLanguage(1);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    EXPECT_EQ((Rows{Enabled, Checked, Enabled}), RowStates(app));
    EXPECT_EQ(language::BelarusianMenus(), MenuTexts(app));
    EXPECT_EQ(Held("by.dll"), language::ModuleBase(app.resourceModule));
    // GetModuleHandleA knows only modules loaded as libraries, so it gives null for a file mapped
    // as data even while Held finds it.
    EXPECT_EQ(nullptr, GetModuleHandleA(ModulePath("by.dll").c_str())) << "held as data, not as a library";

    // Russian comes twice, so a module that was released and is loaded again is covered too.
    const std::pair<UINT, Texts> steps[] = {
        {CMD_LANGUAGE_2, language::RussianMenus()},
        {CMD_LANGUAGE_1, language::BelarusianMenus()},
        {CMD_LANGUAGE_0, language::EnglishMenus()},
        {CMD_LANGUAGE_2, language::RussianMenus()},
    };
    for (const auto& [command, texts] : steps) {
        SCOPED_TRACE(command);
        SendMessageA(app.mainWindow, WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(static_cast<LONG>(command - CMD_LANGUAGE_0), app.pageList.language);
        EXPECT_EQ(texts, MenuTexts(app));
        for (const char* file : {"by.dll", "ru.dll"})
            EXPECT_EQ(nullptr, GetModuleHandleA(ModulePath(file).c_str())) << file;
    }
    EXPECT_EQ(std::vector<std::string>(), MarkersIn(folder)) << "no code of a module ran";
}

namespace {
std::string FirstHalfOf(const std::string& file)
{
    std::string bytes;
    test::ReadFileBytes(file, bytes);
    // Cutting by half keeps the start of the file, so it still looks like a module at first but
    // lacks data that its headers describe.
    return bytes.substr(0, bytes.size() / 2);
}

// A few-strings module whose first string claims to run on far past the end
// of its block: LoadStringA would read beyond the module for it and for every
// string after it in that block.
std::string WithOverrunningLength(std::string module)
{
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end: five UTF-16 characters make 10 bytes.
    const std::string first("f\0e\0w\0 \0" "9\0", 10);   // "few 9" in UTF-16
    size_t at = module.find(first);
    // The two bytes before the text are needed for its length, so a match nearer the start is no
    // use. The empty result is caught by the caller's ASSERT_NE.
    if (at == std::string::npos || at < 2)
        return "";
    // In a string table each text follows a 16-bit count of its characters. Here the count of 5
    // becomes 0xFFFF, or 65535 characters, which is 131070 bytes.
    module[at - 2] = '\xFF';
    module[at - 1] = '\xFF';
    return module;
}

// Each string as the program's own module holds it, except those that a few-strings module replaces.
std::string EnglishOr(UINT id, const std::vector<std::pair<UINT, const char*>>& replaced)
{
    // With an empty list each string comes from the program itself, which is what a module without
    // usable texts must lead to.
    for (const auto& [replacedId, text] : replaced) {
        if (replacedId == id)
            return text;
    }
    char text[300] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, ARRAYSIZE(text));
    return text;
}
}

TEST_F(LanguageMenuTest, WhatABadModuleLacksComesInEnglish)
{
    const std::vector<std::pair<UINT, const char*>> few = {
        {IDS_MENU_PAGES, "few 9"}, {IDS_MENU_ABOUT, "few 10"}, {IDS_PAGE_NEW, "few 11"}};
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        std::vector<std::pair<UINT, const char*>> texts;   // the module's own, all others English
    };
    std::string noStrings, fewStrings;
    ASSERT_TRUE(test::ReadFileBytes(language::TestModule("no-strings.dll"), noStrings));
    ASSERT_TRUE(test::ReadFileBytes(language::TestModule("few-strings.dll"), fewStrings));
    // A case with loads set becomes the current language even when it has no usable text, and
    // English fills the gaps. The others fail to load, so the program starts in English with their
    // row grayed.
    const Case cases[] = {
        {"garbage bytes", language::GarbageBytes(8192), false, {}},
        {"an empty file", "", false, {}},
        {"the first half of a module", FirstHalfOf(test::ProgramDir() + "\\lang\\by.dll"), false, {}},
        {"no string table", noStrings, true, {}},
        {"a few strings", fewStrings, true, few},
        {"string lengths that run past their block", WithOverrunningLength(fewStrings), true, {}},
    };
    // Looks at the last case, so the one with overrunning lengths has to stay at the end of the
    // list.
    ASSERT_NE("", cases[std::size(cases) - 1].bytes);
    language::CopyModules(folder.Path(), {"ru.dll"});
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        test::WriteFileBytes(ModulePath("by.dll"), bad.bytes);
        // Stored anew for each case, so that the switches at the end of the case before have no
        // say in how this one starts.
        StoreLanguage(1);
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        EXPECT_EQ(bad.loads ? 1 : 0, app.pageList.language);
        EXPECT_EQ(bad.loads ? (Rows{Enabled, Checked, Enabled}) : (Rows{Checked, Grayed, Enabled}), RowStates(app));
        // In the order of MenuTexts, item by item, since the two lists are compared as wholes.
        const UINT menuIds[] = {IDS_PAGE_NEW, IDS_PAGE_EDIT, IDS_PAGE_DELETE, IDS_PAGE_EXPORT,
                                IDS_MENU_PAGES, IDS_MENU_LANGUAGE, IDS_MENU_HOTKEY, IDS_MENU_AUTOSTART,
                                IDS_MENU_ABOUT, IDS_MENU_THEME, IDS_THEME_FOLLOW, IDS_THEME_LIGHT,
                                IDS_THEME_DARK};
        Texts expected;
        for (UINT id : menuIds)
            expected.push_back(EnglishOr(id, bad.texts));
        EXPECT_EQ(expected, MenuTexts(app));
        // Every string the program has, the highest number last.
        for (UINT id = IDS_ABOUT_NOTICE; id <= IDS_HOTKEY_NOT_ALLOWED; ++id) {
            // InterfaceText gives UTF-16, so the expected text is widened from the code page
            // first. For a number that has no string in the program, both sides must be empty.
            EXPECT_EQ(AnsiToWide(EnglishOr(id, bad.texts).c_str()), InterfaceText(id)) << "string " << id;
        }

        // Away to a good module and back: the bad one is read again, no harm done.
        EXPECT_TRUE(app.SwitchLanguage(2));
        EXPECT_EQ(language::RussianMenus(), MenuTexts(app));
        EXPECT_EQ(bad.loads, app.SwitchLanguage(1));
        // When the bad module does not load, the switch fails and the Russian menus stay as they
        // were, as after any failed switch.
        EXPECT_EQ(bad.loads ? expected : language::RussianMenus(), MenuTexts(app));
    }
}

// Run under code page 1252 and under 1251 (tests/CMakeLists.txt): the menus
// read as UTF-16 hold the modules' letters, і and ў among them, and no "?".
class AnyCodePageMenuTest : public language::InScratchFolder {};

TEST_F(AnyCodePageMenuTest, MenusAndLanguageNamesReadAsTheModulesWriteThem)
{
    ASSERT_TRUE(GetACP() == 1252 || GetACP() == 1251) << GetACP();
    language::CopyModules(folder.Path(), {"by.dll", "ru.dll"});
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    const Texts names = {"English", "Беларуская", "Русский"};
    struct Step {
        int row;
        Texts menus;
    };
    // The English list needs no wide form, because plain ASCII has the same bytes in UTF-8 and in
    // either code page.
    const Step steps[] = {{2, language::RussianMenus(true)}, {1, language::BelarusianMenus(true)},
                          {0, language::EnglishMenus()}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        ASSERT_TRUE(app.SwitchLanguage(step.row));
        EXPECT_EQ(step.menus, MenuTexts(app, true));
        EXPECT_EQ(names, RowNames(app, true)) << "every language under its own name";
    }
}

TEST_F(AnyCodePageMenuTest, ToolTipsAnswerTheWideRequestInTheModulesLettersAndTheAnsiOneInTheCodePage)
{
    language::CopyModules(folder.Path(), {"ru.dll"});
    test::InProcessApp shell(folder.Path());
    ASSERT_TRUE(shell.app.SwitchLanguage(2));
    const std::wstring expected = L"\u0414\u043E\u0431\u0430\u0432\u0438\u0442\u044C \u0437\u0430\u043A\u043B\u0430\u0434\u043A\u0443";
    // Zeroed, so lpszText is null until the window answers, and the check for it below shows that
    // the request was handled.
    NMTTDISPINFOW wide = {};
    wide.hdr.hwndFrom = shell.app.pageToolbar;
    wide.hdr.idFrom = CMD_PAGE_NEW;
    wide.hdr.code = TTN_GETDISPINFOW;
    SendMessageA(shell.Window(), WM_NOTIFY, CMD_PAGE_NEW, reinterpret_cast<LPARAM>(&wide));
    ASSERT_TRUE(wide.lpszText);
    EXPECT_EQ(expected, wide.lpszText) << "\"Add new bookmark\" in Russian";

    NMTTDISPINFOA ansi = {};
    // The same sender and command are asked again, with only the notification code changed, so a
    // difference in the answer can come only from the ANSI form.
    ansi.hdr = wide.hdr;
    ansi.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(shell.Window(), WM_NOTIFY, CMD_PAGE_NEW, reinterpret_cast<LPARAM>(&ansi));
    ASSERT_TRUE(ansi.lpszText);
    char inCodePage[40] = "";
    // The expected text goes through the same code page as the answer, so the test holds under
    // 1252 as well, where the Cyrillic letters cannot be kept.
    WideCharToMultiByte(CP_ACP, 0, expected.c_str(), -1, inCodePage, ARRAYSIZE(inCodePage), nullptr, nullptr);
    EXPECT_EQ(std::string(inCodePage), ansi.lpszText);
    EXPECT_EQ(1, SendMessageA(shell.Window(), WM_NOTIFY, CMD_PAGE_NEW, reinterpret_cast<LPARAM>(&ansi)));
    // A common control sends this query to learn which form of notifications its parent wants. The
    // answer decides whether real tool tip requests arrive in the wide form tried above.
    EXPECT_EQ(NFR_UNICODE, SendMessageA(shell.Window(), WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(shell.app.rebar),
                                        NF_QUERY))
        << "the controls are asked to notify in UTF-16";
}
