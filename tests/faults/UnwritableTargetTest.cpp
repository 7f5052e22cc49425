// Unwritable page files: every way of leaving the page warns (or, for the
// hide, keeps the text silently), the text and the page stay, and the text is
// written once the cause is gone.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
struct Target {
    const char* name;
    const char* oldText;   // the page file before the run; null: a folder stands there
    std::function<void(const std::string& folder, HANDLE& held)> make;
    std::function<void(const std::string& folder, HANDLE& held)> remove;
    // Windows lets a program create files in a folder marked read-only, so
    // there the save may succeed; it must then hold the whole text.
    bool mayStillSave;
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::string PageFile(const std::string& folder) { return folder + "\\Main.txt"; }

const Target targets[] = {
    {"page file read-only", "old text",
     [](const std::string& folder, HANDLE&) {
         SetFileAttributesA(PageFile(folder).c_str(), FILE_ATTRIBUTE_READONLY);
     },
     [](const std::string& folder, HANDLE&) {
         SetFileAttributesA(PageFile(folder).c_str(), FILE_ATTRIBUTE_NORMAL);
     },
     false},
    {"folder read-only", "old text",
     [](const std::string& folder, HANDLE&) { SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_READONLY); },
     [](const std::string& folder, HANDLE&) { SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL); },
     true},
    {"page file locked without sharing", "old text",
     [](const std::string& folder, HANDLE& held) {
         held = CreateFileA(PageFile(folder).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
     },
     [](const std::string&, HANDLE& held) { CloseHandle(held); }, false},
    // Windows may replace a file that its reader shares for deleting; Wine
    // replaces no file that is open.
    {"page file held by a reader that shares it", "old text",
     [](const std::string& folder, HANDLE& held) {
         held = CreateFileA(PageFile(folder).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
     },
     [](const std::string&, HANDLE& held) { CloseHandle(held); }, true},
    // Made after the page was read: a folder there at the start makes a
    // read-only page, which never saves.
    {"folder in place of the page file", nullptr,
     [](const std::string& folder, HANDLE&) { CreateDirectoryA(PageFile(folder).c_str(), nullptr); },
     [](const std::string& folder, HANDLE&) { RemoveDirectoryA(PageFile(folder).c_str()); }, false},
};

class UnwritableTargetTest : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        if (GetParam().oldText)
            test::WriteFileBytes(PageFile(folder.Path()), GetParam().oldText);
    }
    void TearDown() override { test::ResetRegistry(); }

    // The page file's bytes; read through the test's own handle while it holds the file.
    std::string PageText(HANDLE held = INVALID_HANDLE_VALUE) const
    {
        std::string bytes;
        if (held == INVALID_HANDLE_VALUE) {
            bytes = faults::ReadShared(PageFile(folder.Path()));
            return bytes == "<none>" ? "" : bytes;
        }
        bytes.assign(GetFileSize(held, nullptr), '\0');
        DWORD read = 0;
        SetFilePointer(held, 0, nullptr, FILE_BEGIN);
        if (!bytes.empty() && !ReadFile(held, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
            bytes.clear();
        return bytes;
    }

    test::ScratchFolder folder;
};

const char SaveFailed[] = "The text of this bookmark could not be saved";
}

TEST_P(UnwritableTargetTest, WarnsKeepsTextAndPageThenSaves)
{
    const Target& target = GetParam();
    faults::Tally tally(std::string("unwritable target, ") + target.name);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText(" and more");
    const std::string typed = std::string(target.oldText ? target.oldText : "") + " and more";
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == typed; }));
    HANDLE held = INVALID_HANDLE_VALUE;
    target.make(folder.Path(), held);

    // Each way of leaving the page, with what the user does to get there.
    RECT third = program.TabRect(2);
    struct Leave {
        const char* name;
        std::function<void()> run;
    } leaves[] = {
        {"Ctrl+Tab", [] { test::PressKeys({VK_CONTROL, VK_TAB}); }},
        {"tab click", [&] {
             test::ClickWindow(program.Tabs(), {(third.left + third.right) / 2, (third.top + third.bottom) / 2});
         }},
        {"close", [&] { PostMessageA(program.Window(), WM_CLOSE, 0, 0); }},
    };
    bool saved = false;
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.name);
        ++tally.tried;
        leave.run();
        std::string warning = faults::WaitForWarning(program.ProcessId(), target.mayStillSave ? 1500 : 5000);
        if (warning.empty() && target.mayStillSave && PageText() == typed) {
            saved = true;
            break;
        }
        EXPECT_EQ(0u, warning.find(SaveFailed)) << warning;
        EXPECT_NE(std::string::npos, warning.find(PageFile(folder.Path()))) << warning;
        ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
        ASSERT_TRUE(program.Running()) << "the window stays";
        EXPECT_EQ(0, program.SelectedTab()) << "the page stays";
        EXPECT_EQ(typed, program.EditText()) << "the text stays";
    }
    if (!saved) {
        // Hiding keeps the text in the window without a word.
        ++tally.tried;
        test::PressKeys({VK_ESCAPE});
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(program.Window()); }));
        test::Pump(300);
        EXPECT_FALSE(test::FindDialog(program.ProcessId()));
        ASSERT_TRUE(program.ShowByHotKey());
        EXPECT_EQ(typed, program.EditText());
        EXPECT_EQ(target.oldText ? target.oldText : "", PageText(held)) << "the old file is untouched";
    }

    target.remove(folder.Path(), held);
    ++tally.tried;
    test::PressKeys({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(test::WaitUntil([&] { return PageText() == typed; })) << "saved once the cause is gone";
    EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 500));
    EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());
    tally.bytesLost = static_cast<long long>(typed.size() - faults::SameBytes(typed, PageText()));
    ASSERT_TRUE(program.Close());
    tally.crashes += program.ExitCode() != 0;
    EXPECT_EQ(0u, program.ExitCode());
}

INSTANTIATE_TEST_SUITE_P(Causes, UnwritableTargetTest, ::testing::ValuesIn(targets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return faults::TestName(info.param.name);
                         });
