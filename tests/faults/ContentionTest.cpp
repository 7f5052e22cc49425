// Contention: many starts at once, the hot key held elsewhere, a second start
// while the first waits minimised and hidden, another program reading a page
// file while it is saved.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// Scroll Lock registered by the test process, as another program would hold it.
class HeldHotKey {
public:
    HeldHotKey() : held(RegisterHotKey(nullptr, Id, 0, VK_SCROLL) != 0) {}
    ~HeldHotKey() { Release(); }
    bool Held() const { return held; }
    void Release()
    {
        if (held)
            UnregisterHotKey(nullptr, Id);
        held = false;
    }
private:
    static constexpr int Id = 0x5152;
    bool held;
};

class ContentionTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    std::string Text(const char* page) const { return faults::ReadShared(folder.File(std::string(page) + ".txt")); }
    // Bytes of expected that the page's file does not hold once the wait is over.
    size_t LostFrom(const char* page, const std::string& expected) const
    {
        test::WaitUntil([&] { return Text(page) == expected; });
        return expected.size() - faults::SameBytes(expected, Text(page));
    }

    test::ScratchFolder folder;
};
}

TEST_F(ContentionTest, TwentyStartsAtOnceLeaveOneInstanceThatKeepsWorking)
{
    faults::Tally tally("contention, 20 starts at once");
    // A note pad with many pages takes a while to load them, and every start
    // loads them before it makes its window.
    for (int i = 0; i < 100; ++i)
        test::WriteDword(test::PageKey("page " + std::to_string(i)), "FirstLine", 0);
    test::Program copy(folder.Path());   // puts quirpad.exe into the folder
    std::vector<std::unique_ptr<test::Process>> starts;
    for (int i = 0; i < 20; ++i) {
        starts.push_back(std::make_unique<test::Process>());
        starts.back()->Start(folder.File("quirpad.exe"), folder.Path());
    }
    tally.tried = static_cast<int>(starts.size());
    auto running = [&] {
        int count = 0;
        for (const auto& start : starts)
            count += start->Running();
        return count;
    };
    // Every start but one ends at once; the wait only bounds a slow machine.
    test::WaitUntil([&] { return running() <= 1; }, 10000);
    std::vector<HWND> windows;
    test::Process* survivor = nullptr;
    for (const auto& start : starts) {
        if (!start->Running() && start->ExitCode() != 0)
            ++tally.crashes;
        if (start->Running())
            survivor = start.get();
        for (HWND window : test::ProcessWindows(start->Id(), "QUIRPAD"))
            windows.push_back(window);
    }
    EXPECT_EQ(0, tally.crashes) << "every later start ends with exit code 0";
    ASSERT_EQ(1, running()) << "exactly one instance runs";
    ASSERT_EQ(1u, windows.size());

    // The later starts end as soon as the window exists, which is before the
    // survivor has registered its hot key: wait for it to finish starting.
    ASSERT_TRUE(survivor->WaitUntilReady(10000));
    HWND window = windows[0];
    ASSERT_TRUE(test::ShowByHotKey(window))
        << faults::WindowState(window);
    const std::string typed = "one instance";
    test::TypeText(typed);
    test::PressKeys({VK_CONTROL, VK_TAB});
    tally.bytesLost = LostFrom("page 0", typed);
    EXPECT_EQ(0, tally.bytesLost);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return running() == 0; }));
    EXPECT_EQ(100u, test::SubkeyNames(test::PagesKey).size());
}

TEST_F(ContentionTest, WithTheHotKeyHeldElsewhereTheProgramRunsOnWithoutIt)
{
    faults::Tally tally("contention, hot key held by another process");
    HeldHotKey hotKey;
    ASSERT_TRUE(hotKey.Held());
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ++tally.tried;
    ASSERT_NE("", faults::WaitForWarning(program.ProcessId())) << "one warning at start";
    ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
    ASSERT_TRUE(test::WaitUntil([&] { return IsWindowVisible(program.Window()) && IsIconic(program.Window()); }));

    // Twice brought forward by a second start, typed into, and put away.
    std::string typed;
    for (const char* part : {"first ", "second"}) {
        ++tally.tried;
        EXPECT_EQ(0u, test::RunToEnd(folder.File("quirpad.exe"), folder.Path()));
        ASSERT_TRUE(test::WaitUntilActivated([&] { return program.IsShown(); })) << part;
        EXPECT_TRUE(test::WaitUntil([&] { return program.Focus() == program.Edit(); }))
            << "typing goes into the text; " << part << ": " << faults::WindowState(program.Window());
        test::PressKeys({VK_CONTROL, VK_END});
        test::TypeText(part);
        typed += part;
        test::PressKeys({VK_ESCAPE});
        ASSERT_TRUE(test::WaitUntil([&] { return IsIconic(program.Window()); })) << part;
        EXPECT_TRUE(IsWindowVisible(program.Window())) << "stays on the task bar: " << part;
        EXPECT_FALSE(faults::FindWarning(program.ProcessId())) << "the warning came once only";
    }
    tally.bytesLost = LostFrom("Main", typed);
    EXPECT_EQ(0, tally.bytesLost);
    hotKey.Release();
    ASSERT_TRUE(program.Close());
    tally.crashes += program.ExitCode() != 0;
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ(3u, test::SubkeyNames(test::PagesKey).size());
}

TEST_F(ContentionTest, ASecondStartRestoresTheMinimisedHiddenWindowReadyForTyping)
{
    faults::Tally tally("contention, second start while minimised and hidden");
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("before ");
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()) && IsIconic(program.Window()); }));

    ++tally.tried;
    EXPECT_EQ(0u, test::RunToEnd(folder.File("quirpad.exe"), folder.Path()));
    ASSERT_TRUE(test::WaitUntilActivated([&] { return program.IsShown(); }));
    EXPECT_TRUE(test::WaitUntil([&] { return program.Focus() == program.Edit(); }))
        << "typing goes into the text; " << faults::WindowState(program.Window());
    test::TypeText("after");
    test::PressKeys({VK_CONTROL, VK_TAB});
    tally.bytesLost = LostFrom("Main", "before after");
    EXPECT_EQ(0, tally.bytesLost);
    ASSERT_TRUE(program.Close());
    tally.crashes += program.ExitCode() != 0;
}

TEST_F(ContentionTest, AReaderThatLetsGoWithinMomentsDelaysTheSaveWithoutFailingIt)
{
    // An indexer, a virus scanner or a backup that opens the page file just
    // as the program replaces it.
    struct Reader {
        const char* name;
        DWORD sharing;
        bool pageSwitch;   // else a hide
    } readers[] = {
        {"a reader sharing the file every way, at a page switch",
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
        {"a reader sharing it for reading only, at a hide", FILE_SHARE_READ, false},
    };
    const std::string page = folder.File("Main.txt");
    const std::string temporary = page + ".tmp";
    const std::string typed = "old text and more";
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        faults::Tally tally(std::string("contention, ") + reader.name);
        test::ResetRegistry();
        test::WriteFileBytes(page, "old text");
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        test::PressKeys({VK_CONTROL, VK_END});
        test::TypeText(" and more");
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == typed; }));

        HANDLE held = CreateFileA(page.c_str(), GENERIC_READ, reader.sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        ++tally.tried;
        if (reader.pageSwitch)
            test::PressKeys({VK_CONTROL, VK_TAB});
        else
            test::PressKeys({VK_ESCAPE});
        // The new text stands written beside the page file while the program
        // waits for the reader to let go.
        bool waited =
            test::WaitUntil([&] { return GetFileAttributesA(temporary.c_str()) != INVALID_FILE_ATTRIBUTES; });
        test::Pump(100);
        CloseHandle(held);
        EXPECT_TRUE(waited) << "the save waits for the reader";

        tally.bytesLost = LostFrom("Main", typed);
        EXPECT_EQ(0, tally.bytesLost);
        EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 500))
            << "no warning";
        EXPECT_EQ(reader.pageSwitch ? 1 : 0, program.SelectedTab());
        EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());
        ASSERT_TRUE(program.Close());
        tally.crashes += program.ExitCode() != 0;
        EXPECT_EQ(0u, program.ExitCode());
    }
}
