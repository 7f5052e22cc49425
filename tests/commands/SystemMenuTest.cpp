// The system menu, the page menu and the command dispatcher, in-process; the
// resources as they stand in the real quirpad.exe.
#include "InProcessApp.h"
#include "TestSupport.h"
#include "app/Commands.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Checks the menus from two sides: the resource tests read quirpad.exe as plain data, and the
// others build the program in this process and look at the menus it made. The registry is cleared
// around each test, so a test first stores its pages or language and only then constructs the
// shell that is to show them. Menu rows are read by position into Item values, and pictures are
// compared by pixels, since a freshly loaded bitmap has another handle. The command tests call the
// dispatcher directly, with an automatic answer set up beforehand for the modal box it opens.
class SystemMenuTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    // Registry pages Page0, Page1, ... in that order.
    static void StorePages(int count)
    {
        // One value under the page's key is enough for the program to count the page. Call this
        // before the shell is built.
        for (int i = 0; i < count; ++i)
            test::WriteDword(test::PageKey("Page" + std::to_string(i)), "FirstLine", 0);
    }

    // A fixture member outlives the shells, which are locals of the test bodies, so the folder is
    // there until the last shell has gone.
    test::ScratchFolder folder;
};

// The defaults are also what a failed read returns. A separator has id 0 and no text as well, so
// only its type tells it from a failure.
struct Item {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU subMenu = nullptr;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
    std::string text;
};

// Looks up by position, because separators have no command of their own to search for. A position
// outside the menu gives an Item with its defaults.
Item ItemAt(HMENU menu, int position)
{
    char text[300] = "";
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    // GetMenuItemInfo fills in only what the mask asks for, so a new field in Item needs its flag
    // here too.
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_STRING;
    info.dwTypeData = text;
    // The size counts the closing null, so a label longer than 299 characters would arrive cut.
    info.cch = ARRAYSIZE(text);
    Item item;
    if (!GetMenuItemInfoA(menu, position, TRUE, &info))
        return item;
    item.type = info.fType;
    item.state = info.fState;
    item.id = info.wID;
    item.subMenu = info.hSubMenu;
    item.checked = info.hbmpChecked;
    item.unchecked = info.hbmpUnchecked;
    item.text = text;
    return item;
}

// The pixels of a bitmap, to tell one picture from another.
std::vector<BYTE> Pixels(HBITMAP bitmap)
{
    BITMAP info = {};
    // A null or invalid handle gives an empty vector. Two empty vectors compare equal, so callers
    // first assert that there is a picture.
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info))
        return {};
    // bmWidthBytes is the length of a row with its padding, not the width in pixels: 12 pixels at
    // 32 bits make 48 bytes, and 12 rows make 576.
    std::vector<BYTE> bits(info.bmWidthBytes * info.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    return bits;
}

// Both bits must be set; one alone does not count. The 0xFFFFFFFF that GetMenuState returns for an
// absent item has both and so reads as grayed.
bool Grayed(UINT state) { return (state & (MF_GRAYED | MF_DISABLED)) == (MF_GRAYED | MF_DISABLED); }

// quirpad.exe loaded as data, for its own resources.
class ProgramResources {
public:
    // As a data file the program is mapped without running any of its code. If loading fails the
    // module is null, and FindResource would then search the running test program instead, so each
    // test asserts Module() before anything else.
    ProgramResources()
        : module(LoadLibraryExA((test::ProgramDir() + "\\quirpad.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~ProgramResources() { if (module) FreeLibrary(module); }
    HMODULE Module() const { return module; }
    // The bytes are copied with their explicit size, so zeros inside them survive and the string
    // does not depend on the module staying loaded. A resource that is not found gives an empty
    // string.
    std::string Raw(UINT id, LPCSTR type) const
    {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
        if (!found)
            return "";
        // LockResource returns a pointer into the mapped module; there is nothing to free, but it
        // is valid only while the module is loaded.
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }
private:
    HMODULE module;
};
}

TEST_F(SystemMenuTest, AcceleratorTableHoldsItsKeysWithTheirFlagBytes)
{
    ProgramResources program;
    ASSERT_TRUE(program.Module());
    // The flags add up from virtual key 1, no-invert 2, Shift 4, Ctrl 8 and Alt 0x10, with 0x80
    // marking the last entry. So 0x0B is Ctrl, 0x0F Ctrl+Shift, 0x1B Ctrl+Alt, and 0x8B is Ctrl on
    // the closing entry. A new last row must take over the 0x80.
    struct Entry {
        WORD flags;
        WORD key;
        WORD command;
    } expected[] = {
        {0x0B, 'S', CMD_PAGE_EXPORT},        {0x13, VK_DELETE, CMD_PAGE_DELETE},
        {0x03, VK_ESCAPE, CMD_HIDE},         {0x13, VK_INSERT, CMD_PAGE_NEW},
        {0x1B, VK_LEFT, CMD_PAGE_PREVIOUS},  {0x13, VK_RETURN, CMD_PAGE_EDIT},
        {0x1B, VK_RIGHT, CMD_PAGE_NEXT},     {0x0B, VK_TAB, CMD_PAGE_NEXT},
        {0x0F, VK_TAB, CMD_PAGE_PREVIOUS},   {0x1B, VK_UP, CMD_PIN},
        {0x0B, 'F', CMD_FIND},               {0x03, VK_F3, CMD_FIND_NEXT},
        {0x07, VK_F3, CMD_FIND_PREVIOUS},    {0x03, VK_F5, CMD_INSERT_TIME_DATE},
        {0x8B, 'A', CMD_SELECT_ALL},
    };
    // Each entry of the resource: flags, key, command and a padding word.
    std::string table = program.Raw(IDA_ACCELERATORS, RT_ACCELERATOR);
    // Fifteen entries of four 2-byte words make 120 bytes. This has to be fatal, because the loop
    // below indexes the table by the expected count.
    ASSERT_EQ(ARRAYSIZE(expected) * 4 * sizeof(WORD), table.size());
    const WORD* words = reinterpret_cast<const WORD*>(table.data());
    for (size_t i = 0; i < ARRAYSIZE(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i + 1);
        // Entry i starts at word 4 * i; the fourth word, the padding, is not compared.
        EXPECT_EQ(expected[i].flags, words[4 * i]);
        EXPECT_EQ(expected[i].key, words[4 * i + 1]);
        EXPECT_EQ(expected[i].command, words[4 * i + 2]);
    }
}

TEST_F(SystemMenuTest, PageMenuResourceAndItemBitmapsOfTheProgram)
{
    ProgramResources program;
    ASSERT_TRUE(program.Module());
    std::string menu = program.Raw(IDM_BOOKMARKS, RT_MENU);
    ASSERT_GE(menu.size(), 4u);
    // The length is given explicitly because a literal of zeros would end at the first one. The
    // four bytes are the version and header-size words, both zero in a standard template.
    EXPECT_EQ(std::string(4, '\0'), menu.substr(0, 4)) << "a standard template, header version 0";

    HMENU loaded = LoadMenuA(program.Module(), MAKEINTRESOURCEA(IDM_BOOKMARKS));
    ASSERT_TRUE(loaded);
    struct Row {
        UINT id;
        const char* text;
    } rows[] = {{CMD_PAGE_NEW, "new"}, {CMD_PAGE_DELETE, "del"}, {CMD_PAGE_EDIT, "edit"}, {0, ""},
                {CMD_PAGE_EXPORT, "save"}, {CMD_PAGE_EARLIER, "earlier"}};
    // Fatal, since the loop runs to the menu's own count and uses it to index rows.
    ASSERT_EQ(static_cast<int>(ARRAYSIZE(rows)), GetMenuItemCount(loaded));
    for (int i = 0; i < GetMenuItemCount(loaded); ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i);
        Item item = ItemAt(loaded, i);
        EXPECT_EQ(rows[i].id, item.id);
        EXPECT_EQ(rows[i].text, item.text);
        // Checked in both directions: the row with id 0 must be a separator, and no other row may
        // be one.
        EXPECT_EQ(rows[i].id == 0, (item.type & MFT_SEPARATOR) != 0);
    }
    DestroyMenu(loaded);

    for (UINT id : {IDB_MENU_ABOUT, IDB_MENU_NEW, IDB_MENU_DELETE, IDB_MENU_PAGES, IDB_MENU_EDIT, IDB_MENU_EXPORT}) {
        SCOPED_TRACE(testing::Message() << "bitmap " << id);
        // A bitmap resource has no file header; its bytes begin directly with the
        // BITMAPINFOHEADER.
        std::string bitmap = program.Raw(id, RT_BITMAP);
        ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        memcpy(&header, bitmap.data(), sizeof(header));
        EXPECT_EQ(12, header.biWidth);
        // The height is negative when the rows are stored top-down, so either order passes.
        EXPECT_EQ(12, std::abs(header.biHeight));
        EXPECT_EQ(4, header.biBitCount) << "16 colours";
    }
}

// A menu picture at another DPI: the 12-pixel art grows by whole pixels only.
TEST_F(SystemMenuTest, MenuPicturesGrowByWholePixelsWhenTheDpiChanges)
{
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    auto picture = [&](UINT command) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_CHECKMARKS;
        // About sits in the system menu itself, while the other pictures asked for here belong to
        // the page menu.
        HMENU menu = command == CMD_ABOUT ? app.systemMenu : app.bookmarksMenu;
        return GetMenuItemInfoA(menu, command, FALSE, &info) ? info.hbmpChecked : nullptr;
    };
    auto sizeOf = [](HBITMAP bitmap) {
        BITMAP info = {};
        GetObjectA(bitmap, sizeof(info), &info);
        return SIZE{info.bmWidth, info.bmHeight};
    };
    // GetPixel gives a colour whatever the bitmap's depth, so the art and the shown picture can
    // differ in format. The bitmap must be selected out again, as it can be in only one device
    // context at a time.
    auto colour = [](HBITMAP bitmap, int x, int y) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        COLORREF pixel = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return pixel;
    };
    // Taken before the first DPI message, as bytes and not as a handle, so the last comparison
    // holds even if the program has replaced the bitmap by then.
    const std::vector<BYTE> original = Pixels(picture(CMD_ABOUT));
    ASSERT_FALSE(original.empty());
    HBITMAP art = LoadBitmapA(app.instance, MAKEINTRESOURCEA(IDB_MENU_NEW));
    // The factor is the DPI over 96 rounded down: 144 gives 1.5 and so 12 pixels, 192 gives 2 and
    // so 24. The step back to 96 must stay last, because the final check compares with the picture
    // from the start.
    struct Step {
        UINT dpi;
        int size;
    } steps[] = {{144, 12}, {192, 24}, {96, 12}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.dpi << " DPI");
        // The suggested window place that the message carries. At 144 DPI, 400 by 300 becomes 600
        // by 450, so the rectangle ends at 640, 490.
        RECT place = {40, 40, 40 + MulDiv(400, step.dpi, 96), 40 + MulDiv(300, step.dpi, 96)};
        SendMessageA(app.mainWindow, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(step.dpi, step.dpi),
                     reinterpret_cast<LPARAM>(&place));
        // Fetched anew after each message, which SendMessage has fully handled by now; a handle
        // from the step before may be stale.
        HBITMAP shown = picture(CMD_PAGE_NEW);
        SIZE size = sizeOf(shown);
        EXPECT_EQ(step.size, size.cx);
        EXPECT_EQ(step.size, size.cy);
        int times = step.size / 12;
        // HasFailure skips the pixels once a size was wrong, since the division below relies on
        // it. At 24 pixels times is 2, so columns 22 and 23 both come from column 11 of the art.
        for (int y = 0; y < step.size && !HasFailure(); ++y) {
            for (int x = 0; x < step.size; ++x)
                ASSERT_EQ(colour(art, x / times, y / times), colour(shown, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(original, Pixels(picture(CMD_ABOUT))) << "at 96 DPI the picture is the one it always was";
    // The test loaded this bitmap and so deletes it; the shown pictures belong to the program and
    // are left alone.
    DeleteObject(art);
}

TEST_F(SystemMenuTest, SystemMenuGainsPagesLanguagesFindAndAboutWithTheirBitmaps)
{
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HMENU system = GetSystemMenu(app.mainWindow, FALSE);
    ASSERT_EQ(system, app.systemMenu);
    EXPECT_NE(0xFFFFFFFFu, GetMenuState(system, SC_CLOSE, MF_BYCOMMAND)) << "the standard items stay";

    int count = GetMenuItemCount(system);
    ASSERT_GE(count, 10);
    // Counted from the end, because the number of standard items in front is up to the system. An
    // item added to the program's part shifts these offsets, and also the 9 used in the delete
    // test.
    Item first = ItemAt(system, count - 10), pages = ItemAt(system, count - 9), languages = ItemAt(system, count - 8),
         find = ItemAt(system, count - 7), hotKey = ItemAt(system, count - 6), autostart = ItemAt(system, count - 5),
         pagesFolder = ItemAt(system, count - 4), colours = ItemAt(system, count - 3), second = ItemAt(system, count - 2),
         about = ItemAt(system, count - 1);
    EXPECT_TRUE(first.type & MFT_SEPARATOR);
    EXPECT_EQ(app.bookmarksMenu, pages.subMenu);
    EXPECT_EQ("Bookmarks", pages.text);
    EXPECT_EQ(app.languageMenu, languages.subMenu);
    EXPECT_EQ("Change language", languages.text);
    EXPECT_EQ(static_cast<UINT>(CMD_FIND), find.id);
    EXPECT_EQ("Find...", find.text);
    EXPECT_FALSE(find.subMenu);
    EXPECT_EQ(static_cast<UINT>(CMD_HOTKEY), hotKey.id);
    EXPECT_EQ("Hot key...", hotKey.text);
    EXPECT_EQ(static_cast<UINT>(CMD_AUTOSTART), autostart.id);
    EXPECT_EQ("Start with Windows", autostart.text);
    EXPECT_EQ(static_cast<UINT>(CMD_PAGES_FOLDER), pagesFolder.id);
    EXPECT_EQ("Pages folder...", pagesFolder.text);
    EXPECT_FALSE(hotKey.checked || autostart.checked) << "no pictures";
    EXPECT_TRUE(second.type & MFT_SEPARATOR);
    EXPECT_EQ(static_cast<UINT>(CMD_ABOUT), about.id);
    EXPECT_EQ("About", about.text);
    // The colours' choices, one of them checked: the stored one, else following Windows.
    EXPECT_EQ(app.theme.menu, colours.subMenu);
    EXPECT_EQ("Colours", colours.text);
    ASSERT_EQ(3, GetMenuItemCount(app.theme.menu));
    const char* choices[] = {"Follow Windows", "Light", "Dark"};
    for (int row = 0; row < 3; ++row) {
        Item choice = ItemAt(app.theme.menu, row);
        EXPECT_EQ(choices[row], choice.text);
        // The three theme commands must be consecutive and in the order of the rows.
        EXPECT_EQ(static_cast<UINT>(CMD_THEME_FOLLOW + row), choice.id);
        EXPECT_TRUE(choice.type & MFT_RADIOCHECK);
        // The registry was just cleared, so no choice is stored and the first row has to be the
        // checked one.
        EXPECT_EQ(row == 0, (choice.state & MFS_CHECKED) != 0) << choices[row];
    }

    // Each picture for both states, from the program's own module; none for the languages.
    struct Expected {
        const char* what;
        Item item;
        UINT bitmap;
    } expected[] = {
        {"pages", pages, IDB_MENU_PAGES},
        {"about", about, IDB_MENU_ABOUT},
        {"new", ItemAt(app.bookmarksMenu, 0), IDB_MENU_NEW},
        {"delete", ItemAt(app.bookmarksMenu, 1), IDB_MENU_DELETE},
        {"edit", ItemAt(app.bookmarksMenu, 2), IDB_MENU_EDIT},
        {"export", ItemAt(app.bookmarksMenu, 4), IDB_MENU_EXPORT},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        // Without this, a missing picture would pass the next check, as null equals null.
        ASSERT_TRUE(e.item.checked);
        EXPECT_EQ(e.item.checked, e.item.unchecked);
        // The program runs inside the test, so its module is the test executable. Each load makes
        // a new bitmap, hence the comparison by pixels and the deletion.
        HBITMAP reference = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(e.bitmap));
        EXPECT_EQ(Pixels(reference), Pixels(e.item.checked));
        DeleteObject(reference);
    }
    EXPECT_FALSE(languages.checked);
    for (int row = 0; row < GetMenuItemCount(app.languageMenu); ++row)
        EXPECT_FALSE(ItemAt(app.languageMenu, row).checked) << "row " << row;

    // The labels of the page menu replace the resource's placeholders.
    EXPECT_EQ("Add new bookmark", ItemAt(app.bookmarksMenu, 0).text);
    EXPECT_EQ("Delete active bookmark", ItemAt(app.bookmarksMenu, 1).text);
    EXPECT_EQ("Edit active bookmark", ItemAt(app.bookmarksMenu, 2).text);
    EXPECT_EQ("Save bookmark as a text file", ItemAt(app.bookmarksMenu, 4).text);
}

TEST_F(SystemMenuTest, LanguageRowsStartCheckedAvailableOrGrayed)
{
    // One letter per row: "cgg" is the first language checked and the other two grayed for want of
    // their modules, and "eec" is the third checked because 2 is stored.
    struct Case {
        bool modules;
        DWORD stored;
        const char* states;   // per row: c checked, e enabled, g grayed
    } cases[] = {
        {false, 0, "cgg"},
        {true, 0, "cee"},
        {true, 2, "eec"},
    };
    char previous[MAX_PATH];
    GetCurrentDirectoryA(ARRAYSIZE(previous), previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modules " << c.modules << ", language " << c.stored);
        test::ScratchFolder current;
        if (c.modules)
            test::Program copier(current.Path(), true);   // only copies the modules
        SetCurrentDirectoryA(current.Path().c_str());
        // The fixture clears the registry once per test, not per round. Reset, then the stored
        // language, then the shell: the menu is built from what is there at its start.
        test::ResetRegistry();
        test::WriteDword(test::MainKey, "language", c.stored);
        {
            test::InProcessApp shell(folder.Path());
            AppState& app = shell.app;
            ASSERT_EQ(LanguageCount, GetMenuItemCount(app.languageMenu));
            for (int row = 0; row < LanguageCount; ++row) {
                SCOPED_TRACE(testing::Message() << "row " << row);
                Item item = ItemAt(app.languageMenu, row);
                EXPECT_EQ(app.languages[row].command, item.id);
                // Each in its own letters, whatever the code page.
                const wchar_t* names[] = {L"English", L"\u0411\u0435\u043B\u0430\u0440\u0443\u0441\u043A\u0430\u044F",
                                          L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"};
                // Read with the wide function, because ItemAt's ANSI text would lose Cyrillic
                // letters on a system with another code page.
                wchar_t text[64] = L"";
                GetMenuStringW(app.languageMenu, row, text, ARRAYSIZE(text), MF_BYPOSITION);
                EXPECT_EQ(std::wstring(names[row]), text);
                // Checked is asked first, so a row that were both checked and grayed would count
                // as checked.
                char state = (item.state & MFS_CHECKED) ? 'c' : Grayed(item.state) ? 'g' : 'e';
                EXPECT_EQ(c.states[row], state);
            }
        }
        // The current directory belongs to the whole process, and Windows does not remove a
        // directory while it is current, so this comes before the scratch folder goes out of
        // scope.
        SetCurrentDirectoryA(previous);
    }
}

TEST_F(SystemMenuTest, DeleteItemIsGrayedInBothMenusWhileOnePageIsLeft)
{
    for (int pages : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << pages << " pages");
        // Needed in each round, or pages from the round before would add to the count.
        test::ResetRegistry();
        StorePages(pages);
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        // The system menu's pop-up is the tab strip's menu itself.
        ASSERT_EQ(app.bookmarksMenu, GetSubMenu(app.systemMenu, GetMenuItemCount(app.systemMenu) - 9));
        EXPECT_EQ(pages == 1, Grayed(GetMenuState(app.bookmarksMenu, CMD_PAGE_DELETE, MF_BYCOMMAND)));
        // A search by command goes down into pop-ups, so asking the system menu finds the item in
        // the page menu.
        EXPECT_EQ(pages == 1, Grayed(GetMenuState(app.systemMenu, CMD_PAGE_DELETE, MF_BYCOMMAND)));
        for (UINT other : {CMD_PAGE_NEW, CMD_PAGE_EDIT, CMD_PAGE_EXPORT})
            EXPECT_FALSE(Grayed(GetMenuState(app.bookmarksMenu, other, MF_BYCOMMAND))) << other;
    }
}

TEST_F(SystemMenuTest, ConfirmedDeletionDownToOnePageGraysTheItemAtOnce)
{
    StorePages(3);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    // The last step deletes with one page left: a direct dispatch still asks, grayed item or not,
    // but even a yes leaves the page.
    struct Step {
        int answer;
        int pagesAfter;
        bool grayedAfter;
    } steps[] = {{IDNO, 3, false}, {IDYES, 2, false}, {IDYES, 1, true}, {IDYES, 1, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.answer == IDYES ? "yes" : "no") << " leaving " << step.pagesAfter);
        // Must exist before the dispatch, which returns only when the modal box has been answered.
        test::DialogAnswer answer(step.answer);
        EXPECT_TRUE(DispatchCommand(app.mainWindow, CMD_PAGE_DELETE, 0));
        ASSERT_TRUE(answer.Seen());
        EXPECT_EQ("Deleting bookmark", answer.Caption());
        EXPECT_EQ("Do you realy want to delete active bookmark?", answer.Text());
        EXPECT_EQ(step.pagesAfter, app.pageList.GetCount());
        EXPECT_EQ(step.grayedAfter, Grayed(GetMenuState(app.bookmarksMenu, CMD_PAGE_DELETE, MF_BYCOMMAND)));
    }
}

TEST_F(SystemMenuTest, DispatcherComparesTheWholeParameter)
{
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    // MAKEWPARAM(command, 1) puts 1 in the high word, so the value is the command plus 0x10000.
    // Comparing only the low word would take it for the plain command. Export shows its dialog yet
    // reports false, so handled and caption are separate expectations.
    struct Case {
        WPARAM wParam;
        bool handled;
        const char* caption;   // the box or dialog it shows, or null for none
        int answer;
    } cases[] = {
        {CMD_ABOUT, true, "About quirpad", IDOK},
        {CMD_PAGE_DELETE, true, "Deleting bookmark", IDNO},
        {CMD_PAGE_NEW, true, "Settings of bookmark", IDCANCEL},
        {CMD_PAGE_EDIT, true, "Settings of bookmark", IDCANCEL},
        {CMD_PAGE_EXPORT, false, "", IDCANCEL},   // the save dialog, whatever its caption
        {CMD_PAGE_NEXT, false, nullptr, 0},
        {CMD_HIDE, false, nullptr, 0},
        {SC_CLOSE, false, nullptr, 0},
        {MAKEWPARAM(CMD_ABOUT, 1), false, nullptr, 0},
        {MAKEWPARAM(CMD_PAGE_DELETE, 1), false, nullptr, 0},
        {MAKEWPARAM(CMD_PAGE_NEW, 1), false, nullptr, 0},
        {MAKEWPARAM(CMD_PAGE_EXPORT, 1), false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wParam 0x" << std::hex << c.wParam);
        // Cases that expect no box still get an answer, Cancel, so one that appears by mistake is
        // caught by the check of Seen().
        test::DialogAnswer answer(c.caption ? c.answer : IDCANCEL);
        EXPECT_EQ(c.handled, DispatchCommand(app.mainWindow, c.wParam, 0));
        EXPECT_EQ(c.caption != nullptr, answer.Seen());
        // The null test has to come first. An empty caption means that a dialog is expected but
        // its title is not compared.
        if (c.caption && *c.caption) {
            EXPECT_EQ(c.caption, answer.Caption());
        }
    }
    // An empty registry starts with three pages, and each box above was declined, so none was
    // added or deleted.
    EXPECT_EQ(3, app.pageList.GetCount());
    EXPECT_TRUE(IsWindow(app.mainWindow));
}
