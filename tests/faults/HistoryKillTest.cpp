// Killed while a version is kept: a select-all-and-type is saved at a hide,
// which keeps the replaced text in the page's earlier texts, and the process
// is ended at seeded moments. The page file holds the whole old or the whole
// new text, and every version is a whole earlier text.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <iostream>

namespace {
std::vector<std::string> VersionTexts(const std::string& folder)
{
    std::vector<std::string> texts;
    for (const std::string& name : test::FilesIn(folder))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            texts.push_back(faults::ReadShared(folder + "\\" + name));
    return texts;
}

// Starts the program on a page file of old, replaces the whole text by one
// letter, hides the window, which saves and keeps old as a version, and
// kills the program delay milliseconds after the hide.
void SlipAndKill(const std::string& folder, const std::string& old, DWORD delay, faults::Tally& tally)
{
    test::ResetRegistry();
    // The letter typed before the last kill, when its save did not end, no
    // longer fits the page file written since: it is kept as an earlier text.
    const bool told = faults::TypingLeft(folder, "Main");
    test::Program program(folder);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(told ? faults::ShowPastNotice(program) : program.ShowByHotKey());
    ASSERT_TRUE(test::WaitUntil([&] { return faults::TextLength(program.Edit()) == old.size(); }, 30000));
    test::PressKeys({VK_CONTROL, VK_END});
    test::PressKeys({VK_CONTROL, VK_SHIFT, VK_HOME});
    test::PressKeys({'X'});
    ASSERT_TRUE(test::WaitUntil([&] { return faults::TextLength(program.Edit()) == 1; }, 30000));
    test::SendChord({VK_ESCAPE});
    ++tally.tried;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < delay) {
    }
    tally.crashes += !program.Running();
    program.Kill();
}
}

TEST(HistoryKillTest, APageFileAndItsVersionsAreWholeAfterAKill)
{
    faults::Tally tally("killed while a version is kept");
    test::ResetRegistry();
    test::ScratchFolder folder;
    const std::string page = folder.File("Main.txt");
    const std::string history = folder.File("history\\Main");
    std::mt19937 random(faults::Seed());
    std::cout << "seed " << faults::Seed() << std::endl;
    // "x", typed before a kill that its save did not outlive, is kept as an
    // earlier text when the next round's page file replaced the one it fitted.
    std::vector<std::string> earlier = {"x"};
    const int kills = 8;
    int keptOld = 0, wroteNew = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // A text of its own each round, so that each save has one to keep.
        const std::string old = faults::Lines(static_cast<char>('a' + kill), 64u << 10);
        earlier.push_back(old);
        test::WriteFileBytes(page, old);
        SlipAndKill(folder.Path(), old, std::uniform_int_distribution<DWORD>(0, 40)(random), tally);

        faults::CountWhatTheKillLeft(old, "x", faults::ReadShared(page), keptOld, wroteNew, tally);
        for (const std::string& version : VersionTexts(history))
            EXPECT_TRUE(std::find(earlier.begin(), earlier.end(), version) != earlier.end())
                << "a torn version of " << version.size() << " bytes";
    }
    std::cout << "old text kept " << keptOld << ", new text written " << wroteNew << ", versions "
              << VersionTexts(history).size() << std::endl;
    // A whole run keeps the version: of a text of its own, as each round's.
    earlier.push_back(faults::Lines('z', 64u << 10));
    test::WriteFileBytes(page, earlier.back());
    test::ResetRegistry();
    const bool told = faults::TypingLeft(folder.Path(), "Main");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(told ? faults::ShowPastNotice(program) : program.ShowByHotKey());
    ASSERT_EQ(3, program.TabCount()) << "the history folder is no page";
    test::PressKeys({VK_CONTROL, VK_END});
    test::PressKeys({VK_CONTROL, VK_SHIFT, VK_HOME});
    test::PressKeys({'X'});
    test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(test::WaitUntil([&] { return faults::ReadShared(page) == "x"; }));
    std::vector<std::string> versions = VersionTexts(history);
    EXPECT_TRUE(std::find(versions.begin(), versions.end(), earlier.back()) != versions.end());
    program.Close();
    test::ResetRegistry();
}

namespace {
// Another program that writes the page file in place, as an editor that
// keeps the file's identity does: the same file, new bytes.
void WriteInPlace(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << GetLastError();
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
}

// Lines of 20 KB, which the page shows in its control that does not wrap.
std::string LongLines(char letter, size_t size)
{
    std::string text;
    const std::string line = std::string(20 * 1024, letter) + "\r\n";
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}
}

TEST(HistoryKillTest, NoKillLeavesAVersionThatAnInPlaceWriteOfThePageFileChanges)
{
    faults::Tally tally("killed while an 8 MB page keeps a version, then written in place");
    test::ResetRegistry();
    test::ScratchFolder folder;
    const std::string page = folder.File("Main.txt");
    const std::string history = folder.File("history\\Main");
    std::mt19937 random(faults::Seed() + 30);
    std::vector<std::string> earlier = {"x"};   // as in the test above
    const std::string inPlace = "written in place by another program";
    for (int kill = 0; kill < 6; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::string old = LongLines(static_cast<char>('a' + kill), 8u << 20);
        earlier.push_back(old);
        // A new file each round: the last round's page file may be what a
        // version shares, and must not be written in place here.
        DeleteFileA(page.c_str());
        test::WriteFileBytes(page, old);
        // The hide saves, and the shorter text keeps the 8 MB one as a version.
        SlipAndKill(folder.Path(), old, std::uniform_int_distribution<DWORD>(0, 120)(random), tally);

        const std::string left = faults::ReadShared(page);
        EXPECT_TRUE(left == old || left == "x") << left.size() << " bytes";
        WriteInPlace(page, inPlace);
        for (const std::string& version : VersionTexts(history)) {
            const bool whole = std::find(earlier.begin(), earlier.end(), version) != earlier.end();
            tally.bytesLost += whole ? 0 : static_cast<long long>(old.size());
            EXPECT_TRUE(whole) << "a version of " << version.size() << " bytes that is no earlier text";
        }
    }
    std::cout << "versions " << VersionTexts(history).size() << std::endl;
    test::ResetRegistry();
}

// What a kill between the keeping and the move left with an earlier build:
// the newest version a second name of the page file. The next start makes it
// a file of its own before anything could write the page file in place.
TEST(HistoryKillTest, AVersionStillASecondNameOfItsPageFileBecomesItsOwnAtStart)
{
    test::ResetRegistry();
    test::ScratchFolder folder;
    const std::string page = folder.File("Main.txt");
    const std::string history = folder.File("history\\Main");
    const std::string text = "the text a killed save was replacing";
    test::WriteFileBytes(page, text);
    CreateDirectoryA(folder.File("history").c_str(), nullptr);
    CreateDirectoryA(history.c_str(), nullptr);
    const std::string version = history + "\\2026-01-02 03-04-05.txt";
    ASSERT_TRUE(CreateHardLinkA(version.c_str(), page.c_str(), nullptr));
    const std::string other = history + "\\2026-01-01 00-00-00.txt";
    test::WriteFileBytes(other, "an older version");
    {
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.Close());
    }
    WriteInPlace(page, "written in place by another program");
    EXPECT_EQ(text, test::FileText(version)) << "the version is a file of its own";
    EXPECT_EQ("an older version", test::FileText(other));
    EXPECT_EQ("written in place by another program", test::FileText(page));
    test::ResetRegistry();
}
