// Killed during a save: a large changed page is being written at a page switch
// or a hide when the process is ended; the page file then holds the whole old
// or the whole new text, and a temporary file left behind never shows.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <iostream>

namespace {
// The page size that the user works with. Wine's edit control needs about 2 s
// to lay out each MB of text, at every start, so under Wine the page is
// smaller; the save itself does not depend on the size.
size_t PageSize()
{
    return test::IsWine() ? (256u << 10) : (8u << 20);
}

enum class Trigger { PageSwitch, Hide };

// Milliseconds since construction, finer than the tick count.
class Clock {
public:
    Clock() { QueryPerformanceCounter(&start); }
    double Ms() const
    {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }
private:
    LARGE_INTEGER start;
};

// When the test ends the process: a while after the key that starts the save,
// at the first sign of the save on disk (a temporary file, or a change of the
// page file itself), or when the temporary file has grown to some size.
enum class Moment { AfterDelay, FirstSign, PartlyWritten };

class KillDuringSaveTest : public ::testing::TestWithParam<Trigger> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    std::string File(const char* name) const { return folder.File(name); }
    std::string PageText() const { return faults::ReadShared(File("Main.txt")); }
    // The size of a file, or -1 while there is none.
    LONGLONG Size(const char* name) const
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(File(name).c_str(), GetFileExInfoStandard, &data))
            return -1;
        return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    // Starts the program on the page file as it stands and checks that it
    // shows exactly that file: three pages, Main with the file's text. The
    // registry goes first, so that Main is the page shown.
    void StartOnPageFile(test::Program& program, const std::string& expected)
    {
        test::ResetRegistry();
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(faults::Responsive(program.Window(), 60000));
        ASSERT_EQ(3, program.TabCount()) << "a temporary file never shows as a page";
        ASSERT_EQ(expected.size(), faults::EditText(program.Edit()).size());
        ASSERT_TRUE(faults::EditText(program.Edit()) == expected) << "the page shows its file's text";
    }

    // What the program shows and holds, for failure messages.
    std::string State(const test::Program& program) const
    {
        DWORD_PTR flag = 0;
        std::string modified = "?";
        if (SendMessageTimeoutA(program.Edit(), EM_GETMODIFY, 0, 0, SMTO_ABORTIFHUNG, 5000, &flag))
            modified = flag ? "yes" : "no";
        return "page " + std::to_string(program.SelectedTab()) + " shown with " +
               std::to_string(faults::TextLength(program.Edit())) + " characters, changed " + modified +
               ", the page file holds " + std::to_string(Size("Main.txt")) + " bytes, " +
               faults::WindowState(program.Window());
    }

    // Deletes the text's first character, as the user does; the page is then
    // the old text without it.
    void ChangeText(test::Program& program, const std::string& old)
    {
        ASSERT_TRUE(program.ShowByHotKey());
        test::PressKeys({VK_CONTROL, VK_HOME});
        test::PressKeys({VK_DELETE});
        ASSERT_TRUE(test::WaitUntil([&] {
            return faults::TextLength(program.Edit()) == old.size() - 1;
        }));
    }

    // The key that starts the save, without the pause that PressKeys adds:
    // the moments below are counted from it.
    void StartSave()
    {
        if (GetParam() == Trigger::PageSwitch)
            test::SendChord({VK_CONTROL, VK_TAB});
        else
            test::SendChord({VK_ESCAPE});
    }

    test::ScratchFolder folder;
};

const char* MomentName(Moment moment)
{
    switch (moment) {
    case Moment::AfterDelay: return "after a delay";
    case Moment::FirstSign: return "at the first sign of the save";
    default: return "while the temporary file is written";
    }
}
}

TEST_P(KillDuringSaveTest, ThePageFileHoldsTheWholeOldOrTheWholeNewText)
{
    const bool pageSwitch = GetParam() == Trigger::PageSwitch;
    faults::Tally tally(std::string("killed during a save at a ") + (pageSwitch ? "page switch" : "hide"));
    const size_t size = PageSize();
    std::mt19937 random(faults::Seed() + (pageSwitch ? 0 : 1));
    std::cout << "page of " << size << " bytes, seed " << faults::Seed() << std::endl;
    std::string text = faults::Lines('a', size);
    test::WriteFileBytes(File("Main.txt"), text);

    // A save that runs to its end, to learn when it starts and ends on disk.
    double firstSign = 0, done = 0;
    {
        test::Program program(folder.Path());
        ASSERT_NO_FATAL_FAILURE(StartOnPageFile(program, text));
        ASSERT_NO_FATAL_FAILURE(ChangeText(program, text));
        const LONGLONG oldSize = static_cast<LONGLONG>(text.size());
        Clock clock;
        StartSave();
        while (Size("Main.txt.tmp") < 0 && Size("Main.txt") == oldSize && clock.Ms() < 30000) {
        }
        firstSign = clock.Ms();
        ASSERT_LT(firstSign, 30000) << "the key started no save: " << State(program);
        while ((Size("Main.txt.tmp") >= 0 || Size("Main.txt") == oldSize) && clock.Ms() < 30000) {
        }
        done = clock.Ms();
        std::string expected = text.substr(1);
        ASSERT_TRUE(PageText() == expected) << State(program);
        EXPECT_TRUE(test::WaitUntil([&] { return faults::TemporaryFiles(folder.Path()).empty(); }))
            << "no temporary file after a save";
        text = expected;
        ASSERT_TRUE(program.Close(60000));
    }
    std::cout << "the save shows on disk after " << firstSign << " ms and is over after " << done << " ms"
              << std::endl;

    const int kills = 8;
    int keptOld = 0, wroteNew = 0, temporariesLeft = 0;
    for (int kill = 0; kill < kills; ++kill) {
        Moment moment = static_cast<Moment>(kill % 3);
        double delay = std::uniform_real_distribution<double>(0, done + 2)(random);
        LONGLONG part = std::uniform_int_distribution<LONGLONG>(1, static_cast<LONGLONG>(size) - 2)(random);
        SCOPED_TRACE(std::string("kill ") + std::to_string(kill) + " " + MomentName(moment));

        test::Program program(folder.Path());
        ASSERT_NO_FATAL_FAILURE(StartOnPageFile(program, text));
        ASSERT_NO_FATAL_FAILURE(ChangeText(program, text));
        const std::string expected = text.substr(1);
        StartSave();
        ++tally.tried;
        // A tight wait, without pumping: the moment must not slip. A change of
        // the page file's size ends every wait: the save is over, or it writes
        // the page file in place.
        const LONGLONG oldSize = static_cast<LONGLONG>(text.size());
        Clock clock;
        auto reached = [&] {
            if (Size("Main.txt") != oldSize)
                return true;
            switch (moment) {
            case Moment::AfterDelay: return clock.Ms() >= delay;
            case Moment::FirstSign: return Size("Main.txt.tmp") >= 0;
            default: return Size("Main.txt.tmp") >= part;
            }
        };
        while (!reached() && clock.Ms() < 10000 && program.Running()) {
        }
        tally.crashes += !program.Running();
        program.Kill();

        std::string now = PageText();
        faults::CountWhatTheKillLeft(text, expected, now, keptOld, wroteNew, tally);
        temporariesLeft += !faults::TemporaryFiles(folder.Path()).empty();
        // A page file that kept the old text gets the change at the next
        // start from the typing journal, which the kill left whole.
        text = expected;
    }
    std::cout << "old text kept " << keptOld << ", new text written " << wroteNew << ", temporary files left "
              << temporariesLeft << std::endl;

    // The next run shows the page file, not a temporary one, and its own save
    // leaves nothing behind.
    test::Program program(folder.Path());
    ASSERT_NO_FATAL_FAILURE(StartOnPageFile(program, text));
    ASSERT_NO_FATAL_FAILURE(ChangeText(program, text));
    StartSave();
    const std::string expected = text.substr(1);
    EXPECT_TRUE(test::WaitUntil([&] { return PageText() == expected; }, 30000)) << State(program);
    EXPECT_TRUE(test::WaitUntil([&] { return faults::TemporaryFiles(folder.Path()).empty(); }));
    ASSERT_TRUE(program.Close(60000));
    EXPECT_EQ(0, tally.crashes);
    EXPECT_EQ(0, tally.bytesLost);
}

INSTANTIATE_TEST_SUITE_P(Saves, KillDuringSaveTest, ::testing::Values(Trigger::PageSwitch, Trigger::Hide),
                         [](const ::testing::TestParamInfo<Trigger>& info) {
                             return std::string(info.param == Trigger::PageSwitch ? "AtPageSwitch" : "AtHide");
                         });
