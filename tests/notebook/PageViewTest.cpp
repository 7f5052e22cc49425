// A page switch between long pages, in-process with the window shown: each
// page comes back with its whole text, its selection and its first visible
// line exactly as it was left, wherever in the text they were.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "app/LongLineView.h"
#include "app/MainWindow.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// A page's file and key, in the font the benchmark uses.
void WritePage(const test::ScratchFolder& folder, const std::string& name, const std::string& text)
{
    test::WriteFileBytes(folder.File(name + ".txt"), text);
    test::WriteString(test::PageKey(name), "FontName", "Courier New");
}

// The window of the benchmark's size.
void WriteWindowSize()
{
    test::WriteDword(test::MainKey, "width", 350);
    test::WriteDword(test::MainKey, "height", 450);
}
}

namespace {
// Both pages of size, the window shown, every pair of places in turn.
void CheckSwitches(const test::ScratchFolder& folder, size_t size)
{
    test::ResetRegistry();
    const std::string texts[2] = {LongText("A", size), LongText("B", size)};
    WritePage(folder, "A", texts[0]);
    WritePage(folder, "B", texts[1]);
    WriteWindowSize();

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
    WritePage(folder, "A", text);
    WritePage(folder, "B", "b");
    const View stored{100000, 100040, 5000};
    test::WriteDword(test::PageKey("A"), "SelectBegin", stored.selectBegin);
    test::WriteDword(test::PageKey("A"), "SelectEnd", stored.selectEnd);
    test::WriteDword(test::PageKey("A"), "FirstLine", static_cast<DWORD>(stored.firstLine));
    WriteWindowSize();

    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    EXPECT_TRUE(text == Text(edit)) << "the whole text, " << GetWindowTextLengthA(edit) << " of " << text.size();
    EXPECT_EQ(stored, ViewOf(edit)) << "the view stored for the page";
    EXPECT_FALSE(app.shownFile.readOnly);
    EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);

    // Left in the middle with the window shown, and shown again from the small page.
    ShowMainWindow(app.mainWindow);
    View left = MoveTo(edit, Where::Middle, text.size());
    ASSERT_TRUE(app.SelectPage(1));
    EXPECT_EQ("b", Text(edit));
    const unsigned changes = app.autoSave.generation;
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_TRUE(text == Text(edit)) << "the whole text again";
    EXPECT_EQ(left, ViewOf(edit));
    EXPECT_EQ(changes, app.autoSave.generation) << "the text read is no change of the user's";
}

namespace {
RECT PlaceOf(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool SamePlace(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

LOGFONTA FontOf(HWND control)
{
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

bool Wraps(HWND control)
{
    return !(GetWindowLongA(control, GWL_STYLE) & (ES_AUTOHSCROLL | WS_HSCROLL));
}
}

TEST_F(PageViewTest, APageWithALineTooLongToWrapScrollsSidewaysEveryOtherPageWraps)
{
    const std::string ordinary = LongText("A", 20 * 1024);
    const std::string tooLong = std::string(WrapLineLimit + 1, 'x') + "\r\nsecond line";
    const std::string justWraps = std::string(WrapLineLimit, 'y') + "\r\nsecond line";
    WritePage(folder, "A", ordinary);
    WritePage(folder, "B", tooLong);
    WritePage(folder, "C", justWraps);
    WriteWindowSize();

    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ShowMainWindow(app.mainWindow);
    const HWND wrapping = app.editControl;
    ASSERT_TRUE(Wraps(wrapping));
    const RECT place = PlaceOf(wrapping);
    const LOGFONTA font = FontOf(wrapping);

    ASSERT_TRUE(app.SelectPage(1));
    HWND unwrapped = app.editControl;
    ASSERT_NE(wrapping, unwrapped) << "B is shown in a control that does not wrap";
    EXPECT_FALSE(Wraps(unwrapped));
    EXPECT_TRUE(tooLong == Text(unwrapped));
    EXPECT_EQ(2, SendMessageA(unwrapped, EM_GETLINECOUNT, 0, 0)) << "its two lines, unwrapped";
    EXPECT_TRUE(SamePlace(place, PlaceOf(unwrapped))) << "in the place of the wrapping one";
    EXPECT_EQ(font.lfHeight, FontOf(unwrapped).lfHeight);
    EXPECT_STREQ(font.lfFaceName, FontOf(unwrapped).lfFaceName);
    EXPECT_EQ(unwrapped, GetDlgItem(app.mainWindow, IDC_PAGE_EDIT));
    EXPECT_TRUE(IsWindowVisible(unwrapped));
    EXPECT_FALSE(IsWindowVisible(wrapping));
    EXPECT_EQ(0, GetWindowTextLengthA(wrapping)) << "nothing kept in the control put away";
    EXPECT_EQ(unwrapped, GetFocus());

    // Typed in, saved at the switch; a line of the limit wraps.
    shell.Type("typed" + tooLong);
    ASSERT_TRUE(app.SelectPage(2));
    EXPECT_EQ("typed" + tooLong, test::FileText(folder.File("B.txt")));
    EXPECT_EQ(wrapping, app.editControl);
    EXPECT_TRUE(justWraps == Text(wrapping));
    EXPECT_GT(SendMessageA(wrapping, EM_GETLINECOUNT, 0, 0), 2) << "wrapped";
    EXPECT_TRUE(IsWindowVisible(wrapping));
    EXPECT_FALSE(IsWindowVisible(unwrapped));
    EXPECT_EQ(wrapping, GetDlgItem(app.mainWindow, IDC_PAGE_EDIT));
    EXPECT_EQ(wrapping, GetFocus());

    // A window sized while B shows gives the wrapping control that size too.
    ASSERT_TRUE(app.SelectPage(1));
    ASSERT_EQ(unwrapped, app.editControl);
    RECT frame;
    GetWindowRect(app.mainWindow, &frame);
    MoveWindow(app.mainWindow, frame.left, frame.top, 420, 500, TRUE);
    const RECT sized = PlaceOf(unwrapped);
    EXPECT_FALSE(SamePlace(place, sized));
    ASSERT_TRUE(app.SelectPage(0));
    EXPECT_EQ(wrapping, app.editControl);
    EXPECT_TRUE(SamePlace(sized, PlaceOf(wrapping)));
    EXPECT_TRUE(ordinary == Text(wrapping));
    EXPECT_FALSE(app.textModified);

    // Another program's write is shown afresh, in the control its lines need.
    test::WriteFileBytes(folder.File("A.txt"), tooLong);
    app.CheckPageFile();
    EXPECT_EQ(unwrapped, app.editControl);
    EXPECT_TRUE(tooLong == Text(unwrapped));
    EXPECT_TRUE(IsWindowVisible(unwrapped));
    EXPECT_FALSE(IsWindowVisible(wrapping));
    test::WriteFileBytes(folder.File("A.txt"), ordinary);
    app.CheckPageFile();
    EXPECT_EQ(wrapping, app.editControl);
    EXPECT_TRUE(ordinary == Text(wrapping));
    EXPECT_TRUE(IsWindowVisible(wrapping));
    EXPECT_FALSE(app.textModified);
}

namespace {
// The pixels of the edit control's frame (its border and scroll bar) as they
// stand on the screen.
std::vector<COLORREF> FramePixels(HWND edit)
{
    RECT outer;
    GetWindowRect(edit, &outer);
    POINT origin = {0, 0};
    ClientToScreen(edit, &origin);
    RECT client;
    GetClientRect(edit, &client);
    OffsetRect(&client, origin.x - outer.left, origin.y - outer.top);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const std::vector<COLORREF> whole = test::WindowPixels(edit);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            POINT at = {x, y};
            if (!PtInRect(&client, at))
                pixels.push_back(whole[y * width + x]);
        }
    return pixels;
}
}

TEST_F(PageViewTest, TheScrollBarOnTheScreenAfterASwitchIsTheShownPagesOwn)
{
    // Two long pages of one length, a longer one and one without a scroll bar.
    const char* const names[] = {"A", "B", "C", "D"};
    const size_t sizes[] = {20 * 1024, 20 * 1024, 60 * 1024, 5};
    for (int i = 0; i < 4; ++i) {
        WritePage(folder, names[i], LongText(names[i], sizes[i]));
        test::WriteDword(test::PageKey(names[i]), "Order", i);
    }
    WriteWindowSize();
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    HWND edit = app.editControl;
    ShowMainWindow(app.mainWindow);
    test::Pump(200);

    // Each step shows a page; the frame then on the screen must be what a
    // full redraw of the frame draws.
    struct Step {
        int page;
        Where where;   // where the page shown before is left
    };
    const Step steps[] = {{1, Where::Start}, {0, Where::Start},  {1, Where::Middle}, {0, Where::End},
                          {2, Where::Middle}, {3, Where::End},   {2, Where::Start},  {1, Where::End},
                          {1, Where::Start}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("to ") + names[step.page] + ", the page before left at its " + Name(step.where));
        MoveTo(edit, step.where, static_cast<size_t>(GetWindowTextLengthA(edit)));
        UpdateWindow(app.mainWindow);
        ASSERT_TRUE(app.SelectPage(step.page));
        UpdateWindow(app.mainWindow);
        test::Pump(50);
        const std::vector<COLORREF> shown = FramePixels(edit);
        RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump(50);
        EXPECT_TRUE(shown == FramePixels(edit)) << "the frame on the screen is the page's own";
    }
}
