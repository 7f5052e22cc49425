// The real quirpad.exe in a folder whose name the ANSI code page cannot hold.
#include "Fixtures.h"
#include <gtest/gtest.h>

namespace {
class ProgramFolderTest : public test::ProgramTest {};

// A folder inside the scratch folder with Cyrillic letters in its name, which
// code page 1252 lacks; made, read and removed through the wide interfaces.
class ForeignFolder {
public:
    ForeignFolder(const std::string& parent, const wchar_t* name)
    {
        wchar_t wide[MAX_PATH] = L"";
        MultiByteToWideChar(CP_ACP, 0, parent.c_str(), -1, wide, ARRAYSIZE(wide));
        path = std::wstring(wide) + L"\\" + name;
        CreateDirectoryW(path.c_str(), nullptr);
    }
    ~ForeignFolder()
    {
        for (const std::wstring& file : Files())
            DeleteFileW((path + L"\\" + file).c_str());
        RemoveDirectoryW(path.c_str());
    }
    const std::wstring& Path() const { return path; }
    std::vector<std::wstring> Files() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

private:
    std::wstring path;
};

// The text of the warning box that the program shows next, or "" when none comes.
std::string NextWarning(const test::Program& program, HWND& box)
{
    if (!test::WaitUntil([&] { return (box = test::FindDialog(program.ProcessId(), "Warning")) != nullptr; }))
        return "";
    test::Pump(50);   // the box fills its texts after it shows
    return test::DialogText(box);
}

bool Answer(HWND box, int button)
{
    PostMessageA(box, WM_COMMAND, button, 0);
    return test::WaitUntil([&] { return !IsWindow(box); });
}
}

TEST_F(ProgramFolderTest, AFolderOutsideTheCodePageWarnsOnceAndTheProgramStillCloses)
{
    ASSERT_EQ(1252u, GetACP()) << "Cyrillic letters must be outside the code page";
    ForeignFolder place(folder.Path(), L"\x0437\x0430\x043F\x0456\x0441\x044B");
    test::Program program(place.Path());
    ASSERT_TRUE(program.Start());

    HWND box = nullptr;
    std::string warning = NextWarning(program, box);
    EXPECT_EQ(0u, warning.find("The name of quirpad's folder has letters")) << warning;
    EXPECT_NE(std::string::npos, warning.find(folder.Path())) << "names the folder: " << warning;
    ASSERT_TRUE(Answer(box, IDOK));
    EXPECT_FALSE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }, 1000))
        << "warns once";

    // The program can be used: typing, hiding (whose save fails without a word) and showing again.
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("kept in the window");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "kept in the window"; }));
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    EXPECT_FALSE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }, 500));
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ("kept in the window", program.EditText());

    // A close asks; Enter stays, the default.
    PostMessageA(program.Window(), WM_CLOSE, 0, 0);
    warning = NextWarning(program, box);
    EXPECT_EQ(0u, warning.find("The text of this bookmark could not be saved")) << warning;
    EXPECT_NE(std::string::npos, warning.find("Close quirpad all the same")) << warning;
    ASSERT_TRUE(test::WaitUntilActivated([&] { return GetForegroundWindow() == box; }));
    test::PressKeys({VK_RETURN});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(program.Running());
    EXPECT_EQ("kept in the window", program.EditText());

    // Closing again and choosing to lose the text ends the program.
    PostMessageA(program.Window(), WM_CLOSE, 0, 0);
    warning = NextWarning(program, box);
    EXPECT_NE(std::string::npos, warning.find("Close quirpad all the same")) << warning;
    ASSERT_TRUE(Answer(box, IDYES));
    ASSERT_TRUE(test::WaitUntil([&] { return !program.Running(); }));
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ(std::vector<std::wstring>{L"quirpad.exe"}, place.Files()) << "no page file anywhere else";
}

TEST_F(ProgramFolderTest, AFolderInsideTheCodePageGivesNoWarning)
{
    // Letters outside ASCII that code page 1252 holds.
    ForeignFolder place(folder.Path(), L"caf\x00E9 notes");
    test::Program program(place.Path());
    ASSERT_TRUE(program.Start());
    EXPECT_FALSE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }, 1000));
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("saved");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "saved"; }));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
    std::string text;
    EXPECT_TRUE(test::ReadFileBytes(program.folder + "\\Main.txt", text));
    EXPECT_EQ("saved", text);
}
