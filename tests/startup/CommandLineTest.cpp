// The real quirpad.exe started with /show, /quit and unknown switches, beside
// a running instance in each of its states and with none running.
#include "Fixtures.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {
// Starts quirpad.exe with a switch and checks the exit code of that start, the state of the
// instance beside it, and what page files and registry hold afterwards. A test::Program is that
// instance; Run starts the same executable from the same folder and waits for its end. Both are
// separate processes, so typed keys and posted messages take effect later, and the tests poll for
// each state before they build on it. Text that cannot be written comes from a directory standing
// where the page's file belongs, and removing it lets the next save succeed.
class CommandLineTest : public test::ProgramTest {
protected:
    std::string Exe() const { return folder.File("quirpad.exe"); }
    DWORD Run(const std::string& arguments, DWORD timeoutMs = 10000) const
    {
        return test::RunToEnd(Exe(), folder.Path(), arguments, timeoutMs);
    }

    // Shown, with "kept" typed on Main and a folder where its file should be,
    // so that the text cannot be written.
    void StartWithTextThatCannotBeSaved(test::Program& program)
    {
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        // A directory of the file's name makes opening that name for writing fail. It is made
        // after the start, so only later saves meet it.
        ASSERT_TRUE(CreateDirectoryA(folder.File("Main.txt").c_str(), nullptr));
        test::TypeText("kept");
        // The keys reach another process, so the edit text is polled. A quit sent earlier could
        // overtake the typing.
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "kept"; }));
    }
};

// Shown as the hot key shows it: visible, restored, in front, the text focused.
bool ShownWithTextFocused(test::Program& program)
{
    // Both conditions have to hold in the same poll: a window that is shown while the focus is
    // still elsewhere does not count.
    return test::WaitUntil([&] { return program.IsShown() && program.Focus() == program.Edit(); });
}

// A failed ASSERT returns only from this helper, so the caller has to look at HasFatalFailure
// before it goes on.
void HideWithEsc(test::Program& program)
{
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    // The window is now both hidden and iconic, so a later show has to undo both.
    ASSERT_TRUE(IsIconic(program.Window())) << "a hide minimises first";
}

void MinimiseWhilePinned(test::Program& program)
{
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_MENU, VK_UP});   // pinned, so the minimise does not hide it
    PostMessageA(program.Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return IsIconic(program.Window()); }));
    // Still visible though iconic: this is what sets the state apart from the one that HideWithEsc
    // leaves.
    ASSERT_TRUE(IsWindowVisible(program.Window()));
}
}

TEST_F(CommandLineTest, ShowBringsTheRunningWindowForwardFromEveryState)
{
    struct Case {
        const char* state;
        std::function<void(test::Program&)> prepare;
        const char* arguments;
    };
    // The rows also vary the spelling: slash or dash, and lower, upper or mixed case, all stand
    // for the same switch.
    const Case cases[] = {
        {"hidden since start-up", [](test::Program&) {}, "/show"},
        {"hidden since start-up, upper case and dash", [](test::Program&) {}, "-SHOW"},
        {"hidden after Esc", HideWithEsc, "/Show"},
        {"minimised while pinned", MinimiseWhilePinned, "-show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        c.prepare(program);
        // The prepare helpers assert in functions of their own, and their failure would otherwise
        // let the round go on from a wrong state.
        if (HasFatalFailure())
            return;
        // Another window is activated first, so that finding quirpad in front afterwards is the
        // work of the switch and not left over from the preparation.
        test::OtherWindow other;
        other.Activate();

        EXPECT_EQ(0u, Run(c.arguments));
        EXPECT_TRUE(ShownWithTextFocused(program)) << "visible " << IsWindowVisible(program.Window()) << ", iconic "
                                                   << IsIconic(program.Window());
        // Still one main window in the instance: the switch brought the old one forward and made
        // no second.
        EXPECT_EQ(1u, test::ProcessWindows(program.ProcessId(), "QUIRPAD").size());
        // The next round starts an instance of its own, so this one has to be gone by then.
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(0u, program.ExitCode());
    }
}

TEST_F(CommandLineTest, ShowWithNothingRunningStartsShown)
{
    test::Program program(folder.Path());
    // Here the switch goes to the instance itself; there is no second process whose exit code
    // could be checked.
    ASSERT_TRUE(program.Start("/show"));
    EXPECT_TRUE(ShownWithTextFocused(program));
    EXPECT_TRUE(program.Running()) << "this start is the instance";
    // The three pages of a start with empty settings; the next test finds them stored as Info,
    // Main and Temp.
    EXPECT_EQ(3, program.TabCount());
    // It hides and comes back as any instance does.
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    EXPECT_TRUE(program.ShowByHotKey());
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}

TEST_F(CommandLineTest, QuitEndsTheRunningInstanceWithItsTextSaved)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("typed before quit");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "typed before quit"; }));

    EXPECT_EQ(0u, Run("/QUIT", 15000));
    // Asked once, without polling, on purpose: the instance has to be gone already when the /quit
    // process returns.
    EXPECT_FALSE(program.Running()) << "the quit waits for the end";
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ("typed before quit", PageText("Main"));
    std::string version;
    EXPECT_TRUE(test::ReadString(test::MainKey, "version", version)) << "the settings are written as at a close";
    EXPECT_EQ((std::vector<std::string>{"Info", "Main", "Temp"}), test::SubkeyNames(test::PagesKey));
}

TEST_F(CommandLineTest, QuitWhileADialogIsOpenEndsTheInstanceWithItsTextSaved)
{
    struct Case {
        const char* dialog;
        UINT command;
    } cases[] = {
        {"page properties", CMD_PAGE_NEW},
        {"hot key", CMD_HOTKEY},
        {"about box", CMD_ABOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Each round leaves \"typed\" in Main.txt and settings in the registry. With the old text
        // on the page, the wait for exactly \"typed\" could fail.
        test::ResetRegistry();
        DeleteFileA(folder.File("Main.txt").c_str());
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        test::TypeText("typed");
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "typed"; }));
        PostMessageA(program.Window(), WM_SYSCOMMAND, c.command, 0);
        // The quit may only be sent once the dialog is up, or the round would test a plain quit.
        // No title is given, since the three dialogs differ in theirs.
        ASSERT_TRUE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }));

        EXPECT_EQ(0u, Run("/quit", 15000));
        EXPECT_FALSE(program.Running());
        EXPECT_EQ(0u, program.ExitCode());
        EXPECT_EQ("typed", PageText("Main"));
        EXPECT_TRUE(test::KeyExists(test::PagesKey));
    }
}

TEST_F(CommandLineTest, QuitThatCannotSaveEndsWithOneAndTheInstanceKeepsTheText)
{
    test::Program program(folder.Path());
    ASSERT_NO_FATAL_FAILURE(StartWithTextThatCannotBeSaved(program));

    // The time allowed is longer than the ten seconds after which a waiting quit gives up, so the
    // exit code 1 is its own answer and not a timeout here.
    EXPECT_EQ(1u, Run("/quit", 20000));
    EXPECT_TRUE(program.Running());
    // Looked up once, without waiting: the warning has to be open by the time the quit has given
    // up.
    HWND warning = test::FindDialog(program.ProcessId());
    ASSERT_NE(nullptr, warning) << "the close warned that the text could not be saved";
    PostMessageA(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    EXPECT_EQ("kept", program.EditText());

    // With the directory gone, the close can write the file; left in place, it would meet the same
    // failure again.
    RemoveDirectoryA(folder.File("Main.txt").c_str());
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("kept", PageText("Main"));
}

TEST_F(CommandLineTest, QuitWithNothingRunningEndsAtOnceAndStartsNothing)
{
    test::Program program(folder.Path());   // copied there, not started
    for (const char* arguments : {"/quit", "-Quit"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(0u, Run(arguments));
        EXPECT_EQ(nullptr, FindWindowA("QUIRPAD", nullptr));
        // No settings key and, below, no file beside the executable: the start ended before it set
        // up anything of an instance.
        EXPECT_FALSE(test::KeyExists(test::MainKey));
        EXPECT_EQ(std::vector<std::string>{"quirpad.exe"}, test::FilesIn(folder.Path()));
    }
}

TEST_F(CommandLineTest, AnUnknownSwitchShowsTheUsageAndStartsNothing)
{
    test::Program running(folder.Path());
    // The round without an instance has to come first: its check that no settings key exists would
    // mean nothing once an instance had run.
    for (bool withInstance : {false, true}) {
        if (withInstance) {
            ASSERT_TRUE(running.Start());
        }
        // In turn: an unknown word, a missing prefix, two switches at once, a known switch with a
        // letter too many, a double dash, and a prefix alone.
        for (const char* arguments : {"/hide", "show", "/show /quit", "/showx", "--show", "/"}) {
            SCOPED_TRACE(std::string(arguments) + (withInstance ? ", an instance runs" : ", none runs"));
            test::Process start;
            ASSERT_TRUE(start.Start(Exe(), folder.Path(), arguments));
            HWND usage = nullptr;
            // Searched by the id of the new process, so a dialog of the running instance cannot be
            // mistaken for the usage box.
            ASSERT_TRUE(test::WaitUntil([&] { return (usage = test::FindDialog(start.Id())) != nullptr; }));
            EXPECT_EQ("quirpad", test::WindowText(usage));
            std::string text = test::DialogText(usage);
            EXPECT_NE(std::string::npos, text.find("/show")) << text;
            EXPECT_NE(std::string::npos, text.find("/quit")) << text;
            EXPECT_TRUE(test::ProcessWindows(start.Id(), "QUIRPAD").empty());
            PostMessageA(usage, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(start.WaitForEnd(5000));
            EXPECT_EQ(1u, start.ExitCode());
            if (withInstance) {
                EXPECT_TRUE(running.Running());
                EXPECT_FALSE(IsWindowVisible(running.Window())) << "the running instance is left alone";
            } else {
                EXPECT_FALSE(test::KeyExists(test::MainKey));
            }
        }
    }
    ASSERT_TRUE(running.Close());
}

namespace {
// Runs exe with arguments and a pipe for its standard output, as the setup
// does; its exit code, and what it wrote in output.
DWORD RunForOutput(const std::string& exe, const std::string& folder, const std::string& arguments,
                   std::string& output)
{
    // TRUE makes both pipe ends inheritable, which the child needs in order to write to its end.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0))
        return static_cast<DWORD>(-1);
    // The reading end stays with this process; the child gets only the writing end.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION info = {};
    std::string commandLine = "\"" + exe + "\" " + arguments;
    BOOL started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                  &startup, &info);
    // This process has to close its own copy of the writing end before it reads. While any writing
    // handle is open, ReadFile waits for more and the loop below would not end.
    CloseHandle(write);
    DWORD code = static_cast<DWORD>(-1);
    if (started) {
        char buffer[256];
        DWORD got = 0;
        // Reading comes before the wait for the process, because a child that filled the pipe
        // would block until someone read. The loop ends when ReadFile fails after the last writing
        // handle is closed.
        while (ReadFile(read, buffer, sizeof(buffer), &got, nullptr) && got)
            output.append(buffer, got);
        WaitForSingleObject(info.hProcess, 20000);
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    CloseHandle(read);
    return code;
}
}

TEST_F(CommandLineTest, QuitIfSavedAnswersAtOnceThatATextCannotBeSavedAndNeverAsksToCloseWithoutIt)
{
    test::Program program(folder.Path());
    ASSERT_NO_FATAL_FAILURE(StartWithTextThatCannotBeSaved(program));

    // The quit that waits for an end gives up after ten seconds; this one is answered.
    DWORD started = GetTickCount();
    std::string named;
    EXPECT_EQ(3u, RunForOutput(Exe(), folder.Path(), "/quitifsaved", named));
    EXPECT_LT(GetTickCount() - started, 5000u) << "answered at once";
    EXPECT_EQ("Main", named) << "the page that could not be saved, for the setup to name";
    EXPECT_TRUE(program.Running());
    // Half a second for a box to appear. None is required, but one that does appear must not offer
    // to give up the text.
    test::Pump(500);
    if (HWND box = test::FindDialog(program.ProcessId())) {
        EXPECT_EQ(std::string::npos, test::DialogText(box).find("lose this text")) << test::DialogText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    }
    EXPECT_EQ("kept", program.EditText());

    // Once the text can be written, the same quit saves it and ends the instance.
    ASSERT_TRUE(RemoveDirectoryA(folder.File("Main.txt").c_str()));
    EXPECT_EQ(0u, Run("-QuitIfSaved", 20000));
    // Polled, unlike after /quit: this switch is not required to wait until the instance has
    // ended.
    EXPECT_TRUE(test::WaitUntil([&] { return !program.Running(); }));
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ("kept", PageText("Main"));
}
