// Undo and redo in the program's own window, in-process: the keys' messages
// go to the page's edit control as a keyboard sends them, and the page file's
// bytes tell whether the page counts as changed.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "app/EditMenu.h"
#include "app/MainWindow.h"
#include "dialogs/EarlierTextsDialog.h"
#include "notebook/UndoHistory.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {
// The length asked for leaves room for the terminating null, which GetWindowTextA writes too. It
// returns the count without that null, so the second resize cuts the string to the text itself; an
// empty control gives "".
std::string Text(HWND edit)
{
    std::string text(GetWindowTextLengthA(edit) + 1, '\0');
    text.resize(GetWindowTextA(edit, &text[0], static_cast<int>(text.size())));
    return text;
}

struct Selection {
    DWORD begin = 0;
    DWORD end = 0;
    bool operator==(const Selection& other) const { return begin == other.begin && end == other.end; }
};

std::ostream& operator<<(std::ostream& out, const Selection& selection)
{
    return out << selection.begin << "-" << selection.end;
}

// Both ends come back through the pointers, as the return value of EM_GETSEL packs each into 16
// bits. The tests need more: after the eight-megabyte paste the caret stands at 5 + 8388608.
Selection SelectionOf(HWND edit)
{
    Selection selection;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.begin),
                 reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

// The keys as the control receives them: characters, Enter as '\r'.
void Type(HWND edit, const std::string& text)
{
    // The cast to BYTE keeps a character above 0x7F from being sign-extended into WPARAM. Every
    // key goes to the handle passed in, even if the page moves to the other control in between, so
    // a caller that may cause such a move must read app.editControl again.
    for (char c : text)
        SendMessageA(edit, WM_CHAR, static_cast<BYTE>(c == '\n' ? '\r' : c), 1);
}

void Backspace(HWND edit, int times)
{
    for (int i = 0; i < times; ++i)
        SendMessageA(edit, WM_CHAR, '\b', 1);
}

void Delete(HWND edit, int times)
{
    // Delete makes no WM_CHAR, so unlike Backspace it has to go as a key press and release.
    for (int i = 0; i < times; ++i) {
        SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
        SendMessageA(edit, WM_KEYUP, VK_DELETE, 1);
    }
}

// A click: the caret moves by other than typing.
void Caret(HWND edit, DWORD at)
{
    // Setting the caret ends the step of typing even where the caret stands there already. Several
    // tests rely on this to split typing into steps: "abc", Caret at 3, "def" makes two.
    SendMessageA(edit, EM_SETSEL, at, at);
}

void Select(HWND edit, DWORD begin, DWORD end)
{
    SendMessageA(edit, EM_SETSEL, begin, end);
}

// Ctrl+Z and Ctrl+Y as the keyboard gives them to the control.
void UndoKey(HWND edit) { SendMessageA(edit, WM_CHAR, 0x1A, 1); }
// Control characters are numbered by letter: Z is the 26th, 0x1A, and Y the 25th, 0x19.
void RedoKey(HWND edit) { SendMessageA(edit, WM_CHAR, 0x19, 1); }

// One row of the table test: edit runs on a newly started program showing page A, then come the
// undos, then the redos. Text, selection and modified describe the state after the last of them,
// before anything is saved.
struct Case {
    const char* name;
    std::string file;                                   // the page file at the start
    std::function<void(HWND, AppState&)> edit;          // what the user does
    int undos;
    int redos;
    std::string text;                                   // then the text,
    Selection selection;                                // the selection
    bool modified;                                      // and whether the file is written
};

// Over WrapLineLimit, so a page with this text is shown in the control that does not wrap.
// Position 5 is the end of "short", which the paste test uses as its place.
std::string LongLine()
{
    return "short\r\n" + std::string(WrapLineLimit + 100, 'x') + "\r\nend";
}

class UndoHistoryTest : public test::ProgramTest {
protected:
    // A is the first page and the one shown at the start, so tests edit it without selecting it; B
    // has index 1. Call this before the InProcessApp is made, which then finds files and values in
    // place.
    void WritePages(const std::string& a, const std::string& b = "b")
    {
        test::WriteFileBytes(folder.File("A.txt"), a);
        test::WriteFileBytes(folder.File("B.txt"), b);
        test::WriteDword(test::PageKey("A"), "FirstLine", 0);
        test::WriteDword(test::PageKey("B"), "FirstLine", 0);
    }
};
}

TEST_F(UndoHistoryTest, StepsCaretAndSavedStateForEachKindOfEdit)
{
    const std::string hello = "hello world";
    const std::string longPage = LongLine();
    const DWORD longEnd = static_cast<DWORD>(longPage.size());
    // Positions count a line break as two: "ab\ncd" typed becomes "ab\r\ncd", and undoing its last
    // step leaves "ab\r\n" with the caret at 4. Where modified is false, the text expected is that
    // of the file at the start.
    const Case cases[] = {
        {"typing without a pause is one step", "", [](HWND e, AppState&) { Type(e, "hello world"); }, 1, 0, "",
         {0, 0}, false},
        {"a pause of two seconds ends the step", "",
         [](HWND e, AppState&) {
             Type(e, "abc");
             // Sleep runs no message loop, so no timer message comes between the two runs of keys:
             // the step has to end by the time that has passed when "d" arrives. The 200 ms more
             // keep the pause clear of the limit.
             Sleep(TypingPauseMs + 200);
             Type(e, "def");
         },
         1, 0, "abc", {3, 3}, true},
        {"a caret moved ends the step", hello,
         [](HWND e, AppState&) {
             // The text goes to "hello, world" and then to "Oh hello, world". The one undo takes
             // out "Oh " and leaves the caret at 0, where that step began, not at the comma.
             Caret(e, 5);
             Type(e, ",");
             Caret(e, 0);
             Type(e, "Oh ");
         },
         1, 0, "hello, world", {0, 0}, true},
        {"a line break ends the step it ends", "", [](HWND e, AppState&) { Type(e, "ab\ncd"); }, 1, 0, "ab\r\n",
         {4, 4}, true},
        {"both steps of a line break", "", [](HWND e, AppState&) { Type(e, "ab\ncd"); }, 2, 0, "", {0, 0}, false},
        {"a Backspace run is one step, the caret after what came back", hello,
         [](HWND e, AppState&) {
             // Five Backspaces leave "hello ". The undo puts "world" back in one piece at 6, and
             // the caret lands behind it at 11.
             Caret(e, 11);
             Backspace(e, 5);
         },
         1, 0, hello, {11, 11}, false},
        {"a Delete run is one step", hello,
         [](HWND e, AppState&) {
             // Deleting forward leaves the caret at 0, but the undo puts it behind the six
             // characters that came back, by the same rule as for Backspace.
             Caret(e, 0);
             Delete(e, 6);
         },
         1, 0, hello, {6, 6}, false},
        {"Backspace after typing is another step", "",
         [](HWND e, AppState&) {
             Type(e, "abc");
             Backspace(e, 1);
         },
         1, 0, "abc", {3, 3}, true},
        {"Backspace over a line break", "ab\r\ncd",
         [](HWND e, AppState&) {
             // Position 4 is just after the line break. The first Backspace takes "\r\n" as a
             // whole and the second takes "b", leaving "acd"; one undo brings back all three
             // bytes.
             Caret(e, 4);
             Backspace(e, 2);
         },
         1, 0, "ab\r\ncd", {4, 4}, false},
        {"Delete over a selection, nothing selected after", hello,
         [](HWND e, AppState&) {
             Select(e, 0, 6);
             Delete(e, 1);
         },
         1, 0, hello, {6, 6}, false},
        {"paste over a selection", hello,
         [](HWND e, AppState&) {
             // The paste takes out "world" and puts in "there". Both halves belong to one step, or
             // the single undo would leave "hello " instead of the old text.
             test::CopyToClipboard("there");
             Select(e, 6, 11);
             SendMessageA(e, WM_CHAR, 0x16, 1);   // Ctrl+V
         },
         1, 0, hello, {11, 11}, false},
        {"paste undone and redone", hello,
         [](HWND e, AppState&) {
             test::CopyToClipboard("there");
             Select(e, 6, 11);
             SendMessageA(e, WM_PASTE, 0, 0);
         },
         1, 1, "hello there", {11, 11}, true},
        {"cut", hello,
         [](HWND e, AppState&) {
             Select(e, 0, 6);
             SendMessageA(e, WM_CUT, 0, 0);
         },
         1, 0, hello, {6, 6}, false},
        {"Ctrl+A and a letter", hello,
         [](HWND e, AppState& app) {
             // The select-all command goes to the main window, as from a menu. The "x" then
             // replaces all eleven characters, and its removal and insertion are undone together.
             SendMessageA(app.mainWindow, WM_COMMAND, CMD_SELECT_ALL, 0);
             Type(e, "x");
         },
         1, 0, hello, {11, 11}, false},
        {"typing after an undo drops the redo steps", "",
         [](HWND e, AppState&) {
             // The undo leaves "abc" with "def" to redo; typing "X" drops that. The redo that
             // follows must therefore do nothing, or "def" would come back into "abcX".
             Type(e, "abc");
             Caret(e, 3);
             Type(e, "def");
             UndoKey(e);
             Type(e, "X");
         },
         0, 1, "abcX", {4, 4}, true},
        {"undo three, redo two", "",
         [](HWND e, AppState&) {
             // Three steps, ending at 3, 7 and 13. Three undos empty the page, and two redos bring
             // back "one" and " two" with the caret at 7.
             Type(e, "one");
             Caret(e, 3);
             Type(e, " two");
             Caret(e, 7);
             Type(e, " three");
         },
         3, 2, "one two", {7, 7}, true},
        {"a restore from the earlier texts is one step", hello,
         [](HWND e, AppState&) {
             // The caret of a page just opened is at 0, so "!" goes in front. The undo takes back
             // the restore alone: the typing before it is a step of its own and stays, and the
             // caret goes to the end, at 12.
             Type(e, "!");
             RestoreEarlierText("an earlier text");
         },
         1, 0, "!hello world", {12, 12}, true},
        {"another program's change shown afresh is one step", hello,
         [](HWND, AppState& app) {
             // After the undo the page holds the old text while the file holds the other
             // program's, so the page counts as changed, and the save below writes the old text
             // over the file.
             test::WriteFileBytes(app.shownFile.path, "changed elsewhere, and longer");
             app.CheckPageFile();
         },
         1, 0, hello, {11, 11}, true},
        {"a long-line page", longPage,
         [longEnd](HWND e, AppState&) {
             // The five Backspaces take "abc" and then "nd" of "end", so the page ends two
             // characters short of its start. The undo brings back all five and the redo takes
             // them out again, which gives longEnd - 2.
             Caret(e, longEnd);
             Type(e, "abc");
             Backspace(e, 5);
         },
         1, 1, longPage.substr(0, longPage.size() - 2), {longEnd - 2, longEnd - 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left in the registry. It must come before WritePages, which
        // writes values under the page keys.
        test::ResetRegistry();
        WritePages(c.file);
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        c.edit(app.editControl, app);
        for (int i = 0; i < c.undos; ++i)
            EXPECT_TRUE(SendMessageA(app.editControl, EM_UNDO, 0, 0)) << "undo " << i + 1;
        // The result of a redo is not checked, since one case expects a redo to find nothing. An
        // undo, in contrast, must report that it did something.
        for (int i = 0; i < c.redos; ++i)
            RedoKey(app.editControl);
        // Read again, not kept from before the edit: an edit, an undo or a redo may move the page
        // to the other control.
        HWND edit = app.editControl;
        EXPECT_TRUE(c.text == Text(edit)) << Text(edit).substr(0, 80);
        EXPECT_EQ(c.selection, SelectionOf(edit));
        // Has to be looked at before the save below, since a save that writes the page clears the
        // flag.
        EXPECT_EQ(c.modified, app.textModified != 0);
        // What reaches the file: an unchanged page is not written.
        ASSERT_TRUE(app.SaveTextOrWarn());
        EXPECT_TRUE((c.modified ? c.text : c.file) == test::FileText(folder.File("A.txt")))
            << test::FileText(folder.File("A.txt")).substr(0, 80);
    }
}

TEST_F(UndoHistoryTest, HistoryStaysThroughSwitchHideSaveRenameAndTheMoveToTheOtherControl)
{
    WritePages("alpha", LongLine());
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ShowMainWindow(app.mainWindow);
    // The caret set to 5 and then to 9 makes " one" and " two" two steps, which the rest of the
    // test walks through; each later part depends on the text the part before it left.
    Caret(app.editControl, 5);
    Type(app.editControl, " one");
    Caret(app.editControl, 9);
    Type(app.editControl, " two");

    // To the long-line page, shown in the other control, and back.
    HWND wrapping = app.editControl;
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_NE(wrapping, app.editControl) << "the long-line page has the control that does not wrap";
    Caret(app.editControl, 0);
    // One step on the second page, left alone while the first is edited. It is undone much later,
    // to show that the two histories do not mix.
    Type(app.editControl, "long ");
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_EQ("alpha one two", Text(app.editControl));
    EXPECT_TRUE(app.UndoEdit()) << "after a page switch";
    EXPECT_EQ("alpha one", Text(app.editControl));
    EXPECT_EQ((Selection{9, 9}), SelectionOf(app.editControl));

    // Hidden (which saves) and shown again.
    HideMainWindow(app.mainWindow);
    EXPECT_EQ("alpha one", test::FileText(folder.File("A.txt")));
    ShowMainWindow(app.mainWindow);
    // The file has just been written by the program's own save. If this check took that for
    // another program's change, the text would be read anew as a further step, and the redo below
    // would be lost.
    app.CheckPageFile();
    EXPECT_TRUE(app.RedoEdit()) << "after a hide and show";
    EXPECT_EQ("alpha one two", Text(app.editControl));

    // An automatic save, then undo back to the text it wrote: unchanged.
    app.AutoSaveNow();
    // The save may run on another thread, so the file and the flag are settled after this wait and
    // not before.
    app.WaitForBackgroundSave();
    EXPECT_EQ("alpha one two", test::FileText(folder.File("A.txt")));
    EXPECT_EQ(0, app.textModified);
    // The flag follows the text last written and not the number of edits: one step back differs
    // from the file, and one step forward matches it again.
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_EQ(1, app.textModified) << "an undo is an edit";
    EXPECT_TRUE(app.RedoEdit());
    EXPECT_EQ(0, app.textModified) << "back at the text written";

    // An automatic save in a pause of typing shorter than two seconds: the
    // typing is still one step, and undo leaves it changed.
    Type(app.editControl, " three");
    app.AutoSaveNow();
    app.WaitForBackgroundSave();
    EXPECT_EQ(0, app.textModified);
    // Joins the step " three" is in, provided it comes within TypingPauseMs. The saved text then
    // lies inside a step, so neither undo nor redo can stop at it, and the flag stays 1 on both
    // sides.
    Type(app.editControl, " four");
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_EQ("alpha one two", Text(app.editControl)) << "both parts of the typing";
    EXPECT_EQ(1, app.textModified) << "the file holds \" three\"";
    EXPECT_TRUE(app.RedoEdit());
    EXPECT_EQ(1, app.textModified) << "the file does not hold \" four\"";
    EXPECT_TRUE(app.UndoEdit());

    // A rename keeps the history.
    ASSERT_TRUE(app.RenameCurrentPage("Renamed"));
    EXPECT_TRUE(app.UndoEdit()) << "after a rename";
    EXPECT_EQ("alpha one", Text(app.editControl));
    ASSERT_TRUE(app.SelectPage(1));
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_TRUE(app.UndoEdit()) << "after a rename and a switch";
    EXPECT_EQ("alpha", Text(app.editControl));

    // The long-line page's history in its own control.
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_TRUE(LongLine() == Text(app.editControl));
    EXPECT_FALSE(app.UndoEdit()) << "nothing more to undo there";

    // A page changed elsewhere while not shown no longer fits its steps.
    ASSERT_TRUE(app.SelectPage(0));
    // The redo step for this page would put "long " back at the start of a text it was not made
    // for. The steps are dropped when the page is shown and its file turns out to differ.
    test::WriteFileBytes(folder.File("B.txt"), "replaced by another program");
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_FALSE(app.RedoEdit());
    EXPECT_EQ("replaced by another program", Text(app.editControl));

    // A deleted page's steps go with it.
    ASSERT_TRUE(app.SelectPage(0));
    // Shows that the first page still holds steps, so that the zero after the delete means
    // something. The other page lost its own when its file was replaced.
    EXPECT_GT(app.undo.Bytes(), 0u);
    ASSERT_TRUE(app.DeletePage(0));
    EXPECT_FALSE(app.undo.NextRedo(app.pageList.GetCurrent()));
    EXPECT_EQ(0u, app.undo.Bytes());
}

TEST_F(UndoHistoryTest, FifteenHundredStepsKeepTheNewestThousand)
{
    WritePages("");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    std::string typed;
    // Setting the caret before every letter ends the step each time, although it stands there
    // already; without it the 1500 letters would run together into a few steps.
    for (int i = 0; i < 1500; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        Caret(edit, static_cast<DWORD>(i));
        Type(edit, std::string(1, c));
        typed += c;
    }
    ASSERT_EQ(typed, Text(edit));
    EXPECT_EQ(MaxStepsPerPage, app.undo.StepCount(app.pageList.GetCurrent()));
    int undone = 0;
    // Ends when the history has nothing left for the page. The first 500 letters then stay as
    // plain text, since their steps were dropped to keep the newest.
    while (app.UndoEdit())
        ++undone;
    EXPECT_EQ(1000, undone);
    EXPECT_EQ(typed.substr(0, 500), Text(edit)) << "the oldest 500 are gone";
    // The file is empty, and the undos stop at 500 letters, so no step leads back to what was
    // written and the page must stay marked as changed.
    EXPECT_EQ(1, app.textModified) << "the text written is out of reach";
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(app.RedoEdit());
    EXPECT_EQ(typed, Text(edit));
}

TEST_F(UndoHistoryTest, AnEightMegabytePasteIsUndoneAndRedone)
{
    // In the control that does not wrap, where eight megabytes lay out quickly.
    WritePages(LongLine());
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    // The paste goes in at the end of "short", on the first line, so the text around it must come
    // back on both sides.
    std::string big(8u * 1024 * 1024, 'p');
    ASSERT_TRUE(test::CopyToClipboard(big));
    Caret(edit, 5);
    SendMessageA(edit, WM_PASTE, 0, 0);
    ASSERT_EQ(LongLine().size() + big.size(), static_cast<size_t>(GetWindowTextLengthA(edit)));
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_TRUE(LongLine() == Text(edit));
    EXPECT_EQ((Selection{5, 5}), SelectionOf(edit));
    EXPECT_EQ(0, app.textModified);
    EXPECT_TRUE(app.RedoEdit());
    EXPECT_EQ(LongLine().size() + big.size(), static_cast<size_t>(GetWindowTextLengthA(edit)));
    const DWORD end = static_cast<DWORD>(5 + big.size());
    EXPECT_EQ((Selection{end, end}), SelectionOf(edit));
}

TEST(UndoCaps, AllPagesTogetherKeepSixtyFourMegabytesAndTheNewestStepAlways)
{
    UndoHistory history;
    Page pages[3];
    // Builds a step without any window or control. Each 'x' is one byte and one unit, so the two
    // sizes agree.
    auto step = [](LONG start, size_t size) {
        UndoStep made;
        made.start = start;
        made.inserted.assign(size, 'x');
        made.insertedUnits = static_cast<LONG>(size);
        return made;
    };
    // Three steps of 10 MB stay under the cap of a single page, but nine make 90 MB. Dropping the
    // three oldest, all on the first page, leaves 60 MB; a fourth dropped would leave 50 and fail
    // the lower bound below.
    const size_t ten = 10u * 1024 * 1024;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            history.Add(&pages[i], step(j, ten));
    // Nine steps of 10 MB: the oldest go until all pages hold at most 64 MB.
    EXPECT_LE(history.Bytes(), MaxBytesAllPages);
    EXPECT_GT(history.Bytes(), MaxBytesAllPages - ten - 1024 * 1024);
    EXPECT_EQ(0u, history.StepCount(&pages[0])) << "the first page's steps were the oldest";
    EXPECT_EQ(3u, history.StepCount(&pages[2]));
    // One page alone keeps 32 MB, and a step larger than every cap stays.
    history.Add(&pages[1], step(0, 40u * 1024 * 1024));
    // The second page would hold 70 MB, so its three older steps go, while the new one stays
    // although it alone is over the page's cap. With the third page's 30 MB that makes 70 again,
    // so that page gives up its oldest step: 40 + 20 = 60.
    EXPECT_EQ(1u, history.StepCount(&pages[1]));
    ASSERT_TRUE(history.NextUndo(&pages[1]));
    EXPECT_EQ(40u * 1024 * 1024, history.NextUndo(&pages[1])->inserted.size());
    EXPECT_LE(history.Bytes(), MaxBytesAllPages) << "the others made room for it";
    EXPECT_EQ(2u, history.StepCount(&pages[2])) << "its oldest step went";
}

TEST_F(UndoHistoryTest, UndoBringsItsPlaceIntoViewAndTheContextMenuGreysWhatWouldDoNothing)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    WritePages(text);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    ShowMainWindow(app.mainWindow);

    // Gives one digit for each greyed item, counted from the undo command: 0 undo, 1 redo, 2 cut,
    // 3 copy, 4 paste, 5 delete, 6 select all. Separators have no command of their own and are
    // passed over.
    auto states = [&] {
        HMENU menu = BuildEditMenu(edit);
        std::string greyed;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            UINT id = GetMenuItemID(menu, i);
            if (id != 0 && id != static_cast<UINT>(-1) && (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED))
                greyed += std::to_string(id - CMD_EDIT_UNDO);
        }
        // The menu belongs to no window, so nothing else would free it.
        DestroyMenu(menu);
        return greyed;
    };
    // Paste is greyed when there is no text to paste, so whatever an earlier test or program left
    // on the clipboard has to go first.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    // Undo, redo, cut, copy, paste and delete do nothing yet.
    EXPECT_EQ("012345", states());
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));

    const DWORD end = static_cast<DWORD>(text.size());
    Caret(edit, end);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    Type(edit, "the end");
    // Moves caret and view to the top, away from the typing, so that the check after the undo can
    // pass only if the undo itself scrolls to its place.
    Select(edit, 0, 0);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    ASSERT_EQ(0, SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_EQ("12345", states()) << "undo can";
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0)) << "the control's own question answers from the history";
    UndoKey(edit);
    EXPECT_EQ((Selection{end, end}), SelectionOf(edit));
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1900) << "the view follows the caret";
    EXPECT_EQ("02345", states()) << "redo can, undo not";
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    // An edit control's own undo keeps a single step and takes it back when asked twice. A true
    // result here would mean that this built-in undo still ran beside the program's history.
    EXPECT_FALSE(SendMessageA(edit, WM_UNDO, 0, 0)) << "nothing more to undo, and no second history";
    EXPECT_TRUE(text == Text(edit));
    Select(edit, 0, 4);
    test::CopyToClipboard("x");
    EXPECT_EQ("0", states()) << "a selection to cut, copy or delete, and text to paste";
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ("06", states()) << "all is selected already";

    // The items, their keys and their order, in the built-in language.
    HMENU menu = BuildEditMenu(edit);
    std::vector<std::string> items;
    // Read by position, as the separators have no command to ask by; they give the empty strings
    // in the expected list.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char item[64] = "";
        GetMenuStringA(menu, i, item, ARRAYSIZE(item), MF_BYPOSITION);
        items.push_back(item);
    }
    DestroyMenu(menu);
    const std::vector<std::string> expected = {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "",           "Cu&t\tCtrl+X",
                                               "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel", "",
                                               "Select &All\tCtrl+A"};
    EXPECT_EQ(expected, items);
}

// Under code page 932: double-byte characters typed (two WM_CHAR bytes, as an
// ANSI window gets them from the keyboard or Alt and the numeric keypad), from
// the input method, pasted, and deleted with Backspace and Delete come back
// and go again byte for byte.
class DoubleByteUndoTest : public UndoHistoryTest {};

TEST_F(DoubleByteUndoTest, CharactersAreUndoneAndRedoneWhole)
{
    // The bytes below are the characters meant under this code page alone, so the test stops at
    // once under another.
    ASSERT_EQ(932u, GetACP());
    // "表" ends in the byte of a backslash, "漢字" are two characters.
    const std::string hyou = "\x95\x5C", kan = "\x8A\xBF", ji = "\x8E\x9A", a = "\x82\xA0";
    const std::string start = "ab" + hyou + "cd";
    WritePages(start);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    // Asked of the control, since its positions need not count bytes: the text is six bytes but
    // five characters.
    const DWORD units = static_cast<DWORD>(SendMessageA(edit, EM_LINELENGTH, 0, 0));

    Caret(edit, units);
    for (char byte : kan)
        SendMessageA(edit, WM_CHAR, static_cast<BYTE>(byte), 1);
    // In an ANSI window WM_IME_CHAR carries a double-byte character in one message, the lead byte
    // in the high half and the trail byte in the low.
    SendMessageA(edit, WM_IME_CHAR, (static_cast<BYTE>(ji[0]) << 8) | static_cast<BYTE>(ji[1]), 1);
    ASSERT_TRUE(test::CopyToClipboard(a));
    SendMessageA(edit, WM_PASTE, 0, 0);
    ASSERT_EQ(start + kan + ji + a, Text(edit));
    Backspace(edit, 2);
    EXPECT_EQ(start + kan, Text(edit));
    Caret(edit, 2);
    Delete(edit, 1);
    EXPECT_EQ("abcd" + kan, Text(edit)) << "Delete takes the whole character";

    // The four steps backwards: the Delete, the two Backspaces, the paste, and last the typing, in
    // which the character from the keyboard and the one from the input method are one step.
    const std::vector<std::string> back = {start + kan, start + kan + ji + a, start + kan + ji, start};
    for (const std::string& expected : back) {
        ASSERT_TRUE(app.UndoEdit());
        EXPECT_EQ(expected, Text(edit));
    }
    EXPECT_EQ(0, app.textModified);
    EXPECT_EQ((Selection{units, units}), SelectionOf(edit)) << "where the typing began";
    const std::vector<std::string> again = {start + kan + ji, start + kan + ji + a, start + kan, "abcd" + kan};
    for (const std::string& expected : again) {
        ASSERT_TRUE(app.RedoEdit());
        EXPECT_EQ(expected, Text(edit));
    }
    ASSERT_TRUE(app.SaveTextOrWarn());
    EXPECT_EQ("abcd" + kan, test::FileText(folder.File("A.txt")));
}

// A lead byte that no trail byte follows (an input method that ends, a
// stray WM_CHAR) goes at the next key, a caret move or a focus change: the
// next character is itself, wherever the caret is then.
TEST_F(DoubleByteUndoTest, ALoneLeadByteGoesAtTheNextKeyACaretMoveOrAFocusChange)
{
    ASSERT_EQ(932u, GetACP());
    const char lead = '\x82';
    const std::string a = "\x82\xA0";   // a whole character: the pair still goes in whole
    WritePages("start");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    struct Case {
        const char* name;
        std::function<void()> between;   // after the lone lead byte
        std::string key;                 // then these characters
        std::string text;
    };
    // The cases share one page, each starting from the text the one before left, so their order
    // matters. The "!" typed below is what the first undoes; the pair of the second is what the
    // third erases; "x" at 0 leaves the caret at 1 for "y".
    const Case cases[] = {
        {"Ctrl+Z undoes", [] {}, "\x1A", "start"},
        {"a whole pair", [] {}, "\xA0", "start" + a},
        {"Backspace", [edit] { SendMessageA(edit, WM_KEYDOWN, VK_BACK, 1); }, "\b", "start"},
        {"a caret move", [edit] { Caret(edit, 0); }, "x", "xstart"},
        {"a focus change", [edit] { SendMessageA(edit, WM_KILLFOCUS, 0, 0); }, "y", "xystart"},
        {"Enter", [edit] { SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1); }, "\r", "xy\r\nstart"},
    };
    Caret(edit, 5);
    Type(edit, "!");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(edit, WM_CHAR, static_cast<BYTE>(lead), 1);
        c.between();
        for (char key : c.key)
            SendMessageA(edit, WM_CHAR, static_cast<BYTE>(key), 1);
        EXPECT_EQ(c.text, Text(edit));
    }
}

TEST_F(UndoHistoryTest, AnUndoWhileALongPageIsBeingSavedIsWrittenAfterIt)
{
    // Long enough for the automatic save to run beside the window's thread.
    std::string text;
    // Past BackgroundSaveBytes the automatic save goes to the writer's own thread, which the test
    // needs in order to undo while it runs.
    while (text.size() < BackgroundSaveBytes + 1024)
        text += "a line of the long page\r\n";
    WritePages(text);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    Caret(edit, 0);
    Type(edit, "x");
    app.AutoSaveNow();
    ASSERT_TRUE(app.autoSave.writer.Running());
    // Back at the text the file held before this save: unchanged for now...
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_EQ(0, app.textModified);
    // ...until the save has put the newer text there.
    app.WaitForBackgroundSave();
    EXPECT_EQ("x" + text, test::FileText(folder.File("A.txt")));
    // The finished save has put "x" in front of the text in the file, so the undone page differs
    // from it now. Were the flag still 0, the save below would write nothing and the undo would be
    // lost from the file.
    EXPECT_EQ(1, app.textModified);
    ASSERT_TRUE(app.SaveTextOrWarn());
    EXPECT_TRUE(text == test::FileText(folder.File("A.txt"))) << "the undone text reaches the file";
}

TEST_F(UndoHistoryTest, TheMoveToTheOtherControlByAnEditKeepsTheStepsBeforeItAndIsItselfAStep)
{
    WritePages("alpha", "b");
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ShowMainWindow(app.mainWindow);
    HWND wrapping = app.editControl;
    Caret(wrapping, 5);
    Type(wrapping, " one");

    // A paste of a line too long to wrap moves the page to the other control.
    const std::string line(WrapLineLimit + 10, 'L');
    ASSERT_TRUE(test::CopyToClipboard(line));
    SendMessageA(wrapping, WM_PASTE, 0, 0);
    // No messages are pumped before this: the move is done by the time the paste returns. The
    // steps belong to the page and not to a control, so the undos below go back across the move.
    ASSERT_NE(wrapping, app.editControl);
    ASSERT_TRUE("alpha one" + line == Text(app.editControl));
    Type(app.editControl, "!");
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_TRUE("alpha one" + line == Text(app.editControl));
    EXPECT_TRUE(app.UndoEdit()) << "the paste";
    EXPECT_TRUE("alpha one" == Text(app.editControl));
    EXPECT_TRUE(app.UndoEdit()) << "the typing before the move";
    EXPECT_TRUE("alpha" == Text(app.editControl));
    EXPECT_EQ(0, app.textModified);
    EXPECT_TRUE(app.RedoEdit());
    EXPECT_TRUE(app.RedoEdit());
    EXPECT_TRUE("alpha one" + line == Text(app.editControl));

    // Typing past the limit on the next page: the move waits for the key's
    // change to end, and the keys on both sides of it undo as typed.
    ASSERT_TRUE(app.SelectPage(1));
    wrapping = app.editControl;
    // Sets the text one short of the limit without the keys. Any steps the page has are then
    // forgotten, so that the undos below count from this text.
    SetWindowTextA(wrapping, std::string(WrapLineLimit - 1, 'w').c_str());
    app.undo.Forget(app.pageList.GetCurrent());
    Caret(wrapping, WrapLineLimit - 1);
    // "x" brings the line to the limit, which still wraps, and "y" takes it one past. Both are
    // sent before messages are pumped, so both reach the old control.
    Type(wrapping, "xy");
    test::Pump(200);
    ASSERT_NE(wrapping, app.editControl) << "the line passed the limit";
    // The end of the text: WrapLineLimit - 1 and the two typed. Setting the caret makes "z" a step
    // of its own, so the first undo takes it alone and the second takes "xy" together.
    Caret(app.editControl, WrapLineLimit + 1);
    Type(app.editControl, "z");
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_TRUE(std::string(WrapLineLimit - 1, 'w') + "xy" == Text(app.editControl));
    EXPECT_TRUE(app.UndoEdit());
    EXPECT_TRUE(std::string(WrapLineLimit - 1, 'w') == Text(app.editControl));
}
