// The real quirpad.exe started with /append beside a running instance, hidden
// or shown, and with none running: the page files' bytes, the tabs, the exit
// codes and the standard error, and a window that never comes forward.
#include "Fixtures.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// What one /append start gave back.
struct Result {
    // All bits set means no exit code was read: a start that failed or ran past its time keeps
    // this value, so a test that expects 0 or 1 fails instead of passing on a default.
    DWORD exitCode = ~0u;
    std::string error;   // its standard error
};

// Append runs a second process to its end while the instance a test may have started goes on
// running. It checks nothing itself, so a test has to look at the Result and then at the files,
// tabs and focus.
class AppendTest : public test::ProgramTest {
protected:
    // This only builds the path. The file is there once a test::Program has been made for the
    // folder, even one that is not started.
    std::string Exe() const { return folder.File("quirpad.exe"); }

    // Starts /append with input as its standard input and a file as its
    // standard error, and waits for its end.
    Result Append(const std::string& arguments, const std::string& input = "", DWORD timeoutMs = 30000)
    {
        // The count is shared by all tests in this process, so each call gets its own pair of
        // files, std1, std2 and so on, and never reads the errors of an earlier start.
        static int count = 0;
        std::string stem = scratch.File("std" + std::to_string(++count));
        // The whole input is on disk before the start, so the process reads a file with a definite
        // end. An empty input is at its end at once, and a large one cannot block as a pipe could.
        test::WriteFileBytes(stem + ".in", input);
        // TRUE makes both handles inheritable. Without it the started process could not use them
        // as its standard input and error.
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        HANDLE in = CreateFileA((stem + ".in").c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0,
                                nullptr);
        HANDLE err = CreateFileA((stem + ".err").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0,
                                 nullptr);
        Result result;
        test::Process start;
        if (start.StartWithHandles(Exe(), folder.Path(), "/append " + arguments, in, err)) {
            if (start.WaitForEnd(timeoutMs))
                result.exitCode = start.ExitCode();
            else
                start.Kill(0);
        }
        // This side's handles are closed before the error file is read back: while the one for
        // writing is open, an open that does not share writing would fail.
        CloseHandle(in);
        CloseHandle(err);
        test::ReadFileBytes(stem + ".err", result.error);
        return result;
    }

    // The program's window stayed as the user left it: hidden, and the other
    // window in front.
    void ExpectNotShown(test::Program& program, const test::OtherWindow& other)
    {
        // The checks do not stop at the first failure, so one run tells everything that went
        // wrong. The other window must have been brought to the front before the append, or the
        // second check proves nothing.
        EXPECT_FALSE(IsWindowVisible(program.Window())) << "the window was shown";
        EXPECT_EQ(other.Handle(), GetForegroundWindow()) << "the focus was taken";
        EXPECT_EQ(nullptr, test::FindDialog(program.ProcessId())) << "a box was shown";
    }

    // A test that lists the program's folder expects exactly the page files and the program there,
    // so these files must not be among them.
    test::ScratchFolder scratch;   // the starts' standard files, apart from the program's folder
};

// Closes an instance that a test did not start itself; true once it has ended.
bool CloseInstance(HWND window)
{
    // This stays 0 if the window is already gone. No process can be opened with that id, and the
    // result is then false.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The process is opened before the close is posted. Afterwards it could already have ended,
    // and its id could be unknown or belong to another process.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    PostMessageA(window, WM_CLOSE, 0, 0);
    bool ended = process && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    if (process)
        CloseHandle(process);
    return ended;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
}

TEST_F(AppendTest, AppendsLinesToTheFilesOfAHiddenPadWithoutShowingIt)
{
    // With no break at its end, this text shows whether the append adds one before its line.
    test::WriteFileBytes(folder.File("Info.txt"), "no line break at the end");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());

    // The cases run in order on one instance and build on each other: expected is the whole page
    // file after that append, not just the new part.
    struct Case {
        const char* arguments;
        const char* input;
        const char* page;
        const char* expected;
    };
    const Case cases[] = {
        // The shown page (hidden with the window), a page in letters of another case.
        {"Main \"first line\"", "", "Main", "first line"},
        {"mAIN second", "", "Main", "first line\r\nsecond"},
        // A page that is not shown: its file, a line break added before the line.
        {"Info \"with \\\"quotes\\\"\"", "", "Info", "no line break at the end\r\nwith \"quotes\""},
        // The standard input, its line breaks made the page's.
        {"Temp -", "from input\nline two\n", "Temp", "from input\r\nline two\r\n"},
        {"Temp -", "after a break", "Temp", "from input\r\nline two\r\nafter a break"},
    };
    // The second Temp case gets no extra line break, because the first one's input ended with a
    // break: "line two\r\n" is followed directly by "after a break".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result result = Append(c.arguments, c.input);
        EXPECT_EQ(0u, result.exitCode) << result.error;
        EXPECT_EQ("", result.error);
        EXPECT_EQ(c.expected, PageText(c.page));
        ExpectNotShown(program, other);
    }
    EXPECT_EQ("first line\r\nsecond", program.EditText()) << "the shown page has its line too";
    // The text an append replaced is kept as an earlier text, as any save keeps it.
    std::vector<std::string> versions = test::FilesIn(folder.File("history\\Info"));
    // Info was appended to once, so one earlier text is kept. The test must stop here on any other
    // count, since versions[0] is read next.
    ASSERT_EQ(1u, versions.size());
    EXPECT_EQ("no line break at the end", test::FileText(folder.File("history\\Info\\" + versions[0])));
    // Still three tabs: "mAIN" found the page Main and did not make one of its own. The appends to
    // Info and Temp did not switch the selected tab either.
    EXPECT_EQ(3, program.TabCount());
    EXPECT_EQ(0, program.SelectedTab());
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("first line\r\nsecond", PageText("Main")) << "the close writes nothing else";
}

TEST_F(AppendTest, WithNothingRunningStartsTheInstanceHiddenAndEndsWithTheResult)
{
    test::Program copied(folder.Path());   // copied there, not started
    test::OtherWindow other;
    other.Activate();
    Result result = Append("Temp started");
    EXPECT_EQ(0u, result.exitCode) << result.error;
    EXPECT_EQ("started", PageText("Temp"));
    // Append has already waited for its process to end, so a window found now belongs to a
    // different process that stays behind.
    HWND window = FindWindowA("QUIRPAD", nullptr);
    ASSERT_NE(nullptr, window) << "an instance runs on";
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(other.Handle(), GetForegroundWindow());
    // The Program object did not start this instance, so the test has to end it, or it would still
    // be running for the tests that follow.
    EXPECT_TRUE(CloseInstance(window));
}

TEST_F(AppendTest, AShownPageWithUnsavedTypingGetsTheLineAfterItAndKeepsTheCaret)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("typed here");
    // Typed keys arrive some time later. The arrow keys below must not be pressed before the whole
    // text is in.
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "typed here"; }));
    // Two steps left take the caret from 10 to 8, between "typed he" and "re". That is why the X
    // typed later gives "typed heXre".
    test::PressKeys({VK_LEFT});
    test::PressKeys({VK_LEFT});
    // No pause long enough for the automatic save: the typing is unsaved.
    Result result = Append("Main \"from a script\"");
    EXPECT_EQ(0u, result.exitCode) << result.error;
    EXPECT_EQ("typed here\r\nfrom a script", PageText("Main")) << "both texts are in the file";
    EXPECT_EQ("typed here\r\nfrom a script", program.EditText());
    // With null pointers EM_GETSEL returns the start in the low word and the end in the high word.
    // Both being 8 means a caret with nothing selected; 16 bits are enough for a text this short.
    DWORD selection = static_cast<DWORD>(SendMessageA(program.Edit(), EM_GETSEL, 0, 0));
    EXPECT_EQ(8u, LOWORD(selection)) << "the caret stays where the user left it";
    EXPECT_EQ(8u, HIWORD(selection));
    EXPECT_TRUE(program.IsShown());
    EXPECT_EQ(program.Edit(), program.Focus());
    // Typing goes on where it was, and is saved as before.
    test::TypeText("X");
    ASSERT_TRUE(test::WaitUntil([&] { return PageText("Main") == "typed heXre\r\nfrom a script"; }, 15000))
        << PageText("Main");
    // A line too long to wrap moves the page to the control that scrolls
    // sideways before it goes in, so the window never stalls on it.
    const std::string line(13 * 1024, 'L');
    EXPECT_EQ(0u, Append("Main " + line).exitCode);
    // The comparison is made inside EXPECT_TRUE so that a failure does not print the 13 KB line.
    EXPECT_TRUE(PageText("Main") == "typed heXre\r\nfrom a script\r\n" + line);
    // The style tells which control holds the page now, and the focus has to have moved along with
    // the text.
    EXPECT_TRUE(GetWindowLongA(program.Edit(), GWL_STYLE) & WS_HSCROLL) << "the control that does not wrap";
    EXPECT_EQ(program.Edit(), program.Focus());
    ASSERT_TRUE(program.Close());
}

TEST_F(AppendTest, AMissingPageIsMadeAtTheEndOfTheTabsAndARefusedNameIsTold)
{
    // A file whose name begins with a device name. It must neither become a page, so the tab count
    // below is 4 and not 5, nor have its bytes changed.
    test::WriteFileBytes(folder.File("LPT1 decoy.txt"), "decoy");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());

    // A colon cannot be in a file name, so the page is made with a period in its place. The quotes
    // keep the name with its blank one argument.
    Result made = Append("\"Ideas: new\" \"an idea\"");
    EXPECT_EQ(0u, made.exitCode) << made.error;
    ASSERT_EQ(4, program.TabCount());
    EXPECT_EQ("Ideas. new", program.TabText(3)) << "named as the page dialog names it";
    EXPECT_EQ(0, program.SelectedTab()) << "the shown page stays";
    EXPECT_EQ("an idea", PageText("Ideas. new"));
    EXPECT_TRUE(test::KeyExists(test::PageKey("Ideas. new")));
    ExpectNotShown(program, other);

    // The lower case "nul" shows that letter case does not help a device name through. The quoted
    // empty string still counts as an argument, so it is refused as a name and not as a wrong
    // command line.
    for (const char* name : {"CON", "nul", "\"\""}) {
        SCOPED_TRACE(name);
        Result refused = Append(std::string(name) + " text");
        EXPECT_EQ(1u, refused.exitCode);
        EXPECT_TRUE(Contains(refused.error, "cannot be called")) << refused.error;
        EXPECT_EQ(4, program.TabCount());
        ExpectNotShown(program, other);
    }
    // Names whose files would be another name's or lie outside the folder:
    // refused with the page dialog's own words.
    for (const char* name : {"..", "\"??\"", "Main.", "\"Temp \""}) {
        SCOPED_TRACE(name);
        Result refused = Append(std::string(name) + " text");
        EXPECT_EQ(1u, refused.exitCode);
        EXPECT_TRUE(Contains(refused.error, "cannot have this name")) << refused.error;
        EXPECT_EQ(4, program.TabCount());
    }
    EXPECT_EQ("decoy", test::FileText(folder.File("LPT1 decoy.txt")));
    std::vector<std::string> files = test::FilesIn(folder.Path());
    std::sort(files.begin(), files.end());
    // Main, Info and Temp have no files because nothing was written to them, and the refused names
    // left none behind. The list is sorted first so that the order of the listing does not matter.
    EXPECT_EQ((std::vector<std::string>{"Ideas. new.txt", "LPT1 decoy.txt", "quirpad.exe"}), files);
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(std::vector<std::string>({"Ideas. new", "Info", "Main", "Temp"}), test::SubkeyNames(test::PagesKey));
}

TEST_F(AppendTest, APageThatCannotBeHeldWholeIsRefusedAndItsFileUntouched)
{
    // The length is given because a string made from the literal alone would end at the zero byte:
    // 5 letters, the zero and 6 letters make 12.
    const std::string zero("shown\0binary", 12);
    const std::string other("other\0binary", 12);
    test::WriteFileBytes(folder.File("Main.txt"), zero);    // the shown page, read-only
    test::WriteFileBytes(folder.File("Info.txt"), other);   // a page not shown
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    for (const char* page : {"Main", "Info"}) {
        SCOPED_TRACE(page);
        Result result = Append(std::string(page) + " line");
        EXPECT_EQ(1u, result.exitCode);
        EXPECT_TRUE(Contains(result.error, "cannot show its whole file")) << result.error;
        EXPECT_FALSE(IsWindowVisible(program.Window()));
    }
    ASSERT_TRUE(program.Close());
    // The files are compared after the close, so this also covers what the program writes when it
    // ends.
    EXPECT_EQ(zero, PageText("Main"));
    EXPECT_EQ(other, PageText("Info"));
}

TEST_F(AppendTest, StandardInputOverEightMegabytesIsRefusedAndUpToThemWritten)
{
    test::WriteFileBytes(folder.File("Info.txt"), "before");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    const size_t limit = 8 * 1024 * 1024;
    // One byte over the limit, so this and the next append test both sides of the boundary. They
    // get 60 seconds instead of the usual 30.
    Result over = Append("Info -", std::string(limit + 1, 'a'), 60000);
    EXPECT_EQ(1u, over.exitCode);
    EXPECT_TRUE(Contains(over.error, "8 MB")) << over.error;
    EXPECT_EQ("before", PageText("Info")) << "nothing written";

    Result whole = Append("Info -", std::string(limit, 'b'), 60000);
    EXPECT_EQ(0u, whole.exitCode) << whole.error;
    std::string text = PageText("Info");
    // The 8 are the six letters of "before" and the two bytes of the line break. The size is
    // checked on its own because the comparison below does not print the 8 MB texts when it fails.
    EXPECT_EQ(limit + 8, text.size());
    EXPECT_TRUE(text == "before\r\n" + std::string(limit, 'b')) << "the whole text, after a line break";
    ASSERT_TRUE(program.Close());
}

TEST_F(AppendTest, AWrongAppendLineShowsTheUsageAndEndsWithTwo)
{
    test::Program running(folder.Path());
    ASSERT_TRUE(running.Start());
    // In order: no page, no text, one argument too many, another switch in front, and another
    // switch behind with /append in capitals.
    for (const char* arguments : {"/append", "/append Main", "/append Main one two", "/show /append Main x",
                                  "/APPEND Main x /quit"}) {
        SCOPED_TRACE(arguments);
        test::Process start;
        // Append would not do here: the process waits for its usage box to be answered, so it
        // would run until the timeout.
        ASSERT_TRUE(start.Start(Exe(), folder.Path(), arguments));
        HWND usage = nullptr;
        // The lambda stores the handle it finds, so usage is set once the wait succeeds. The
        // search goes by the new process's id, so a box of the running instance would not count.
        ASSERT_TRUE(test::WaitUntil([&] { return (usage = test::FindDialog(start.Id())) != nullptr; }));
        EXPECT_TRUE(Contains(test::DialogText(usage), "/append")) << test::DialogText(usage);
        PostMessageA(usage, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(start.WaitForEnd(5000));
        EXPECT_EQ(2u, start.ExitCode());
        EXPECT_FALSE(IsWindowVisible(running.Window()));
    }
    ASSERT_TRUE(running.Close());
    // Four of the five command lines name Main, and none of them may have written to it.
    EXPECT_EQ("<none>", PageText("Main"));
}

TEST_F(AppendTest, TwentyAppendsAtOnceArriveWholeAsSeparateLines)
{
    // The first round sends all lines to one running instance. In the second the starts race, and
    // they must still end up with a single instance between them.
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "an instance runs" : "none runs");
        // Each round begins with no settings and no Log file. Otherwise the second would find the
        // 20 lines of the first besides its own 8.
        test::ResetRegistry();
        DeleteFileA(folder.File("Log.txt").c_str());
        test::Program program(folder.Path());
        if (running) {
            ASSERT_TRUE(program.Start());
        }
        test::OtherWindow other;
        other.Activate();
        const int count = running ? 20 : 8;
        // The vector holds pointers, so its growth moves only those and leaves the Process objects
        // where they are.
        std::vector<std::unique_ptr<test::Process>> starts;
        for (int i = 0; i < count; ++i) {
            starts.push_back(std::make_unique<test::Process>());
            ASSERT_TRUE(starts.back()->Start(Exe(), folder.Path(),
                                             "/append Log \"line " + std::to_string(i) + " of many words\""));
        }
        // Waiting begins only after all have been started. Waiting inside the loop above would run
        // them one after another and test nothing about simultaneous appends.
        for (auto& start : starts) {
            ASSERT_TRUE(start->WaitForEnd(60000));
            EXPECT_EQ(0u, start->ExitCode());
        }
        std::string text = PageText("Log");
        std::vector<std::string> lines;
        // Splits at the line breaks. Since at may equal the size, a text ending in a break gives
        // an empty last line: "a\r\n" becomes "a" and "", and the count below would then be wrong.
        for (size_t at = 0; at <= text.size();) {
            size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos)
                break;
            at = end + 2;
        }
        // The right number of lines, with each expected one found exactly once, leaves no room for
        // lost, doubled or mixed lines. Their order is left open, as the starts run side by side.
        ASSERT_EQ(static_cast<size_t>(count), lines.size()) << text;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "line " + std::to_string(i) + " of many words"))
                << text;
        std::vector<HWND> windows;
        HWND window = nullptr;
        // Each search goes on behind the window found before, so a second instance would be seen
        // too. FindWindowA would return just one.
        while ((window = FindWindowExA(nullptr, window, "QUIRPAD", nullptr)) != nullptr)
            windows.push_back(window);
        ASSERT_EQ(1u, windows.size()) << "one instance";
        EXPECT_FALSE(IsWindowVisible(windows[0]));
        EXPECT_EQ(other.Handle(), GetForegroundWindow());
        // This closes the instance in both rounds, whoever started it. The second round depends on
        // it, since none may be running then.
        EXPECT_TRUE(CloseInstance(windows[0]));
    }
}

TEST_F(AppendTest, WhileTheWindowIsShownARefusalIsToldInABoxThere)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    // Append returns although the box is still open in the running instance: the start ends with
    // its code without waiting for the user's answer.
    Result refused = Append("CON \"not for a device\"");
    EXPECT_EQ(1u, refused.exitCode);
    EXPECT_EQ("", refused.error) << "told in the window, not on the standard error";
    HWND box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (box = test::FindDialog(program.ProcessId())) != nullptr; }));
    EXPECT_TRUE(Contains(test::DialogText(box), "cannot be called \"CON\"")) << test::DialogText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // The box has to be gone before the program is asked to close below, and a posted message says
    // nothing about when that is.
    ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    EXPECT_EQ(3, program.TabCount());
    ASSERT_TRUE(program.Close());
}

// Another program's line is no typing of the user's: Ctrl+Z right after an
// append takes back the user's last typing and the line stays, in the page
// and in its file; a refused append leaves no step that could bring it in.
TEST_F(AppendTest, CtrlZAfterAnAppendTakesBackTheUsersTypingAndNeverTheLine)
{
    test::WriteFileBytes(folder.File("Main.txt"), "first");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    auto becomes = [&](const std::string& text) {
        return test::WaitUntil([&] { return program.EditText() == text; }, 3000);
    };
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" mine");
    ASSERT_TRUE(becomes("first mine"));

    // Refused: the page file is read-only, so the save fails and the line is
    // taken out again, told in a box over the window.
    SetFileAttributesA(folder.File("Main.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Result refused = Append("Main appended");
    SetFileAttributesA(folder.File("Main.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(1u, refused.exitCode);
    ASSERT_TRUE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }));
    PostMessageA(test::FindDialog(program.ProcessId()), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    ASSERT_TRUE(test::WaitUntilActivated([&] { return program.Focus() == program.Edit(); }));
    EXPECT_EQ("first mine", program.EditText());
    test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(becomes("first")) << program.EditText();
    test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(becomes("first")) << "no step of the refused line: " << program.EditText();
    test::PressKeys({VK_CONTROL, 'Y'});
    EXPECT_TRUE(becomes("first mine")) << program.EditText();

    // Accepted: the line goes in after the typing and is saved with it.
    Result accepted = Append("Main appended");
    EXPECT_EQ(0u, accepted.exitCode) << accepted.error;
    EXPECT_TRUE(becomes("first mine\r\nappended")) << program.EditText();
    EXPECT_EQ("first mine\r\nappended", PageText("Main"));
    test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(becomes("first\r\nappended")) << "the user's typing goes, the line stays: " << program.EditText();
    test::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(becomes("first\r\nappended")) << program.EditText();
    test::PressKeys({VK_CONTROL, 'Y'});
    EXPECT_TRUE(becomes("first mine\r\nappended")) << program.EditText();
    test::PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(becomes("first\r\nappended"));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("first\r\nappended", PageText("Main")) << "the saved text keeps the line";
}

// /append - under the code pages 1252, 1251 and 932 (the same test runs under
// each): each input is added as exactly its text in the page's code page, or
// refused with exit 1 and its reason, and the page shows whole afterwards.
TEST_F(AppendTest, StandardInputIsItsExactTextOrRefusedWithItsReason)
{
    const UINT page = GetACP();
    ASSERT_TRUE(page == 1252 || page == 1251 || page == 932) << page;
    const char* const refusedNotText = "no text";
    const char* const refusedNotHeld = "cannot hold";
    const char* const nothing = "Nothing to add";
    struct Case {
        const char* name;
        std::string input;
        // The line added under 1252, 1251 and 932; or, starting with '!', a
        // part of the reason it is refused.
        std::string added[3];
    };
    const std::string utf16Tea("\xFF\xFEt\0e\0a\0", 8);
    const std::string utf16Cafe("\xFF\xFE" "c\0a\0f\0\xE9\0", 10);
    const std::string sjisA = "\x82\xA0";
    auto refused = [](const char* why) { return std::string("!") + why; };
    const Case cases[] = {
        {"a zero byte", std::string("before\0after", 12),
         {refused(refusedNotText), refused(refusedNotText), refused(refusedNotText)}},
        {"UTF-16 with its mark", utf16Tea, {"tea", "tea", "tea"}},
        {"UTF-16 beyond ASCII", utf16Cafe, {"caf\xE9", refused(refusedNotHeld), refused(refusedNotHeld)}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFtea\n", {"tea\r\n", "tea\r\n", "tea\r\n"}},
        {"empty", "", {refused(nothing), refused(nothing), refused(nothing)}},
        {"UTF-8 German", "gr\xC3\xBC\xC3\x9F\n",
         {"gr\xFC\xDF\r\n", refused(refusedNotHeld), refused(refusedNotHeld)}},
        {"UTF-8 Russian", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         {refused(refusedNotHeld), "\xCF\xF0\xE8\xE2\xE5\xF2", "\x84\x50\x84\x82\x84\x79\x84\x72\x84\x75\x84\x84"}},
        {"the code page's own bytes", page == 1252 ? "caf\xE9" : page == 1251 ? "\xCF\xF0" : sjisA,
         {"caf\xE9", "\xCF\xF0", sjisA}},
        {"a lead byte before the line break", "dot\x95\n", {"dot\x95\r\n", "dot\x95\r\n", refused(refusedNotText)}},
    };
    const int column = page == 1252 ? 0 : page == 1251 ? 1 : 2;
    test::WriteFileBytes(folder.File("Main.txt"), "kept\r\n");
    std::string expected = "kept\r\n";
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& added = c.added[column];
        Result result = Append("Main -", c.input);
        if (added[0] == '!') {
            EXPECT_EQ(1u, result.exitCode);
            EXPECT_TRUE(Contains(result.error, added.substr(1))) << result.error;
        } else {
            EXPECT_EQ(0u, result.exitCode) << result.error;
            if (!expected.empty() && expected.back() != '\n')
                expected += "\r\n";
            expected += added;
        }
        EXPECT_EQ(expected, PageText("Main"));
    }
    // The page shows its whole file, and can be edited.
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ(expected, program.EditText());
    EXPECT_FALSE(GetWindowLongA(program.Edit(), GWL_STYLE) & ES_READONLY) << "the page shows its whole file";
    ASSERT_TRUE(program.Close());
}
