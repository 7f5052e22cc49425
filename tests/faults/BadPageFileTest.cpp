// Bad page files: empty, a zero byte first, bytes 0x80 to 0xFF, lone line
// ends, a folder in the file's place, a very large file. Each page shows what
// its file holds up to the first zero byte, the program keeps answering, and
// a file is rewritten only with the bytes that the page shows; a page that
// cannot show its whole file warns and is read-only.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <iostream>

namespace {
using namespace std::string_literals;

std::string HighBytes()
{
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

struct PageFile {
    const char* page;       // pages stand in this order: the registry lists them sorted
    const char* what;
    bool folder;            // a folder stands where the file should be
    std::string bytes;
    std::string shown;      // what the page shows
    bool typed;             // the user adds "!" at the end before leaving
    bool readOnly;          // the window cannot hold the file whole
};

const PageFile pageFiles[] = {
    {"1", "empty", false, "", "", false, false},
    {"2", "a zero byte first", false, "\0hidden"s, "", false, true},
    {"3", "bytes 0x80 to 0xFF", false, HighBytes(), HighBytes(), true, false},
    {"4", "a lone carriage return", false, "one\rtwo", "one\rtwo", true, false},
    {"5", "a lone line feed", false, "one\ntwo", "one\ntwo", true, false},
    {"6", "a folder", true, "", "", false, true},
};

class BadPageFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    std::string File(const std::string& page) const { return folder.File(page + ".txt"); }
    std::string Text(const std::string& page) const { return faults::ReadShared(File(page)); }
    test::ScratchFolder folder;
};
}

TEST_F(BadPageFileTest, EachPageShowsItsFileAndWritesBackWhatItShows)
{
    faults::Tally tally("bad page files");
    for (const PageFile& file : pageFiles) {
        test::WriteDword(test::PageKey(file.page), "FirstLine", 0);
        if (file.folder)
            CreateDirectoryA(File(file.page).c_str(), nullptr);
        else
            test::WriteFileBytes(File(file.page), file.bytes);
    }
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(pageFiles)); ++i) {
        const PageFile& file = pageFiles[i];
        SCOPED_TRACE(file.what);
        ++tally.tried;
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == i; }));
        ASSERT_TRUE(faults::Responsive(program.Window()));
        if (file.readOnly) {
            std::string warning = faults::WaitForWarning(program.ProcessId());
            EXPECT_NE(std::string::npos, warning.find(File(file.page))) << warning;
            ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
        } else {
            EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 300));
        }
        EXPECT_EQ(file.readOnly, (GetWindowLongA(program.Edit(), GWL_STYLE) & ES_READONLY) != 0);
        EXPECT_EQ(file.page, program.TabText(i));
        EXPECT_EQ(file.shown, program.EditText());
        if (file.typed) {
            test::PressKeys({VK_CONTROL, VK_END});
            test::TypeText("!");
        }
        test::PressKeys({VK_CONTROL, VK_TAB});
    }
    ASSERT_TRUE(program.Close());
    tally.crashes += program.ExitCode() != 0;

    for (const PageFile& file : pageFiles) {
        SCOPED_TRACE(file.what);
        if (file.folder) {
            EXPECT_TRUE(GetFileAttributesA(File(file.page).c_str()) & FILE_ATTRIBUTE_DIRECTORY);
            continue;
        }
        // An unchanged page is never written, so a file's hidden bytes stay.
        std::string expected = file.typed ? file.shown + "!" : file.bytes;
        tally.bytesLost += static_cast<long long>(expected.size() - faults::SameBytes(expected, Text(file.page)));
        EXPECT_EQ(expected, Text(file.page));
    }
    EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());
}

// The edit control takes no more typing than its limit allows; a page longer
// than that limit must still take what the user types.
TEST_F(BadPageFileTest, ALongPageTakesWhatTheUserTypes)
{
    faults::Tally tally("bad page files, a page of 40000 bytes");
    const std::string text = faults::Lines('l', 40000);
    test::WriteFileBytes(File("Main"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_END});
    const std::string typed = " typed";
    test::TypeText(typed);
    ++tally.tried;
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
    const std::string expected = text + typed;
    tally.bytesLost = static_cast<long long>(expected.size() - faults::SameBytes(expected, Text("Main")));
    EXPECT_EQ(0, tally.bytesLost) << "the file holds " << Text("Main").size() << " bytes";
    ASSERT_TRUE(program.Close());
}

// Wine's edit control lays out about 1 MB of text in 5 s, so there the wait
// is bounded and the time seen is reported; on Windows the page must show.
TEST_F(BadPageFileTest, ASixtyFourMegabytePageNeitherCrashesNorLosesItsFile)
{
    faults::Tally tally("bad page files, 64 MB");
    const std::string text = faults::Lines('g', 64u << 20);
    test::WriteFileBytes(File("Info"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    ++tally.tried;
    DWORD start = GetTickCount();
    test::PressKeys({VK_CONTROL, VK_TAB});
    const DWORD bound = test::IsWine() ? 10000 : 60000;
    // Asked with a bounded wait first: a plain message would wait for the layout.
    bool shown = test::WaitUntil([&] { return faults::Responsive(program.Window(), 500) && program.SelectedTab() == 1; },
                                 bound);
    DWORD took = GetTickCount() - start;
    tally.crashes += !program.Running();
    ASSERT_TRUE(program.Running());
    if (shown) {
        std::cout << "the 64 MB page was shown after " << took << " ms" << std::endl;
        EXPECT_EQ(text.size(), faults::TextLength(program.Edit()));
    } else {
        std::cout << "the 64 MB page was not shown within " << bound << " ms; the program was still laying it out"
                  << std::endl;
        EXPECT_TRUE(test::IsWine()) << "on Windows the page shows within " << bound << " ms";
    }
    program.Kill();
    tally.bytesLost = static_cast<long long>(text.size() - faults::SameBytes(text, Text("Info")));
    EXPECT_EQ(0, tally.bytesLost) << "the page file is untouched";
}

// Run with the ANSI code page 932 (tests/CMakeLists.txt): text the code page
// carries, with second bytes that are a brace and a backslash elsewhere,
// stays an ordinary page, and typing writes it back whole.
class DoubleByteBadPageFileTest : public BadPageFileTest {};

TEST_F(DoubleByteBadPageFileTest, TextOfTheCodePageStaysEditable)
{
    faults::Tally tally("bad page files, Shift-JIS text under code page 932");
    ASSERT_EQ(932u, GetACP());
    const std::string text = "\x93\xFA\x96{\x8C\xEA\x82\xCC\x83\x81\x83\x82\r\n\x95\x5C";
    test::WriteFileBytes(File("Main"), text);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    ++tally.tried;
    EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 300));
    EXPECT_FALSE(GetWindowLongA(program.Edit(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(text, program.EditText());
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText("!");
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
    tally.bytesLost = static_cast<long long>(text.size() + 1 - faults::SameBytes(text + "!", Text("Main")));
    EXPECT_EQ(text + "!", Text("Main"));
    ASSERT_TRUE(program.Close());
}
