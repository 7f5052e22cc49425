// A page switch between long pages, in-process with the window shown: each
// page comes back with its whole text, its selection and its first visible
// line exactly as it was left, wherever in the text they were.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "app/MainWindow.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <string>

namespace {
// Long enough for thousands of wrapped lines; lines of varied lengths, and a
// line longer than the control is wide, so some source lines wrap.
std::string LongText(const char* name, size_t size)
{
    std::string text = std::string("page ") + name + "\r\n";
    for (unsigned line = 0; text.size() < size; ++line) {
        text += name + std::to_string(line);
        text += std::string(line % 7 == 3 ? 120 : 10 + line % 50, static_cast<char>('a' + line % 26));
        text += "\r\n";
    }
    text.resize(size - 2);
    return text + "\r\nz";
}

enum class Where { Start, Middle, End };

const char* Name(Where where)
{
    return where == Where::Start ? "start" : where == Where::Middle ? "middle" : "end";
}

struct View {
    DWORD selectBegin = 0;
    DWORD selectEnd = 0;
    LRESULT firstLine = 0;
    bool operator==(const View& other) const
    {
        return selectBegin == other.selectBegin && selectEnd == other.selectEnd && firstLine == other.firstLine;
    }
};

std::ostream& operator<<(std::ostream& out, const View& view)
{
    return out << "selection " << view.selectBegin << "-" << view.selectEnd << ", first line " << view.firstLine;
}

View ViewOf(HWND edit)
{
    View view;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&view.selectBegin),
                 reinterpret_cast<LPARAM>(&view.selectEnd));
    view.firstLine = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    return view;
}

// Puts the caret (with a selection in the middle) where a user would, and
// scrolls it into view as the keys do.
View MoveTo(HWND edit, Where where, size_t length)
{
    DWORD begin = where == Where::Start ? 0 : where == Where::Middle ? static_cast<DWORD>(length / 2) : length;
    DWORD end = where == Where::Middle ? begin + 40 : begin;
    SendMessageA(edit, EM_SETSEL, begin, end);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    // In the middle, the view also stands a few lines off the caret's line.
    if (where == Where::Middle)
        SendMessageA(edit, EM_LINESCROLL, 0, 3);
    return ViewOf(edit);
}

std::string Text(HWND edit)
{
    std::string text(GetWindowTextLengthA(edit) + 1, '\0');
    text.resize(GetWindowTextA(edit, &text[0], static_cast<int>(text.size())));
    return text;
}

class PageViewTest : public test::ProgramTest {};
}

namespace {
// Both pages of size, the window shown, every pair of places in turn.
void CheckSwitches(const test::ScratchFolder& folder, size_t size)
{
    test::ResetRegistry();
    const std::string texts[2] = {LongText("A", size), LongText("B", size)};
    test::WriteFileBytes(folder.File("A.txt"), texts[0]);
    test::WriteFileBytes(folder.File("B.txt"), texts[1]);
    for (const char* page : {"A", "B"})
        test::WriteString(test::PageKey(page), "FontName", "Courier New");
    test::WriteDword(test::MainKey, "width", 350);
    test::WriteDword(test::MainKey, "height", 450);

    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    ShowMainWindow(app.mainWindow);
    ASSERT_EQ(0, app.pageList.currentIndex);
    ASSERT_EQ(texts[0], Text(edit));
    HWND focus = GetFocus();

    const Where places[] = {Where::Start, Where::Middle, Where::End};
    for (Where left : places) {
        for (Where shown : places) {
            SCOPED_TRACE(std::string("leaving A at its ") + Name(left) + ", showing B at its " + Name(shown));
            // B's view is set where the case wants it, then A's.
            ASSERT_TRUE(app.SelectPage(1));
            View viewB = MoveTo(edit, shown, texts[1].size());
            ASSERT_TRUE(app.SelectPage(0));
            View viewA = MoveTo(edit, left, texts[0].size());

            ASSERT_TRUE(app.SelectPage(1));
            EXPECT_TRUE(texts[1] == Text(edit)) << "B's whole text";
            EXPECT_EQ(viewB, ViewOf(edit));
            const Page& recordA = *app.pageList.GetAt(0);
            EXPECT_EQ(viewA, (View{recordA.selectBegin, recordA.selectEnd, recordA.firstLine}))
                << "A's view as it was left";
            EXPECT_TRUE(IsWindowVisible(edit));
            EXPECT_EQ(focus, GetFocus()) << "the focus stays where it was";

            ASSERT_TRUE(app.SelectPage(0));
            EXPECT_TRUE(texts[0] == Text(edit)) << "A's whole text";
            EXPECT_EQ(viewA, ViewOf(edit));
            EXPECT_TRUE(IsWindowVisible(edit));
        }
    }
    // The ends were really reached: a test of starts alone would pass with any switch.
    SendMessageA(edit, EM_SETSEL, texts[0].size(), texts[0].size());
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(size / 200));
}
}

TEST_F(PageViewTest, BothPagesComeBackExactlyAsLeftFromAndToStartMiddleAndEnd)
{
    // A page a little over a screen, and one of thousands of lines.
    for (size_t size : {1024u, 200u * 1024u}) {
        SCOPED_TRACE(size);
        CheckSwitches(folder, size);
    }
}

TEST_F(PageViewTest, APageOfMegabytesHasItsWholeTextAndItsStoredViewAtStartAndAfterASwitch)
{
    // Megabytes of lines beside a small page.
    const std::string text = LongText("A", 4608u * 1024u);
    test::WriteFileBytes(folder.File("A.txt"), text);
    test::WriteFileBytes(folder.File("B.txt"), "b");
    for (const char* page : {"A", "B"})
        test::WriteString(test::PageKey(page), "FontName", "Courier New");
    const View stored{100000, 100040, 5000};
    test::WriteDword(test::PageKey("A"), "SelectBegin", stored.selectBegin);
    test::WriteDword(test::PageKey("A"), "SelectEnd", stored.selectEnd);
    test::WriteDword(test::PageKey("A"), "FirstLine", static_cast<DWORD>(stored.firstLine));
    test::WriteDword(test::MainKey, "width", 350);
    test::WriteDword(test::MainKey, "height", 450);

    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    EXPECT_TRUE(text == Text(edit)) << "the whole text, " << GetWindowTextLengthA(edit) << " of " << text.size();
    EXPECT_EQ(stored, ViewOf(edit)) << "the view stored for the page";
    EXPECT_FALSE(app.pageReadOnly);
    EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);

    // Left in the middle with the window shown, and shown again from the small page.
    ShowMainWindow(app.mainWindow);
    View left = MoveTo(edit, Where::Middle, text.size());
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("b", Text(edit));
    const unsigned changes = app.textGeneration;
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_TRUE(text == Text(edit)) << "the whole text again";
    EXPECT_EQ(left, ViewOf(edit));
    EXPECT_EQ(changes, app.textGeneration) << "the text read is no change of the user's";
}
