// The capture key of the real quirpad.exe: pressed while another program is
// in front, it adds the clipboard's text to its page and shows a note that
// takes neither the focus nor the window's place; chosen in "Hot key...".
#include "Fixtures.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

namespace {
constexpr DWORD CtrlAltJ = MAKELONG('J', MOD_CONTROL | MOD_ALT);
constexpr int ProbeId = 0x3500;

// Puts bytes of one format alone on the clipboard, as a program copies them.
bool CopyOnly(UINT format, const void* bytes, size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    bool set = SetClipboardData(format, memory) != nullptr;
    CloseClipboard();
    return set;
}

// UTF-16 text alone, as a Unicode program copies it.
bool CopyUnicodeOnly(const std::wstring& text)
{
    return CopyOnly(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// Something that is no text: a format of this test's own.
bool CopyNoText()
{
    return CopyOnly(RegisterClipboardFormatA("quirpad test data"), "\x01\x02\x03\x04", 4);
}

HWND NoteOf(DWORD processId)
{
    for (HWND window : test::ProcessWindows(processId, "QUIRPAD::NOTE"))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

class CaptureKeyTest : public test::ProgramTest {};
}

TEST_F(CaptureKeyTest, TheKeyAddsTheClipboardsTextAndANoteThatTakesNoFocus)
{
    test::WriteDword(test::MainKey, "captureKey", CtrlAltJ);
    test::WriteString(test::MainKey, "capturePage", "Info");
    test::WriteFileBytes(folder.File("Info.txt"), "kept line\r\n");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());

    struct Case {
        const char* clipboard;
        bool (*copy)();
        const char* note;
        const char* file;
    };
    const Case cases[] = {
        {"text", [] { return test::CopyToClipboard("copied text"); }, "Added to Info", "kept line\r\ncopied text"},
        // Converted to the code page (1252 here): what it lacks becomes "?",
        // and the note says how many; no look-alike stands in for a letter.
        {"Unicode only", [] { return CopyUnicodeOnly(L"caf\u00e9 \u0436"); },
         "Added, with 1 characters that this code page cannot hold", "kept line\r\ncopied text\r\ncaf\xe9 ?"},
        {"letters outside the code page", [] { return CopyUnicodeOnly(L"\u03a9 \u2713 \u6f22"); },
         "Added, with 3 characters that this code page cannot hold",
         "kept line\r\ncopied text\r\ncaf\xe9 ?\r\n? ? ?"},
        {"no text", CopyNoText, "Nothing to add", "kept line\r\ncopied text\r\ncaf\xe9 ?\r\n? ? ?"},
        {"empty text", [] { return test::CopyToClipboard(""); }, "Nothing to add",
         "kept line\r\ncopied text\r\ncaf\xe9 ?\r\n? ? ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        ASSERT_TRUE(c.copy());
        test::PressKeys({VK_CONTROL, VK_MENU, 'J'});
        HWND note = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; }));
        EXPECT_EQ(c.note, test::WideWindowText(note));
        EXPECT_TRUE(GetWindowLongA(note, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(c.file, PageText("Info"));
        EXPECT_EQ(other.Handle(), GetForegroundWindow()) << "the note took the focus";
        EXPECT_FALSE(IsWindowVisible(program.Window())) << "the window was shown";
        // Near the mouse pointer.
        POINT pointer;
        GetCursorPos(&pointer);
        RECT place;
        GetWindowRect(note, &place);
        EXPECT_LT(abs(place.left - pointer.x) + abs(place.top - pointer.y), 400);
        // Gone after about a second and a half, never having been active.
        DWORD shown = GetTickCount();
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(note); }, 5000));
        EXPECT_GE(GetTickCount() - shown, 800u);
        EXPECT_EQ(other.Handle(), GetForegroundWindow());
    }
    // A click where the note stands goes to the window beneath it.
    ASSERT_TRUE(test::CopyToClipboard("once more"));
    test::PressKeys({VK_CONTROL, VK_MENU, 'J'});
    HWND note = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; }));
    EXPECT_EQ(HTTRANSPARENT, SendMessageA(note, WM_NCHITTEST, 0, 0));
    EXPECT_TRUE(GetWindowLongA(note, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("kept line\r\ncopied text\r\ncaf\xe9 ?\r\n? ? ?\r\nonce more", PageText("Info"));
}

TEST_F(CaptureKeyTest, WithTheTimeAndDateEachLineStartsWithThemOnTheFirstPageWhenTheChosenIsGone)
{
    test::WriteDword(test::MainKey, "captureKey", CtrlAltJ);
    test::WriteDword(test::MainKey, "captureStamp", 1);
    // A page renamed or deleted since it was chosen: the first page stands in.
    test::WriteString(test::MainKey, "capturePage", "Gone page");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(test::CopyToClipboard("stamped"));
    test::PressKeys({VK_CONTROL, VK_MENU, 'J'});
    HWND note = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; }));
    EXPECT_EQ("Added to Main", test::WideWindowText(note)) << "the first page when the chosen one is gone";
    EXPECT_EQ(3, program.TabCount()) << "no page of the old name";
    std::string text = PageText("Main");
    SYSTEMTIME now;
    GetLocalTime(&now);
    char date[40];
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof(date));
    EXPECT_NE(std::string::npos, text.find(std::string(" ") + date + " stamped")) << text;
    EXPECT_EQ(text, program.EditText()) << "the shown page has it too";
    ASSERT_TRUE(program.Close());
}

TEST_F(CaptureKeyTest, ChosenInTheHotKeyDialogAndRefusedWhenTaken)
{
    ASSERT_TRUE(RegisterHotKey(nullptr, ProbeId, MOD_CONTROL | MOD_ALT, 'K'));
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), "Hot key")) != nullptr; }));
    EXPECT_EQ(0, SendDlgItemMessageA(dialog, IDC_CAPTURE_KEY, HKM_GETHOTKEY, 0, 0)) << "none by default";
    EXPECT_EQ(3, SendDlgItemMessageA(dialog, IDC_CAPTURE_PAGE, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, SendDlgItemMessageA(dialog, IDC_CAPTURE_PAGE, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("Add the time and date", test::WideWindowText(GetDlgItem(dialog, IDC_CAPTURE_STAMP)));

    // Typed, the held key would go to its holder; the control is set as typing would set it.
    SendDlgItemMessageA(dialog, IDC_CAPTURE_KEY, HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] {
        return test::DialogText(dialog).find("Ctrl+Alt+K is taken by another program") != std::string::npos;
    })) << test::DialogText(dialog);
    EXPECT_TRUE(IsWindow(dialog));
    DWORD stored = 0;
    EXPECT_FALSE(test::ReadDword(test::MainKey, "captureKey", stored)) << "nothing stored";

    SendDlgItemMessageA(dialog, IDC_CAPTURE_KEY, HKM_SETHOTKEY, MAKEWORD('J', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    SendDlgItemMessageA(dialog, IDC_CAPTURE_PAGE, CB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(dialog, IDC_CAPTURE_STAMP, BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(test::ReadDword(test::MainKey, "captureKey", stored));
    EXPECT_EQ(CtrlAltJ, stored);
    std::string page;
    ASSERT_TRUE(test::ReadString(test::MainKey, "capturePage", page));
    EXPECT_EQ("Temp", page);
    ASSERT_TRUE(test::ReadDword(test::MainKey, "captureStamp", stored));
    EXPECT_EQ(1u, stored);
    DWORD hotkey = 0;
    if (test::ReadDword(test::MainKey, "hotkey", hotkey)) {
        EXPECT_TRUE(hotkey == 0 || hotkey == VK_SCROLL) << "the show key is left as it was: " << hotkey;
    }

    // The new key works at once, and the show key still shows the window.
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    ASSERT_TRUE(test::CopyToClipboard("to temp"));
    test::PressKeys({VK_CONTROL, VK_MENU, 'J'});
    ASSERT_TRUE(test::WaitUntil([&] { return PageText("Temp").find("to temp") != std::string::npos; }));
    EXPECT_FALSE(IsWindowVisible(program.Window()));
    EXPECT_TRUE(program.ShowByHotKey());
    ASSERT_TRUE(program.Close());
    UnregisterHotKey(nullptr, ProbeId);
}

// "quirpad.exe /capture", which a Linux desktop's key binding runs, asks the
// running pad to do what the capture key does, and ends with 0 once the text
// is in the page file, 1 when there was nothing to add.
TEST_F(CaptureKeyTest, TheCaptureSwitchDoesWhatTheKeyDoesAndSaysSoInItsExitCode)
{
    test::WriteString(test::MainKey, "capturePage", "Info");
    test::WriteFileBytes(folder.File("Info.txt"), "kept line");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());
    struct Case {
        const char* clipboard;
        bool (*copy)();
        DWORD exitCode;
        const char* note;
    };
    const Case cases[] = {
        {"text", [] { return test::CopyToClipboard("from a binding"); }, 0, "Added to Info"},
        {"no text", CopyNoText, 1, "Nothing to add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        ASSERT_TRUE(c.copy());
        test::Process start;
        ASSERT_TRUE(start.Start(folder.File("quirpad.exe"), folder.Path(), "/capture"));
        ASSERT_TRUE(start.WaitForEnd(10000));
        EXPECT_EQ(c.exitCode, start.ExitCode());
        HWND note = nullptr;
        ASSERT_TRUE(test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; }));
        EXPECT_EQ(c.note, test::WideWindowText(note));
        EXPECT_EQ("kept line\r\nfrom a binding", PageText("Info"));
        EXPECT_EQ(other.Handle(), GetForegroundWindow()) << "the focus was taken";
        EXPECT_FALSE(IsWindowVisible(program.Window())) << "the window was shown";
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(note); }, 5000));
    }
    ASSERT_TRUE(program.Close());
}

// Another program that holds the clipboard open for a second is waited for;
// one that holds it past the wait is told as a busy clipboard, never as
// nothing to add.
TEST_F(CaptureKeyTest, AClipboardHeldOpenByAnotherProgramIsWaitedForOrToldBusy)
{
    test::WriteDword(test::MainKey, "captureKey", CtrlAltJ);
    test::WriteString(test::MainKey, "capturePage", "Info");
    test::WriteFileBytes(folder.File("Info.txt"), "kept line\r\n");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());
    struct Case {
        DWORD heldMs;
        const char* note;
        const char* file;
    };
    const Case cases[] = {
        {1000, "Added to Info", "kept line\r\nheld text"},
        {3500, "The clipboard is busy", "kept line\r\nheld text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heldMs) + " ms");
        ASSERT_TRUE(test::CopyToClipboard("held text"));
        ASSERT_TRUE(OpenClipboard(other.Handle()));
        const DWORD start = GetTickCount();
        test::PressKeys({VK_CONTROL, VK_MENU, 'J'});
        HWND note = nullptr;
        test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; },
                        c.heldMs - (GetTickCount() - start));
        CloseClipboard();
        ASSERT_TRUE(test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; }));
        EXPECT_EQ(c.note, test::WideWindowText(note));
        EXPECT_EQ(c.file, PageText("Info"));
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(note); }, 5000));
    }
    ASSERT_TRUE(program.Close());
}
