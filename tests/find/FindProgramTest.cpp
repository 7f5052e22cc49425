// Find on the real quirpad.exe: the system's Find dialog driven with keys,
// F3 and Shift+F3, the search over every page, and the dialog beside the window.
#include "Fixtures.h"
#include "FindDriver.h"
#include "MarkedText.h"
#include "res/resource.h"
#include <dlgs.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {
using find::Marked;
using find::Parse;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return text;
}

class FindProgramTest : public test::ProgramTest {
protected:
    // Registry pages in this order, each with its text file.
    void StorePages(const std::vector<std::pair<std::string, std::string>>& pages) const
    {
        for (const auto& page : pages) {
            test::WriteDword(test::PageKey(page.first), "FirstLine", 0);
            test::WriteFileBytes(folder.File(page.first + ".txt"), page.second);
        }
    }

    bool Launch(test::Program& program) const { return program.Start() && program.ShowByHotKey(); }

    static bool SelectionIs(const test::Program& program, DWORD start, DWORD end)
    {
        return test::WaitUntil([&] { return test::SelectionOf(program) == test::Selection{start, end}; });
    }

    static std::string Describe(const test::Program& program)
    {
        test::Selection selection = test::SelectionOf(program);
        return "tab " + std::to_string(program.SelectedTab()) + ", selection " + std::to_string(selection.start) +
               "-" + std::to_string(selection.end);
    }

    // Whether the dialog's text field shows above everything else.
    static bool DialogOnTop(const test::FindDriver& find)
    {
        HWND field = GetDlgItem(find.Dialog(), edt1);
        POINT point = {5, 5};
        ClientToScreen(field, &point);
        return WindowFromPoint(point) == field;
    }

    // The text of the box that shows now; the box is then answered with OK.
    static std::string AnswerBox(const test::FindDriver& find)
    {
        HWND box = find.WaitForBox();
        if (!box)
            return "<no box>";
        std::string text = test::DialogText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        test::WaitUntil([&] { return !IsWindow(box); });
        return text;
    }
};
}

TEST_F(FindProgramTest, FindNextInThePageForwardUpWithMatchCaseAndWholeWord)
{
    const char text[] = "Cat cat_ category cat CAT concat cat.";
    test::WriteFileBytes(folder.File("Main.txt"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    ASSERT_EQ(text, program.EditText());
    const find::SearchCase cases[] = {
        {"Cat| [cat]_ category cat CAT concat cat.", "cat", false, false, true},
        {"Cat cat_| [cat]egory cat CAT concat cat.", "cat", true, false, true},
        {"Cat cat_| category [cat] CAT concat cat.", "cat", true, true, true},
        {"Cat cat_ category cat| [CAT] concat cat.", "cat", false, true, true},
        {"Cat cat_ category cat CAT| concat [cat].", "cat", true, true, true},
        {"Cat cat_ category [cat] CAT| concat cat.", "cat", true, false, false},
        {"Cat cat_ category cat [CAT] conc|at cat.", "cat", false, true, false},
        {"Cat cat_ category cat CAT con[cat]| cat.", "CAT", false, false, false},
        {"[Cat] cat_| category cat CAT concat cat.", "Cat", true, true, false},
    };
    for (const find::SearchCase& c : cases) {
        SCOPED_TRACE(c.Describe());
        Marked marked = Parse(c.marked);
        ASSERT_EQ(text, marked.text);
        test::Select(program, static_cast<DWORD>(marked.at), static_cast<DWORD>(marked.at));
        test::FindDriver find(program);
        ASSERT_TRUE(find.Open());
        find.Search(c.what, c.matchCase, c.wholeWord, c.down);
        EXPECT_TRUE(SelectionIs(program, static_cast<DWORD>(marked.start), static_cast<DWORD>(marked.end)))
            << Describe(program);
        EXPECT_TRUE(find.Close());
        EXPECT_TRUE(program.IsShown()) << "Esc in the dialog closes the dialog only";
    }
    EXPECT_EQ(0, program.SelectedTab());
    EXPECT_EQ(text, PageText("Main")) << "a search changes no text";
    ASSERT_TRUE(program.Close());
}

TEST_F(FindProgramTest, F3AndShiftF3RepeatTheLastSearchThroughEveryMatch)
{
    const std::string text = "cat Cat\r\ncategory\r\nconcat CAT";
    test::WriteFileBytes(folder.File("Main.txt"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));

    // Before any search F3 and Shift+F3 do nothing and say nothing.
    test::Select(program, 2, 2);
    test::PressKeys({VK_F3});
    test::PressKeys({VK_SHIFT, VK_F3});
    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());   // keys are handled in order: F3 has had its effect
    EXPECT_FALSE(find.BoxShown());
    EXPECT_TRUE((test::SelectionOf(program) == test::Selection{2, 2})) << Describe(program);

    find.Search("cat");
    std::vector<DWORD> matches;
    for (size_t at = Lower(text).find("cat"); at != std::string::npos; at = Lower(text).find("cat", at + 1))
        matches.push_back(static_cast<DWORD>(at));
    ASSERT_GE(matches.size(), 4u);
    const size_t count = matches.size();
    ASSERT_TRUE(SelectionIs(program, matches[1], matches[1] + 3)) << Describe(program);
    ASSERT_TRUE(find.Close());

    // On from the second match, around the page and back.
    for (size_t step = 1; step <= count; ++step) {
        DWORD at = matches[(1 + step) % count];
        test::PressKeys({VK_F3});
        EXPECT_TRUE(SelectionIs(program, at, at + 3)) << "F3 number " << step << ": " << Describe(program);
    }
    // Now on the second match again, and back.
    for (size_t step = 1; step <= count; ++step) {
        DWORD at = matches[(1 + count - step) % count];
        test::PressKeys({VK_SHIFT, VK_F3});
        EXPECT_TRUE(SelectionIs(program, at, at + 3)) << "Shift+F3 number " << step << ": " << Describe(program);
    }
    ASSERT_TRUE(program.Close());
}

TEST_F(FindProgramTest, SearchGoesOnInTheOtherPagesAndAround)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> pages;
        int start;            // page shown when the search begins
        const char* typed;    // typed at the start of that page first, unsaved
        bool down;
        int page;             // page of the match
        const char* marked;   // that page's text with the match in brackets
    } cases[] = {
        {"the next page, the changed page saved first", {{"A", "alpha"}, {"B", "beta"}, {"C", "a zebra here"}}, 0,
         "typed ", true, 2, "a [zebra] here"},
        {"around the last page to the first", {{"A", "zebra one"}, {"B", "beta"}, {"C", "gamma"}}, 2, "", true, 0,
         "[zebra] one"},
        {"up from the first page to the last", {{"A", "alpha"}, {"B", "zebra"}, {"C", "zebra, zebra"}}, 0, "", false,
         2, "zebra, [zebra]"},
        {"back to the start of the same page", {{"A", "zebra in A"}, {"B", "beta"}, {"C", "gamma"}}, 0, "", true, 0,
         "[zebra] in A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetRegistry();
        test::ScratchFolder pages;
        for (const auto& page : c.pages) {
            test::WriteDword(test::PageKey(page.first), "FirstLine", 0);
            test::WriteFileBytes(pages.File(page.first + ".txt"), page.second);
        }
        test::Program program(pages.Path());
        ASSERT_TRUE(Launch(program));
        for (int i = 0; i < c.start; ++i)
            test::PressKeys({VK_CONTROL, VK_TAB});
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == c.start; }));
        std::string typed = std::string(c.typed) + c.pages[c.start].second;
        if (*c.typed) {
            test::TypeText(c.typed);
            ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == typed; }));
        }
        // The caret after the first match of the starting page, if it has one.
        test::Select(program, 1, 1);

        test::FindDriver find(program);
        ASSERT_TRUE(find.Open());
        find.Search("zebra", false, false, c.down);
        Marked expected = Parse(c.marked);
        EXPECT_TRUE(test::WaitUntil([&] {
            return program.SelectedTab() == c.page && program.EditText() == expected.text &&
                   test::SelectionOf(program) ==
                       test::Selection{static_cast<DWORD>(expected.start), static_cast<DWORD>(expected.end)};
        })) << Describe(program);
        EXPECT_TRUE(find.IsShown()) << "the dialog stays open";
        EXPECT_TRUE(IsWindowVisible(program.Window()));
        EXPECT_EQ(typed, test::FileText(pages.File(c.pages[c.start].first + ".txt")))
            << "the page left holds its text, changed or not";
        ASSERT_TRUE(program.Close());
    }
}

TEST_F(FindProgramTest, OneBoxWhenNothingOrOnlyTheSelectionMatches)
{
    StorePages({{"A", "a zebra b"}, {"B", "beta"}, {"C", "gamma"}});
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());

    find.Search("lion");
    EXPECT_EQ("\"lion\" was not found in any page.", AnswerBox(find));
    // Keys reach the dialog again only once no other box is up.
    EXPECT_TRUE(find.SetOption(chx2, true)) << "one box only";
    EXPECT_FALSE(find.BoxShown());
    EXPECT_TRUE(find.SetOption(chx2, false));
    EXPECT_EQ(0, program.SelectedTab());
    ASSERT_TRUE(find.Close());

    // The selection, on one line, is the text to find; its only match is itself.
    test::Select(program, 2, 7);
    ASSERT_TRUE(find.Open());
    EXPECT_EQ("zebra", find.Text());
    find.FindNext();
    EXPECT_EQ("\"zebra\" was not found in any page but where it is selected.", AnswerBox(find));
    EXPECT_TRUE(SelectionIs(program, 2, 7));
    EXPECT_TRUE(find.IsShown());
    ASSERT_TRUE(find.Close());

    // A selection over two lines is not.
    test::Select(program, 0, 0);
    test::TypeText("x\n");
    test::Select(program, 0, 5);
    ASSERT_TRUE(find.Open());
    EXPECT_EQ("zebra", find.Text()) << "the last text to find stays";
    ASSERT_TRUE(find.Close());
    ASSERT_TRUE(program.Close());
}

TEST_F(FindProgramTest, UnsavedTextOfTheCurrentPageIsSearchedNotItsFile)
{
    StorePages({{"A", "old words"}, {"B", "beta"}});
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    // Held open, the page file keeps its old text through the automatic saves
    // that typing brings, so only the window holds what is typed.
    HANDLE hold = CreateFileA(folder.File("A.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    test::TypeText("zebra ");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "zebra old words"; }));
    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());
    find.Search("zebra");
    EXPECT_TRUE(SelectionIs(program, 0, 5)) << Describe(program);
    EXPECT_EQ(0, program.SelectedTab());
    EXPECT_EQ("old words", PageText("A")) << "the search writes nothing";

    // Words gone from the text are not found in the file they were saved to.
    find.Search("old");
    ASSERT_TRUE(SelectionIs(program, 6, 9));
    ASSERT_TRUE(find.Close());
    test::PressKeys({VK_DELETE});
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "zebra  words"; }));
    test::PressKeys({VK_F3});
    EXPECT_EQ("\"old\" was not found in any page.", AnswerBox(find));
    EXPECT_EQ("old words", PageText("A")) << "the file still has the word";
    CloseHandle(hold);
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("zebra  words", PageText("A"));
}

TEST_F(FindProgramTest, APageFileTooLargeToReadIsPassedOver)
{
    // B's file is more than a string of this 32-bit program can hold.
    StorePages({{"A", "alpha"}, {"B", ""}, {"C", "a zebra here"}});
    test::WriteSparseFile(folder.File("B.txt"), (1LL << 30) + 10);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    test::TypeText("typed ");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "typed alpha"; }));
    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());
    find.Search("zebra");
    EXPECT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 2 && test::SelectionOf(program) ==
                                                                              test::Selection{2, 7}; }))
        << Describe(program);
    ASSERT_TRUE(program.Running()) << "the search went past B";
    EXPECT_EQ("typed alpha", PageText("A")) << "the page left holds what was typed";
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(folder.File("B.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((1ULL << 30) + 10, (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow)
        << "B's file as it was";
    ASSERT_TRUE(find.Close());
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}

TEST_F(FindProgramTest, DialogStaysWithTheWindowHidesAndComesBackWithIt)
{
    test::WriteFileBytes(folder.File("Main.txt"), "one zebra");
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));

    // The dialog from the system menu item; its activation does not hide the window.
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_FIND, 0);
    test::FindDriver find(program);
    HWND dialog = nullptr;
    ASSERT_TRUE(test::WaitUntilActivated([&] {
        dialog = test::FindDialog(program.ProcessId());
        return dialog && GetForegroundWindow() == dialog;
    }));
    EXPECT_EQ(program.Window(), GetWindow(dialog, GW_OWNER));
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(program.IsShown());

    ASSERT_TRUE(find.Open());
    find.Search("zebra");
    ASSERT_TRUE(SelectionIs(program, 4, 9));
    EXPECT_TRUE(IsWindowVisible(program.Window())) << "the window stays while its dialog is active";

    // The window's own Esc hides both; Scroll Lock brings both back.
    test::ClickWindow(program.Edit(), {5, 5});
    ASSERT_TRUE(test::WaitUntilActivated([&] { return program.IsShown() && program.Focus() == program.Edit(); }));
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()) && !find.IsShown(); }));
    EXPECT_TRUE(IsWindow(find.Dialog()));
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_TRUE(test::WaitUntil([&] { return find.IsShown(); }));
    EXPECT_TRUE(program.IsShown()) << "the window, not the dialog, has the activation";
    EXPECT_TRUE(DialogOnTop(find)) << "above the window";

    // Turning to another program hides both as well.
    test::ClickWindow(GetDlgItem(find.Dialog(), edt1), {5, 5});
    ASSERT_TRUE(test::WaitUntil([&] { return GetForegroundWindow() == find.Dialog(); }));
    test::OtherWindow other;
    other.Activate();
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()) && !find.IsShown(); }));
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_TRUE(test::WaitUntil([&] { return find.IsShown(); }));
    ASSERT_TRUE(program.Close());
}

namespace {
// The match [start, end) of one line on the screen: from its first character
// to the place after its last, one line high.
RECT MatchRect(const test::Program& program, DWORD start, DWORD end)
{
    HWND edit = program.Edit();
    LRESULT from = SendMessageA(edit, EM_POSFROMCHAR, start, 0);
    LRESULT to = SendMessageA(edit, EM_POSFROMCHAR, end, 0);
    LRESULT line = SendMessageA(edit, EM_LINEFROMCHAR, start, 0);
    LRESULT next = SendMessageA(edit, EM_POSFROMCHAR, SendMessageA(edit, EM_LINEINDEX, line + 1, 0), 0);
    RECT match = {static_cast<short>(LOWORD(from)), static_cast<short>(HIWORD(from)), static_cast<short>(LOWORD(to)),
                  static_cast<short>(HIWORD(next))};
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&match), 2);
    return match;
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

using test::FrameOf;
using test::RectText;
}

TEST_F(FindProgramTest, TheDialogStandsBesideTheMatchItFoundAndWhereTheUserPutsIt)
{
    // One token per line, "a000z" to "a119z".
    std::string text;
    for (int line = 0; line < 120; ++line) {
        char row[32];
        snprintf(row, sizeof(row), "line %03d a%03dz\r\n", line, line);
        text += row;
    }
    test::WriteFileBytes(folder.File("Main.txt"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    HWND edit = program.Edit();
    RECT client = {};
    GetClientRect(edit, &client);
    // The last line shown whole.
    const int lastShown = HIWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(2, client.bottom - 4))) - 1;
    ASSERT_GT(lastShown, 10) << "the window shows a screen of lines";
    auto token = [](int line) {
        char name[8];
        snprintf(name, sizeof(name), "a%03dz", line);
        return std::string(name);
    };
    auto findLine = [&](test::FindDriver& find, int line) {
        test::Select(program, 0, 0);
        SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        find.Search(token(line));
        const DWORD start = static_cast<DWORD>(text.find(token(line)));
        EXPECT_TRUE(SelectionIs(program, start, start + 5)) << Describe(program);
        return MatchRect(program, start, start + 5);
    };

    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());
    const RECT opened = FrameOf(find.Dialog());
    for (int line : {0, lastShown / 2, lastShown}) {
        SCOPED_TRACE("line " + std::to_string(line));
        RECT match = findLine(find, line);
        EXPECT_EQ(0, SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)) << "the match was in view already";
        EXPECT_FALSE(Overlap(match, FrameOf(find.Dialog())))
            << "match " << RectText(match) << ", dialog " << RectText(FrameOf(find.Dialog())) << ", opened at "
            << RectText(opened);
    }

    // The user drags the dialog over the last line shown: it stays there while
    // a match is elsewhere, and leaves that line once a match is found there.
    const RECT before = FrameOf(find.Dialog());
    const RECT bottom = MatchRect(program, static_cast<DWORD>(text.find(token(lastShown))),
                                  static_cast<DWORD>(text.find(token(lastShown))) + 5);
    POINT grip = {before.left + 30, before.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    POINT to = {bottom.left + 30, bottom.top - 20 + (grip.y - before.top)};
    test::Drag(grip, to);
    ASSERT_TRUE(test::WaitUntil([&] { return Overlap(bottom, FrameOf(find.Dialog())); }))
        << "dragged to " << RectText(FrameOf(find.Dialog()));
    const RECT put = FrameOf(find.Dialog());
    RECT match = findLine(find, 1);
    EXPECT_FALSE(Overlap(match, put));
    const RECT kept = FrameOf(find.Dialog());
    EXPECT_TRUE(EqualRect(&put, &kept)) << "put at " << RectText(put) << ", now " << RectText(kept);
    match = findLine(find, lastShown);
    EXPECT_FALSE(Overlap(match, FrameOf(find.Dialog())))
        << "match " << RectText(match) << ", dialog " << RectText(FrameOf(find.Dialog()));
    EXPECT_TRUE(find.Close());
    ASSERT_TRUE(program.Close());
}

namespace {
// How many pixels of the match, as the screen shows it, are in the selection's colour.
// Rows from the top of the match's line, over its characters but the last,
// whose end has no position at the end of the text.
RECT DrawnMatch(const test::Program& program, DWORD start, DWORD end)
{
    LRESULT from = SendMessageA(program.Edit(), EM_POSFROMCHAR, start, 0);
    LRESULT to = SendMessageA(program.Edit(), EM_POSFROMCHAR, end - 1, 0);
    int top = static_cast<short>(HIWORD(from));
    return {static_cast<short>(LOWORD(from)), top + 2, static_cast<short>(LOWORD(to)), top + 10};
}

// Read from the screen: another process's window gives no pixels of its own.
size_t SelectedPixels(const test::Program& program, DWORD start, DWORD end)
{
    RECT match = DrawnMatch(program, start, end);
    MapWindowPoints(program.Edit(), nullptr, reinterpret_cast<POINT*>(&match), 2);
    const COLORREF selected = GetSysColor(COLOR_HIGHLIGHT);
    size_t count = 0;
    HDC screen = GetDC(nullptr);
    for (int y = match.top; y < match.bottom; ++y) {
        for (int x = match.left; x < match.right; ++x)
            count += GetPixel(screen, x, y) == selected;
    }
    ReleaseDC(nullptr, screen);
    return count;
}
}

TEST_F(FindProgramTest, TheMatchShowsSelectedWhileTheDialogHasTheFocusAndFindNextKeepsItsDirection)
{
    const std::string a = "zebra one\r\nzebra two";
    const std::string b = "a zebra in B";
    StorePages({{"A", a}, {"B", b}, {"C", "gamma"}});
    test::Program program(folder.Path());
    ASSERT_TRUE(Launch(program));
    test::Select(program, 1, 1);
    struct Step {
        int page;
        size_t start;
    };
    // Down from inside the first match, on in B, around past C to A, and on.
    const Step steps[] = {{0, a.rfind("zebra")}, {1, b.find("zebra")}, {0, 0}, {0, a.rfind("zebra")},
                          {1, b.find("zebra")}, {0, 0}};
    test::FindDriver find(program);
    ASSERT_TRUE(find.Open());
    HWND dialog = find.Dialog();
    HWND up = GetDlgItem(dialog, rad1);
    HWND down = GetDlgItem(dialog, rad2);
    HWND field = GetDlgItem(dialog, edt1);
    for (size_t i = 0; i < ARRAYSIZE(steps); ++i) {
        SCOPED_TRACE("search " + std::to_string(i + 1));
        if (i == 0) {
            find.Search("zebra", false, false, true);
        } else {
            find.FindNext();
        }
        const DWORD start = static_cast<DWORD>(steps[i].start);
        EXPECT_TRUE(test::WaitUntil([&] {
            return program.SelectedTab() == steps[i].page && test::SelectionOf(program) == test::Selection{start, start + 5};
        })) << Describe(program);
        EXPECT_EQ(dialog, GetForegroundWindow()) << "the dialog keeps the focus";
        HWND focus = test::FocusIn(dialog);
        EXPECT_NE(up, focus) << "a direction button took the focus";
        EXPECT_NE(down, focus) << "a direction button took the focus";
        EXPECT_EQ(BST_CHECKED, SendMessageA(down, BM_GETCHECK, 0, 0)) << "the search still runs down";
        EXPECT_EQ(BST_UNCHECKED, SendMessageA(up, BM_GETCHECK, 0, 0));
        // The match is drawn selected, not only selected.
        const RECT match = MatchRect(program, start, start + 5);
        EXPECT_FALSE(Overlap(match, FrameOf(dialog)));
        size_t pixels = 0;
        const RECT drawn = DrawnMatch(program, start, start + 5);
        const size_t area = static_cast<size_t>((drawn.right - drawn.left) * (drawn.bottom - drawn.top));
        ASSERT_GT(area, 20u);
        EXPECT_TRUE(test::WaitUntil([&] { return (pixels = SelectedPixels(program, start, start + 5)) * 4 >= area; }))
            << pixels << " of " << area << " pixels of the match in the selection's colour";
        if (i == 0) {
            // The user picked the direction with its Alt key; back to the text.
            test::ClickWindow(field, {3, 3});
            ASSERT_TRUE(test::WaitUntil([&] { return test::FocusIn(dialog) == field; }));
        }
    }
    EXPECT_TRUE(find.Close());
    ASSERT_TRUE(program.Close());
}
