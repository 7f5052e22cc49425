// Page files that the window cannot hold byte for byte: larger than 4 GB, a
// UTF-16 file with its byte-order mark, one held open for writing without
// sharing, and one that cannot be read at all. Each page warns once, shows
// read-only, and after typing, a switch and a close its file is as it was.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
using namespace std::string_literals;

HANDLE HoldWithoutSharing(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

struct Unreadable {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool hold;           // another process holds it open for writing, sharing nothing
    std::string shown;   // what the read-only page shows
    DWORD error;         // the system's reason the warning gives, or 0
    const char* reason;  // else words of the program's own reason
};

// The first line of the system's text for an error.
std::string SystemReason(DWORD error)
{
    char text[300] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   ARRAYSIZE(text), nullptr);
    std::string reason = text;
    return reason.substr(0, reason.find_first_of("\r\n"));
}

void PrintTo(const Unreadable& cause, std::ostream* out) { *out << cause.what; }

const Unreadable causes[] = {
    {"sparse file of 4 GB and 10 bytes", faults::MakeHugeFile, false, "", 0, "too large"},
    // Another editor's "Unicode": the first NUL comes after one letter.
    {"UTF-16 with its byte-order mark",
     [](const std::string& path) { test::WriteFileBytes(path, "\xFF\xFEh\0i\0!\0"s); }, false, "\xFF\xFEh", 0,
     "zero byte"},
    {"held open for writing without sharing",
     [](const std::string& path) { test::WriteFileBytes(path, "being written"); }, true, "",
     ERROR_SHARING_VIOLATION, nullptr},
    // Under Wine the tests run as root, whom file modes do not stop: a folder
    // of the page file's name is what really refuses to be read (access denied).
    {"cannot be read: access denied", [](const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); },
     false, "", ERROR_ACCESS_DENIED, nullptr},
};

// Bytes as the edit control gives them back after taking them in the ANSI
// code page: what a page shows of a file that the code page cannot carry.
std::string ThroughCodePage(const std::string& bytes)
{
    int wideLength = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(wideLength, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], wideLength);
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string back(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, &back[0], length, nullptr, nullptr);
    return back;
}

// Under a double-byte code page (932): files whose bytes it does not carry.
const std::string Utf8Text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x94 na\xC3\xAFve caf\xC3\xA9\r\n"
                             "\xE2\x80\x9Cquoted\xE2\x80\x9D ok\r\n";
const std::string LeadByteBeforeLineBreak = "line \x81\r\nnext\r\n";
const Unreadable doubleByteCauses[] = {
    {"UTF-8 from another editor", [](const std::string& path) { test::WriteFileBytes(path, Utf8Text); }, false,
     ThroughCodePage(Utf8Text), 0, "code page cannot show"},
    {"a lead byte before a line break",
     [](const std::string& path) { test::WriteFileBytes(path, LeadByteBeforeLineBreak); }, false,
     ThroughCodePage(LeadByteBeforeLineBreak), 0, "code page cannot show"},
};

class UnreadablePageFileTest : public ::testing::TestWithParam<Unreadable> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        test::ResetRegistry();
    }
    std::string Path() const { return folder.File("Info.txt"); }
    test::ScratchFolder folder;
    HANDLE held = INVALID_HANDLE_VALUE;
};
}

TEST_P(UnreadablePageFileTest, WarnsOnceShowsReadOnlyAndLeavesTheFileAsItWas)
{
    const Unreadable& cause = GetParam();
    faults::Tally tally(std::string("unreadable page file, ") + cause.what);
    cause.make(Path());
    const std::string before = faults::Fingerprint(Path());
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(Path().c_str(), GetFileExInfoStandard, &data);
    const ULONGLONG beforeSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (cause.hold) {
        held = HoldWithoutSharing(Path());
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
    }

    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::PressKeys({VK_CONTROL, VK_TAB});
    ++tally.tried;
    std::string warning = faults::WaitForWarning(program.ProcessId());
    EXPECT_NE(std::string::npos, warning.find(Path())) << "the warning names the file: " << warning;
    EXPECT_NE(std::string::npos, warning.find("read-only")) << warning;
    const std::string reason = cause.error ? SystemReason(cause.error) : cause.reason;
    EXPECT_NE(std::string::npos, warning.find(reason)) << "the warning gives the reason, " << reason << ": " << warning;
    ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
    ASSERT_EQ(1, program.SelectedTab());
    EXPECT_TRUE(GetWindowLongA(program.Edit(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(cause.shown, program.EditText());

    // Typing, pasting and deleting change nothing; a switch and a close warn no more.
    test::PressKeys({VK_CONTROL, VK_END});
    test::TypeText("typed");
    test::PressKeys({VK_CONTROL, VK_HOME});
    test::PressKeys({VK_DELETE});
    test::PressKeys({VK_CONTROL, 'V'});
    EXPECT_EQ(cause.shown, program.EditText());
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 2; }));
    EXPECT_FALSE(GetWindowLongA(program.Edit(), GWL_STYLE) & ES_READONLY) << "the next page takes typing";
    EXPECT_FALSE(test::WaitUntil([&] { return faults::FindWarning(program.ProcessId()) != nullptr; }, 1000));
    ASSERT_TRUE(program.Close());
    tally.crashes += program.ExitCode() != 0;
    EXPECT_EQ(0u, program.ExitCode());

    if (held != INVALID_HANDLE_VALUE) {
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
    }
    const std::string after = faults::Fingerprint(Path());
    EXPECT_EQ(before, after) << "size, time and bytes as they were";
    // A file that is not as it was counts as lost whole.
    if (before != after)
        tally.bytesLost += static_cast<long long>(beforeSize);
    EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Causes, UnreadablePageFileTest, ::testing::ValuesIn(causes),
                         [](const ::testing::TestParamInfo<Unreadable>& info) {
                             return faults::TestName(info.param.what);
                         });

// Run with the ANSI code page 932 (tests/CMakeLists.txt).
INSTANTIATE_TEST_SUITE_P(DoubleByte, UnreadablePageFileTest, ::testing::ValuesIn(doubleByteCauses),
                         [](const ::testing::TestParamInfo<Unreadable>& info) {
                             return faults::TestName(info.param.what);
                         });
