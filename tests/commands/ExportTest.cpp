// Ctrl+S on the real quirpad.exe: the save dialog, the ".txt" rule and the file written.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        test::WriteFileBytes(folder.File("Main.txt"), "saved text");
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
    }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }

    // Ctrl+S; the save dialog with the keyboard focus in its file name field.
    HWND OpenSaveDialog() const
    {
        test::PressKeys({VK_CONTROL, 'S'});
        return WaitForSaveDialog();
    }

    HWND WaitForSaveDialog() const
    {
        HWND dialog = nullptr;
        test::WaitUntil([&] {
            dialog = test::FindDialog(program.ProcessId());
            return dialog && program.Focus() && IsChild(dialog, program.Focus());
        });
        return dialog;
    }

    // Puts path into the focused file name field and presses Enter.
    void Choose(const std::string& path) const
    {
        SendMessageA(program.Focus(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        test::PressKeys({VK_RETURN});
    }

    bool Closed(HWND dialog) const { return test::WaitUntil([&] { return !IsWindow(dialog); }); }

    // The export's files: everything in the folder but the program and the page file.
    std::vector<std::string> Exported(const std::string& where) const
    {
        std::vector<std::string> names = test::FilesIn(where);
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& n) { return n == "quirpad.exe" || n == "Main.txt"; }),
                    names.end());
        return names;
    }

    std::string Read(const std::string& path) const
    {
        std::string bytes;
        return test::ReadFileBytes(path, bytes) ? bytes : "<none>";
    }

    // The first dialog of the program other than except.
    HWND OtherDialog(HWND except) const
    {
        HWND found = nullptr;
        test::WaitUntil([&] {
            for (HWND window : test::ProcessWindows(program.ProcessId(), "#32770"))
                if (window != except && IsWindowVisible(window))
                    found = window;
            return found != nullptr;
        });
        return found;
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};
}

TEST_F(ExportTest, TheChosenPathGetsTxtUnlessItHoldsItAlready)
{
    CreateDirectoryA(folder.File("a.txt").c_str(), nullptr);
    CreateDirectoryA(folder.File("plain").c_str(), nullptr);
    struct Case {
        const char* typed;     // below the scratch folder
        const char* written;   // the one file that appears in the case's folder
    } cases[] = {
        {"plain\\note", "note.txt"},
        {"plain\\x.txt", "x.txt"},
        {"plain\\x.TXT", "x.TXT.txt"},   // letter case counts
        {"plain\\y.txt.bak", "y.txt.bak"},   // ".txt" anywhere in the path
        {"a.txt\\b", "b"},               // the folder's name holds ".txt"
    };
    test::TypeText("page text ");
    const std::string text = "page text saved text";
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == text; }));
    // The automatic save writes the page's own file; the exports must not touch it.
    ASSERT_TRUE(test::WaitUntil([&] { return Read(folder.File("Main.txt")) == text; }));
    const FILETIME pageWritten = test::LastWriteTime(folder.File("Main.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string typed = folder.File(c.typed);
        std::string where = typed.substr(0, typed.rfind('\\'));
        std::vector<std::string> before = Exported(where);
        HWND dialog = OpenSaveDialog();
        ASSERT_TRUE(dialog);
        Choose(typed);
        ASSERT_TRUE(Closed(dialog));
        std::string written = where + "\\" + c.written;
        EXPECT_TRUE(test::WaitUntil([&] { return Read(written) == text; }));
        std::vector<std::string> after = Exported(where);
        EXPECT_EQ(before.size() + 1, after.size()) << "one new file";
        EXPECT_NE(after.end(), std::find(after.begin(), after.end(), c.written)) << "named as it stands";
        DeleteFileA(written.c_str());
    }

    // The page's own file is not written by the exports.
    const FILETIME after = test::LastWriteTime(folder.File("Main.txt"));
    EXPECT_EQ(0, CompareFileTime(&pageWritten, &after));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(text, Read(folder.File("Main.txt")));
}

TEST_F(ExportTest, AnEmptyPageGivesAnEmptyFile)
{
    // The second page has no file yet.
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1 && program.EditText().empty(); }));
    HWND dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog);
    Choose(folder.File("empty"));
    ASSERT_TRUE(Closed(dialog));
    // Read once the program has closed it: an open file cannot be read.
    EXPECT_TRUE(test::WaitUntil([&] { return Read(folder.File("empty.txt")).empty(); }));
}

TEST_F(ExportTest, CancellingWritesNothing)
{
    HWND dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog);
    SendMessageA(program.Focus(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.File("cancelled").c_str()));
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(Closed(dialog));
    // The next Ctrl+S opens the dialog again: the export has ended, silently.
    dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog);
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(Closed(dialog));
    EXPECT_TRUE(Exported(folder.Path()).empty());
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyAfterAsking)
{
    struct Case {
        const char* typed;
        const char* file;
        bool ours;   // ".txt" comes after the dialog: the program asks, not the dialog
    } cases[] = {
        {"old.txt", "old.txt", false},
        {"report", "report.txt", true},
    };
    for (const Case& c : cases) {
        const std::string target = folder.File(c.file);
        test::WriteFileBytes(target, "old");
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(c.typed) + (answer == IDYES ? ", yes" : ", no"));
            HWND dialog = OpenSaveDialog();
            ASSERT_TRUE(dialog);
            Choose(folder.File(c.typed));
            HWND question = OtherDialog(dialog);
            ASSERT_TRUE(question) << "asks before replacing";
            if (c.ours) {
                EXPECT_NE(std::string::npos, test::DialogText(question).find(target)) << test::DialogText(question);
            }
            EXPECT_EQ("old", Read(target)) << "nothing written before the answer";
            PostMessageA(question, WM_COMMAND, answer, 0);
            if (answer == IDNO) {
                // Back in the save dialog, for another name; Esc ends the export.
                ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(question); }));
                dialog = WaitForSaveDialog();
                ASSERT_TRUE(dialog);
                test::PressKeys({VK_ESCAPE});
            }
            ASSERT_TRUE(Closed(dialog));
            EXPECT_TRUE(test::WaitUntil([&] { return Read(target) == (answer == IDYES ? "saved text" : "old"); }));
        }
    }
    std::vector<std::string> files = Exported(folder.Path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"old.txt", "report.txt"}), files) << "no temporary file is left";
}

TEST_F(ExportTest, TheDialogListsTextFilesAndRefusesAMissingFolder)
{
    HWND dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog);
    const int FileTypeList = 0x470;
    EXPECT_EQ("*.txt", test::WindowText(GetDlgItem(dialog, FileTypeList)));

    Choose(folder.File("missing\\x"));
    HWND refusal = OtherDialog(dialog);
    ASSERT_TRUE(refusal) << "the folder must exist";
    PostMessageA(refusal, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(refusal); }));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open for another choice";
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(Closed(dialog));
    EXPECT_TRUE(Exported(folder.Path()).empty());
    EXPECT_FALSE(test::FileExists(folder.File("missing")));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReported)
{
    // Held open without sharing, as another program may hold it.
    std::string target = folder.File("locked.txt");
    test::WriteFileBytes(target, "theirs");
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    HWND dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog);
    Choose(folder.File("locked"));
    ASSERT_TRUE(Closed(dialog));
    // "locked.txt" exists: the export asks first.
    HWND question = OtherDialog(dialog);
    ASSERT_TRUE(question);
    PostMessageA(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(question); }));
    HWND warning = nullptr;
    test::WaitUntil([&] { return (warning = test::FindDialog(program.ProcessId(), "Warning")) != nullptr; });
    ASSERT_TRUE(warning);
    std::string text = test::DialogText(warning);
    EXPECT_NE(std::string::npos, text.find(target)) << text;
    char reason[300] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_SHARING_VIOLATION, 0,
                   reason, ARRAYSIZE(reason), nullptr);
    std::string firstLine = std::string(reason).substr(0, std::string(reason).find_first_of("\r\n"));
    EXPECT_NE(std::string::npos, text.find(firstLine)) << text;
    PostMessageA(warning, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(warning); }));
    CloseHandle(held);
    EXPECT_EQ("theirs", Read(target));
}

TEST_F(ExportTest, APathAtTheDialogsLimitStillGetsItsExtension)
{
    // Folders below the scratch folder up to a chosen path of 259 characters.
    std::string path = folder.Path();
    while (path.size() < 259 - 20) {
        path += "\\" + std::string(std::min<size_t>(40, 259 - 20 - path.size()), 'f');
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    }
    std::string chosen = path + "\\" + std::string(259 - path.size() - 1, 'n');
    ASSERT_EQ(259u, chosen.size());
    HWND dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog);
    Choose(chosen);
    ASSERT_TRUE(Closed(dialog));
    // Written in full, or refused with the warning; never cut short or overrun.
    std::string name = chosen.substr(path.size() + 1) + ".txt";
    HWND warning = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] {
        warning = test::FindDialog(program.ProcessId(), "Warning");
        return warning || Read(chosen + ".txt") == "saved text";
    }));
    if (warning) {
        std::string text = test::DialogText(warning);
        EXPECT_NE(std::string::npos, text.find(chosen + ".txt")) << text;
        PostMessageA(warning, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(warning); }));
        EXPECT_TRUE(Exported(path).empty());
    } else {
        EXPECT_EQ(std::vector<std::string>{name}, Exported(path));
    }
    EXPECT_TRUE(program.Running());
}
