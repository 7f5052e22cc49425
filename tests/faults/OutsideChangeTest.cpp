// Other programs write page files (a sync client, a second machine, an
// editor): quirpad shows their text when its own page is unchanged, keeps
// both versions in the page when the user changed the same line too, and
// never brings back a text that they deleted. Hides without typing write nothing.
#include "FaultSupport.h"
#include "store/ThisCopy.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
class OutsideChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        test::WriteFileBytes(Path(), "as read");
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        ASSERT_EQ("as read", program.EditText());
    }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    std::string Path() const { return folder.File("Main.txt"); }
    std::string Main() const { return faults::ReadShared(Path()); }
    void Hide()
    {
        test::PressKeys({VK_ESCAPE});
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
    }
    // Another program's write, with a time stamp that differs from the last one.
    void WriteElsewhere(const std::string& text)
    {
        Sleep(20);
        test::WriteFileBytes(Path(), text);
    }
    // Both versions of a line changed here and in the file, as the page keeps them.
    static std::string BothKept(const std::string& mine, const std::string& theirs)
    {
        return "<<<<<<< " + ThisMachineName() + "\r\n" + mine + "\r\n=======\r\n" + theirs +
               "\r\n>>>>>>> Main.txt\r\n";
    }
    // Files that keep another program's version beside a page file.
    std::vector<std::string> KeptVersions() const
    {
        std::vector<std::string> kept;
        for (const std::string& name : test::FilesIn(folder.Path()))
            if (name.find("Main (changed elsewhere ") == 0)
                kept.push_back(name);
        return kept;
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
};
}

TEST_F(OutsideChangeTest, AnUnchangedPageShowsTheOtherProgramsTextWhenShownAgain)
{
    faults::Tally tally("outside writes, unchanged page shown again");
    // Shown again by the hot key, then by a second start.
    struct Show {
        const char* what;
        std::function<bool()> run;
    } shows[] = {
        {"hot key", [&] { return program.ShowByHotKey(); }},
        {"second start", [&] {
             return test::RunToEnd(folder.File("quirpad.exe"), folder.Path()) == 0 &&
                    test::WaitUntil([&] { return program.IsShown(); });
         }},
    };
    for (const Show& show : shows) {
        SCOPED_TRACE(show.what);
        const std::string theirs = std::string("written elsewhere before the ") + show.what;
        // Selection and first line stay where they still fit.
        SendMessageA(program.Edit(), EM_SETSEL, 2, 4);
        Hide();
        WriteElsewhere(theirs);
        ++tally.tried;
        ASSERT_TRUE(show.run());
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == theirs; }));
        LRESULT selection = SendMessageA(program.Edit(), EM_GETSEL, 0, 0);
        EXPECT_EQ(2u, LOWORD(selection));
        EXPECT_EQ(4u, HIWORD(selection));
        EXPECT_FALSE(faults::FindWarning(program.ProcessId())) << "nothing to tell";
    }
    const std::string theirs = "written elsewhere before the second start";

    // Hides and shows without typing keep it, however often.
    for (int round = 0; round < 2; ++round) {
        Hide();
        ASSERT_TRUE(program.ShowByHotKey());
    }
    Hide();
    tally.bytesLost = static_cast<long long>(theirs.size() - faults::SameBytes(theirs, Main()));
    EXPECT_EQ(theirs, Main());
    EXPECT_TRUE(KeptVersions().empty());
}

TEST_F(OutsideChangeTest, AChangedPageAndAnOutsideWriteKeepBothAndWarnOnce)
{
    faults::Tally tally("outside writes, page changed too");
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" and typed");
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "as read and typed"; }));
    WriteElsewhere("their version");
    ++tally.tried;
    // The hide or the automatic save keeps both in the page; the user hears
    // of it once, now or when the window shows again.
    Hide();
    const std::string both = BothKept("as read and typed", "their version");
    ASSERT_TRUE(test::WaitUntil([&] { return Main() == both; })) << Main();
    std::string warning;
    if (!test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 500)) {
        test::SendChord({VK_SCROLL});
        test::PressKeys({VK_SCROLL});
    }
    warning = faults::WaitForWarning(program.ProcessId());
    EXPECT_TRUE(KeptVersions().empty()) << "nothing beside the page";
    EXPECT_NE(std::string::npos, warning.find("\nMain")) << "names the page: " << warning;
    ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
    if (Main().find("as read and typed") == std::string::npos)
        tally.bytesLost += 17;
    if (Main().find("their version") == std::string::npos)
        tally.bytesLost += 13;

    if (!program.IsShown()) {
        ASSERT_TRUE(program.ShowByHotKey());
    }
    EXPECT_EQ(both, program.EditText());
    Hide();
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 1000))
        << "told once";
    EXPECT_TRUE(KeptVersions().empty());
    EXPECT_EQ(both, Main());
}

TEST_F(OutsideChangeTest, AFileDeletedWhileItsPageIsShownDoesNotComeBack)
{
    faults::Tally tally("outside writes, file deleted while shown");
    ++tally.tried;
    ASSERT_TRUE(DeleteFileA(Path().c_str()));
    Hide();
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_TRUE(test::WaitUntil([&] { return program.EditText().empty(); })) << "shows the page as its file is";
    Hide();
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
    ASSERT_TRUE(program.Close());
    EXPECT_FALSE(test::FileExists(Path())) << "the stale text is not written back";
    tally.bytesLost += test::FileExists(Path()) ? 1 : 0;
}

TEST_F(OutsideChangeTest, AHideAfterASaveWritesNothing)
{
    faults::Tally tally("hides after a save");
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" typed");
    // The automatic save writes it while the window stays shown.
    ASSERT_TRUE(test::WaitUntil([&] { return Main() == "as read typed"; }));
    const FILETIME saved = test::LastWriteTime(Path());
    Sleep(20);
    ++tally.tried;
    Hide();
    ASSERT_TRUE(program.ShowByHotKey());
    Hide();
    const FILETIME now = test::LastWriteTime(Path());
    EXPECT_EQ(0, CompareFileTime(&saved, &now)) << "the file's time stays";
    EXPECT_EQ("as read typed", Main());
}

TEST_F(OutsideChangeTest, AWriteThatKeepsTheSizeAndTheTimeIsSeen)
{
    faults::Tally tally("outside writes keeping size and last-write time");
    // A copy that keeps times (cp -p, rsync -t, an unpacker): same size, the
    // page file's own last-write time put back.
    auto writeKeepingTime = [&](const std::string& text) {
        const FILETIME written = test::LastWriteTime(Path());
        Sleep(20);
        test::WriteFileBytes(Path(), text);
        HANDLE file = CreateFileA(Path().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
        CloseHandle(file);
        const FILETIME now = test::LastWriteTime(Path());
        ASSERT_EQ(0, CompareFileTime(&written, &now));
    };

    // An unchanged page shows their text when shown again.
    Hide();
    writeKeepingTime("AS READ");
    ++tally.tried;
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == "AS READ"; }));

    // A changed page keeps their version with the user's text.
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText("!");
    ASSERT_TRUE(test::WaitUntil([&] { return Main() == "AS READ!"; })) << "the automatic save";
    writeKeepingTime("theirs!!");
    test::TypeText("?");
    ++tally.tried;
    Hide();
    const std::string both = BothKept("AS READ!?", "theirs!!");
    EXPECT_TRUE(test::WaitUntil([&] { return Main() == both; })) << Main();
    EXPECT_TRUE(KeptVersions().empty());
    tally.bytesLost = Main().find("theirs!!") == std::string::npos ? 8 : 0;
}
