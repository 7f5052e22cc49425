// The page properties dialog of the real quirpad.exe, driven with keys.
#include "PropertiesDriver.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

using dialogtest::PageFont;
using dialogtest::PropertiesDriver;

namespace {
class PagePropertiesTest : public ::testing::Test {
protected:
    // The program keeps its pages in the registry, so each test begins and ends without the pages
    // of another.
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    // Starts the program (after the test has prepared registry and files) and shows it.
    bool Start()
    {
        // Not part of SetUp, because many tests first write pages or files that the program must
        // find when it starts.
        return program.Start() && program.ShowByHotKey();
    }
    // Tests read the stored pages and fonts only after this, when the program has ended and
    // written them; an exit code other than 0 counts as a failure too.
    bool CloseProgram() { return program.Close() && program.ExitCode() == 0; }

    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < program.TabCount(); ++i)
            names.push_back(program.TabText(i));
        return names;
    }
    // The page names the registry holds: a key's "Name" value keeps a change
    // of letter case, which the key's own name does not take.
    std::vector<std::string> StoredPages() const
    {
        std::vector<std::string> names = test::SubkeyNames(test::PagesKey);
        for (std::string& name : names) {
            std::string cased;
            // The value replaces the key's name only when the two differ in letter case at most;
            // otherwise the key's name is reported.
            if (test::ReadString(test::PageKey(name), "Name", cased) && lstrcmpiA(cased.c_str(), name.c_str()) == 0)
                name = cased;
        }
        // Sorted by byte value, not in tab order, so capitals come before small letters: "Temp"
        // stands before "tab.here.and. end".
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string File(const std::string& page) const
    {
        std::string bytes;
        // The marker tells a file that is absent from one that is empty.
        return test::ReadFileBytes(folder.File(page + ".txt"), bytes) ? bytes : "<none>";
    }
    // The height of the main edit control's lines, from the positions of its
    // first two lines' first characters; the text must have two lines.
    int EditLineHeight() const
    {
        LRESULT first = SendMessageA(program.Edit(), EM_POSFROMCHAR, 0, 0);
        std::string text = program.EditText();
        // For "first line\r\nsecond line" the line feed is at index 11, so the position asked for
        // is that of index 12, the "s" of the second line.
        LRESULT second = SendMessageA(program.Edit(), EM_POSFROMCHAR, text.find('\n') + 1, 0);
        // The coordinates are signed 16-bit values packed into one result; without the casts a
        // line scrolled above the top would give a huge number.
        return static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
    }
    // Clicks into the main edit control and types.
    bool TypeIntoPage(const std::string& text)
    {
        test::ClickWindow(program.Edit(), {20, 10});
        // Keys go to whichever window has the focus, so typing has to wait until the click has
        // taken effect.
        if (!test::WaitUntil([this] { return program.Focus() == program.Edit(); }))
            return false;
        test::TypeText(text);
        // Compares the whole text, so the page has to be empty before the call.
        return test::WaitUntil([&] { return program.EditText() == text; });
    }

    // The order of these three matters: the program is built from the folder's path and the driver
    // from the program, and they are destroyed in the reverse order.
    test::ScratchFolder folder;
    test::Program program{folder.Path()};
    PropertiesDriver dialog{program};
};

void ExpectFont(const PageFont& expected, const PageFont& actual)
{
    // Compared field by field, so that a failure shows which part of the font differs.
    EXPECT_EQ(expected.face, actual.face);
    EXPECT_EQ(expected.height, actual.height);
    EXPECT_EQ(expected.weight, actual.weight);
    EXPECT_EQ(expected.italic, actual.italic);
    EXPECT_EQ(expected.charSet, actual.charSet);
}

// The font expected of a page for which none was chosen. A negative height measures the characters
// without the internal leading; -13 is 10 points at 96 dpi.
const PageFont DefaultFont = {"Courier New", -13, FW_NORMAL, 0, DEFAULT_CHARSET};

// A page of the registry with the given font; its other values take their defaults.
void StorePage(const std::string& name, const PageFont& font)
{
    std::string key = test::PageKey(name);
    test::WriteString(key, "FontName", font.face);
    // The registry value is unsigned: -13 is stored as 0xFFFFFFF3, and StoredFont casts it back.
    test::WriteDword(key, "FontHeight", static_cast<DWORD>(font.height));
    test::WriteDword(key, "FontWeight", static_cast<DWORD>(font.weight));
    test::WriteDword(key, "FontItalic", font.italic);
    test::WriteDword(key, "FontCharSet", font.charSet);
}
}

TEST_F(PagePropertiesTest, AddModeNamesANewPageAtTheEnd)
{
    // A new page takes over a file that already bears its name. The text has two lines because
    // EditLineHeight needs them.
    test::WriteFileBytes(folder.File("Journal.txt"), "left by an\r\nearlier page");
    ASSERT_TRUE(Start());

    ASSERT_TRUE(dialog.Open(VK_INSERT));
    HWND box = dialog.Dialog();
    EXPECT_EQ("Bookmark", test::WindowText(GetDlgItem(box, 1007)));
    EXPECT_EQ("Select Font", test::WindowText(GetDlgItem(box, 1001)));
    EXPECT_EQ("Font", test::WindowText(GetDlgItem(box, 1006)));
    EXPECT_EQ("Ok", test::WindowText(GetDlgItem(box, 1002)));
    EXPECT_EQ("Cancel", test::WindowText(GetDlgItem(box, 1003)));
    EXPECT_EQ("quirpad", test::WindowText(GetDlgItem(box, 1005)));
    EXPECT_EQ(0, GetWindowLongA(box, GWL_STYLE) & WS_SYSMENU) << "no close button";
    EXPECT_EQ("New category", dialog.Name());
    // "New category" has 12 characters, so the selection runs from 0 to 12.
    EXPECT_EQ(MAKELONG(0, 12), dialog.NameSelection()) << "the whole text is selected";

    // Typed without ReplaceName: the first letter replaces the selected text, as it would for a
    // user.
    test::TypeText("Journal");
    EXPECT_TRUE(test::WaitUntil([this] { return dialog.Name() == "Journal"; })) << dialog.Name();
    ASSERT_TRUE(dialog.PressOk());

    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp", "Journal"}), Tabs());
    EXPECT_EQ(3, program.SelectedTab());
    EXPECT_EQ("left by an\r\nearlier page", program.EditText());
    EXPECT_EQ(dialogtest::LineHeight(DefaultFont), EditLineHeight()) << "no font chosen: the default font";

    ASSERT_TRUE(CloseProgram());
    // The same four pages as in the tabs, but in sorted order.
    EXPECT_EQ((std::vector<std::string>{"Info", "Journal", "Main", "Temp"}), StoredPages());
    ExpectFont(DefaultFont, dialogtest::StoredFont("Journal"));
}

TEST_F(PagePropertiesTest, EditModeRenamesTheCurrentPageButNotToAnotherPagesName)
{
    ASSERT_TRUE(Start());

    ASSERT_TRUE(dialog.Open(VK_RETURN));
    EXPECT_EQ("Main", dialog.Name());
    // Start and end are both 4, the length of "Main": nothing is selected, so typing would add to
    // the name.
    EXPECT_EQ(MAKELONG(4, 4), dialog.NameSelection()) << "the caret after the name";
    ASSERT_TRUE(dialog.PressOk(VK_RETURN)) << "its own name is accepted; Enter on OK confirms";
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp"}), Tabs());

    ASSERT_TRUE(dialog.Open(VK_RETURN));
    // The check for a taken name must leave out the page being edited, and the change of letter
    // case must still reach the tab.
    dialog.ReplaceName("MAIN");
    ASSERT_TRUE(dialog.PressOk()) << "so is its own name in other letters";
    EXPECT_EQ((std::vector<std::string>{"MAIN", "Info", "Temp"}), Tabs());

    ASSERT_TRUE(dialog.Open(VK_RETURN));
    // Another page's name, another page's name in other letters, and a device name. The dialog
    // stays open between them, so it is opened only once.
    for (const char* taken : {"Info", "tEMP", "Aux"}) {
        SCOPED_TRACE(taken);
        dialog.ReplaceName(taken);
        ASSERT_TRUE(dialog.OkIsRefused());
        EXPECT_EQ(taken, dialog.Name());
    }
    ASSERT_TRUE(dialog.PressEsc());
    EXPECT_EQ((std::vector<std::string>{"MAIN", "Info", "Temp"}), Tabs());

    ASSERT_TRUE(CloseProgram());
    // The change to "MAIN" has to outlast the exit as well, which shows in the page's "Name"
    // value.
    EXPECT_EQ((std::vector<std::string>{"Info", "MAIN", "Temp"}), StoredPages());
}

TEST_F(PagePropertiesTest, ThePageMenuOfATabEditsThatPage)
{
    ASSERT_TRUE(Start());
    // Tab 1 is "Info" while "Main" is the current page, so the test can tell the clicked page from
    // the current one.
    RECT tab = program.TabRect(1);
    test::ClickWindow(program.Tabs(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2}, true);
    // "#32768" is the window class of the system's menus.
    ASSERT_TRUE(test::WaitUntil([this] { return !test::ProcessWindows(program.ProcessId(), "#32768").empty(); }));
    // The menu window shows before its loop takes keys.
    test::Pump(300);
    // End goes to the last item, "earlier", whatever item the pointer rests
    // on; two up, past "save" and the separator, is "edit".
    test::PressKeys({VK_END});
    // Two calls, because the keys given in one call are pressed together, as in Ctrl+V.
    test::PressKeys({VK_UP});
    test::PressKeys({VK_UP});
    test::PressKeys({VK_RETURN});
    // The menu opened the dialog, so there is no shortcut to press, only the wait for the name
    // field.
    ASSERT_TRUE(dialog.Attach());
    EXPECT_EQ("Info", dialog.Name());
    dialog.ReplaceName("Ideas");
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ((std::vector<std::string>{"Main", "Ideas", "Temp"}), Tabs());
    // Editing through the tab's menu leaves that page as the selected one.
    EXPECT_EQ(1, program.SelectedTab());
}

TEST_F(PagePropertiesTest, RefusedNamesKeepTheDialogOpenSilently)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(dialog.Open(VK_INSERT));
    const char* refused[] = {
        "",                                   // empty
        "Main",                               // the current page, in add mode too
        "Temp", "info",                       // another page, in any letter case
        "CON", "com1", "Lpt9", "con.notes", "NUL  ",   // devices
    };
    for (const char* name : refused) {
        SCOPED_TRACE(std::string("'") + name + "'");
        dialog.ReplaceName(name);
        ASSERT_TRUE(dialog.OkIsRefused());
        EXPECT_EQ(name, dialog.Name());
        // A message box would be a dialog of the process too, and the search would then find a
        // second window.
        EXPECT_EQ(dialog.Dialog(), test::FindDialog(program.ProcessId())) << "no message box";
    }
    // Near the device names, but ordinary names.
    dialog.ReplaceName("COM10");
    ASSERT_TRUE(dialog.PressOk());
    ASSERT_TRUE(dialog.Open(VK_INSERT));
    dialog.ReplaceName("Console");
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp", "COM10", "Console"}), Tabs());
    ASSERT_TRUE(CloseProgram());
}

TEST_F(PagePropertiesTest, AnotherFilesShortNameIsRefusedLikeATakenName)
{
    // The long name makes the system create a short alias for the file, such as SHOPPI~1.TXT. A
    // page of that name would have its text written into this file.
    test::WriteFileBytes(folder.File("Shopping list.txt"), "eggs, milk");
    char shortPath[MAX_PATH] = "";
    ASSERT_TRUE(GetShortPathNameA(folder.File("Shopping list.txt").c_str(), shortPath, ARRAYSIZE(shortPath)));
    std::string shortName = shortPath;
    // Takes the last part of the path without its extension: "SHOPPI~1.TXT" becomes "SHOPPI~1".
    shortName = shortName.substr(shortName.rfind('\\') + 1);
    shortName.resize(shortName.find('.'));
    // A volume that creates no short names returns the long one, without "~". The test has nothing
    // to try there and stops here.
    ASSERT_NE(std::string::npos, shortName.find('~')) << shortName;
    ASSERT_TRUE(Start());
    // Adding a page, and renaming the current one, in any letter case.
    for (WORD key : {VK_INSERT, VK_RETURN}) {
        ASSERT_TRUE(dialog.Open(key));
        // CharLowerA changes the temporary copy in place and returns its address; the outer string
        // copies the text before that temporary is destroyed.
        for (const std::string& name : {shortName, std::string(CharLowerA(&std::string(shortName)[0]))}) {
            SCOPED_TRACE(name);
            dialog.ReplaceName(name);
            ASSERT_TRUE(dialog.OkIsRefused());
            EXPECT_EQ(name, dialog.Name());
            EXPECT_EQ(dialog.Dialog(), test::FindDialog(program.ProcessId())) << "no message box";
        }
        ASSERT_TRUE(dialog.PressEsc());
    }
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp"}), Tabs());
    // Makes the program write a page's text at exit, so that the check below covers a run that
    // really saved something.
    ASSERT_TRUE(TypeIntoPage("typed"));
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ("eggs, milk", File("Shopping list"));
}

TEST_F(PagePropertiesTest, EnterInTheNameFieldDoesNotConfirm)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(dialog.Open(VK_INSERT));
    test::TypeText("Kept\n");
    test::TypeText("On");
    // "KeptOn" shows two things: Enter neither closed the dialog nor put a line break into the
    // name.
    ASSERT_TRUE(test::WaitUntil([this] { return dialog.Name() == "KeptOn"; })) << "still open after Enter";
    ASSERT_TRUE(dialog.PressEsc());
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp"}), Tabs());
    EXPECT_EQ(0, program.SelectedTab());
}

TEST_F(PagePropertiesTest, NamesAreCleanedAndCutForPageTabAndFile)
{
    // The text has 43 characters, so the cut at 41 drops the final "me" and leaves "... of a na".
    const std::string longName = "Forty-one characters is the limit of a name";
    struct Case {
        std::string typed;
        std::string name;
    } cases[] = {
        {"a/b:c", "a.b.c"},
        {"1/2\\3:4*5?6\"7<8>9|0", "1.2.3.4.5.6.7.8.9.0"},
        {longName, longName.substr(0, 41)},
    };
    ASSERT_TRUE(Start());
    std::vector<std::string> tabs = {"Main", "Info", "Temp"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(dialog.Open(VK_INSERT));
        dialog.ReplaceName(c.typed);
        // The field still shows the name exactly as typed, forbidden signs and extra length
        // included; cleaning and cutting come with OK.
        ASSERT_TRUE(test::WaitUntil([&] { return dialog.Name() == c.typed; })) << dialog.Name();
        ASSERT_TRUE(dialog.PressOk());
        tabs.push_back(c.name);
        EXPECT_EQ(tabs, Tabs());
        // The text goes to the page's file when the next page is added, or at exit.
        ASSERT_TRUE(TypeIntoPage("in " + c.name.substr(0, 3)));
    }
    ASSERT_TRUE(CloseProgram());
    for (const Case& c : cases) {
        EXPECT_EQ("in " + c.name.substr(0, 3), File(c.name)) << testing::PrintToString(test::FilesIn(folder.Path()));
        EXPECT_TRUE(test::KeyExists(test::PageKey(c.name))) << c.name;
    }
    // The three pages of a first start and the three added here; a name stored in two forms would
    // raise the count.
    EXPECT_EQ(6u, test::SubkeyNames(test::PagesKey).size());
}

TEST_F(PagePropertiesTest, ControlCharactersPastedIntoTheNameAreCleaned)
{
    // The literal is split after \x01 because "a" is a hexadecimal digit and would be read as part
    // of the escape.
    const std::string pasted = "tab\there\x01" "and\x1F end";
    const std::string cleaned = "tab.here.and. end";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(dialog.Open(VK_INSERT));
    // Goes through the clipboard, because a Tab pressed as a key would move the focus instead of
    // entering the name.
    ASSERT_TRUE(test::CopyToClipboard(pasted));
    // The offered name is selected: the paste replaces it.
    test::PressKeys({VK_CONTROL, 'V'});
    ASSERT_TRUE(test::WaitUntil([&] { return dialog.Name() == pasted; })) << dialog.Name();
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp", cleaned}), Tabs());
    ASSERT_TRUE(TypeIntoPage("pasted"));
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ("pasted", File(cleaned)) << testing::PrintToString(test::FilesIn(folder.Path()));
    EXPECT_EQ((std::vector<std::string>{"Info", "Main", "Temp", cleaned}), StoredPages());
}

namespace {
// Two faces that the font chooser lists: one the page starts with, one to
// choose. Neither is the first in the list, which the chooser shows for a
// face it does not know.
struct Faces {
    std::string start;
    std::string chosen;
};
Faces TwoFaces()
{
    std::vector<std::string> faces = dialogtest::TrueTypeFaces();
    // With only two faces the second would also be the last, and start and chosen would be the
    // same. The empty result makes the callers' assertion stop the test.
    if (faces.size() < 3)
        return {};
    return {faces[1], faces.back()};
}

LONG HeightOfPoints(int points)
{
    HDC dc = GetDC(nullptr);
    // At 96 dpi 12 points give -16 and 20 points give -27, since MulDiv rounds 26.67 to the
    // nearest whole number.
    LONG height = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
    return height;
}
}

TEST_F(PagePropertiesTest, AChosenFontGoesToThePageAndTheEditControl)
{
    Faces faces = TwoFaces();
    ASSERT_FALSE(faces.chosen.empty()) << "the desktop needs three TrueType faces";
    // A size and a face unlike the default font's, so that the chooser's first values can only
    // come from this page.
    StorePage("Main", {faces.start, HeightOfPoints(12), FW_NORMAL, 0, DEFAULT_CHARSET});
    test::WriteFileBytes(folder.File("Main.txt"), "first line\r\nsecond line");
    ASSERT_TRUE(Start());

    ASSERT_TRUE(dialog.Open(VK_RETURN));
    ASSERT_TRUE(dialog.OpenChooser());
    EXPECT_EQ(faces.start, dialog.ChooserFace()) << "starts on the page's font";
    EXPECT_EQ("12", dialog.ChooserSize());
    dialog.TypeInChooser(faces.chosen, "Bold Italic", "20");
    EXPECT_EQ(faces.chosen, dialog.ChooserFace());
    EXPECT_EQ("Bold Italic", dialog.ChooserStyle());
    // The character set is read now, while the chooser is open; its controls are gone once it is
    // confirmed.
    const PageFont chosen = {faces.chosen, HeightOfPoints(20), FW_BOLD, 1, dialog.ChooserCharSet()};
    ASSERT_TRUE(dialog.ConfirmChooser());

    // Again from the page's font, not from the first choice.
    ASSERT_TRUE(dialog.OpenChooser());
    // The first choice is only pending until OK, so the page still has its old face and 12 points.
    EXPECT_EQ(faces.start, dialog.ChooserFace());
    EXPECT_EQ("12", dialog.ChooserSize());
    ASSERT_TRUE(dialog.CancelChooser()) << "a cancelled chooser keeps the first choice";
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ(dialogtest::LineHeight(chosen), EditLineHeight());
    // Guards the line above: if both fonts had the same line height, that comparison would prove
    // nothing.
    EXPECT_NE(dialogtest::LineHeight(DefaultFont), EditLineHeight());

    // Add mode starts the chooser on the current page's font too.
    ASSERT_TRUE(dialog.Open(VK_INSERT));
    ASSERT_TRUE(dialog.OpenChooser());
    // After OK the choice belongs to the page, so the chooser now starts on it.
    EXPECT_EQ(faces.chosen, dialog.ChooserFace());
    EXPECT_EQ("20", dialog.ChooserSize());
    ASSERT_TRUE(dialog.CancelChooser());
    ASSERT_TRUE(dialog.PressEsc());

    ASSERT_TRUE(CloseProgram());
    ExpectFont(chosen, dialogtest::StoredFont("Main"));
}

TEST_F(PagePropertiesTest, CancelOrEscAfterChoosingAFontChangesNothing)
{
    Faces faces = TwoFaces();
    ASSERT_FALSE(faces.chosen.empty()) << "the desktop needs three TrueType faces";
    const PageFont start = {faces.start, HeightOfPoints(12), FW_NORMAL, 0, DEFAULT_CHARSET};
    StorePage("Main", start);
    test::WriteFileBytes(folder.File("Main.txt"), "first line\r\nsecond line");
    ASSERT_TRUE(Start());
    // The second round relies on the first having changed nothing: it starts from the same page
    // name and font.
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Cancel");
        ASSERT_TRUE(dialog.Open(VK_RETURN));
        // Changes the name as well as the font, to show that both are dropped together.
        dialog.ReplaceName("Renamed");
        ASSERT_TRUE(dialog.OpenChooser());
        dialog.TypeInChooser(faces.chosen, "Bold", "20");
        ASSERT_TRUE(dialog.ConfirmChooser());
        ASSERT_TRUE(byEsc ? dialog.PressEsc() : dialog.PressCancel());
        EXPECT_EQ(dialogtest::LineHeight(start), EditLineHeight());
        EXPECT_EQ("Main", program.TabText(0));
    }
    ASSERT_TRUE(CloseProgram());
    ExpectFont(start, dialogtest::StoredFont("Main"));
}

TEST_F(PagePropertiesTest, AFaceNameTooLongForAFontIsCut)
{
    const std::string face = "A face name of fourty-one characters, ok.";
    ASSERT_EQ(41u, face.size());
    // Written straight to the registry, since a chooser would not offer so long a face.
    StorePage("Main", {face, -13, FW_NORMAL, 0, DEFAULT_CHARSET});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(dialog.Open(VK_RETURN));
    // The chooser has to open with such a face too; cancelling it leaves no new font, so OK keeps
    // the page's own.
    ASSERT_TRUE(dialog.OpenChooser());
    ASSERT_TRUE(dialog.CancelChooser());
    ASSERT_TRUE(dialog.PressOk());
    ASSERT_TRUE(CloseProgram());
    // LF_FACESIZE is 32 with the terminator, so "A face name of fourty-one chara" is what remains.
    EXPECT_EQ(face.substr(0, 31), dialogtest::StoredFont("Main").face);
}

namespace {
// Run with the ANSI code page 932 (tests/CMakeLists.txt).
class DoubleBytePagePropertiesTest : public PagePropertiesTest {};
}

TEST_F(DoubleBytePagePropertiesTest, ALongNameIsCutWhereACharacterEnds)
{
    // The byte counts below hold only in this code page, where each of these characters takes two
    // bytes.
    ASSERT_EQ(932u, GetACP());
    // 21 kanji are 42 bytes: one byte more than a name holds.
    const std::wstring typed(21, L'\x65E5');
    // A cut at 41 bytes would leave the first half of the last character, so the name has to end
    // at 40 bytes, after 20 whole ones.
    std::string cut;
    for (int i = 0; i < 20; ++i)
        cut += "\x93\xFA";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(dialog.Open(VK_INSERT));
    // As pasted: the name field takes the wide text from this process.
    SendMessageW(dialog.NameField(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    // All 42 bytes are in the field before OK, so the shortening seen afterwards is not the
    // field's doing.
    ASSERT_TRUE(test::WaitUntil([&] { return dialog.Name().size() == 42; })) << dialog.Name().size();
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp", cut}), Tabs());
    ASSERT_TRUE(TypeIntoPage("kept"));
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ("kept", File(cut));
    std::vector<std::string> files = test::FilesIn(folder.Path());
    // Looks for the name in the folder's listing, to see the exact bytes the file was given.
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), cut + ".txt")) << testing::PrintToString(files);
    EXPECT_EQ((std::vector<std::string>{"Info", "Main", "Temp", cut}), StoredPages());

    // The next start shows the page with its text.
    ASSERT_TRUE(Start());
    ASSERT_EQ(4, program.TabCount());
    EXPECT_EQ(cut, program.TabText(3));
    // One step back from the first tab goes round to the last one, index 3.
    test::PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 3; }));
    EXPECT_EQ("kept", program.EditText());
    ASSERT_TRUE(CloseProgram());
}
