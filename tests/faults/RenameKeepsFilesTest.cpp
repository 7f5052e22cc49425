// Renames, in the real program's dialog, of a page whose file the program must
// not write: a file shown read-only (a zero byte, 4 GB) and a file another
// program rewrote while the unchanged page was shown. A change of letter case
// names the same file; another name takes the file's bytes whole.
#include "FaultSupport.h"
#include "PropertiesDriver.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
using namespace std::string_literals;

// 73 bytes, the zero byte after the first 9.
const std::string ZeroByteText = "before it\0"s + std::string(63, 'x');

struct KeptFile {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool readOnly;          // shown read-only, with the warning at the show
    const char* elsewhere;  // written by another program while shown, or null
    const char* newName;
    bool huge;              // compared by size, time and ends, not read whole
};

void PrintTo(const KeptFile& c, std::ostream* out) { *out << c.what; }

const KeptFile keptFiles[] = {
    {"zero byte, letter case", [](const std::string& path) { test::WriteFileBytes(path, ZeroByteText); }, true,
     nullptr, "main", false},
    {"sparse 4 GB, letter case", faults::MakeHugeFile, true, nullptr, "MAIN", true},
    {"outside write, letter case", [](const std::string& path) { test::WriteFileBytes(path, "as read"); }, false,
     "their version", "main", false},
    {"zero byte, another name", [](const std::string& path) { test::WriteFileBytes(path, ZeroByteText); }, true,
     nullptr, "Work", false},
};

class RenameKeepsFilesTest : public ::testing::TestWithParam<KeptFile> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    std::string State(const std::string& path) const
    {
        return GetParam().huge ? faults::Fingerprint(path) : faults::ReadShared(path);
    }
    test::ScratchFolder folder;
};
}

TEST_P(RenameKeepsFilesTest, TheFileKeepsEveryByte)
{
    const KeptFile& c = GetParam();
    faults::Tally tally(std::string("rename of a page whose file must stay, ") + c.what);
    const std::string path = folder.File("Main.txt");
    c.make(path);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    if (c.readOnly) {
        EXPECT_NE(std::string::npos, faults::WaitForWarning(program.ProcessId()).find("read-only"));
        ASSERT_TRUE(faults::DismissBox(program.ProcessId()));
    }
    if (c.elsewhere) {
        Sleep(20);
        test::WriteFileBytes(path, c.elsewhere);
    }
    const std::string before = State(path);

    dialogtest::PropertiesDriver dialog(program);
    ASSERT_TRUE(dialog.Open(VK_RETURN));
    dialog.ReplaceName(c.newName);
    ++tally.tried;
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ(c.newName, program.TabText(0));
    ASSERT_TRUE(program.Close());
    tally.crashes += program.ExitCode() != 0;
    EXPECT_EQ(0u, program.ExitCode());

    // Under a new letter case the same file; else the new name's file.
    const std::string after = State(folder.File(std::string(c.newName) + ".txt"));
    EXPECT_EQ(before, after) << "every byte under the page's new name";
    if (before != after)
        tally.bytesLost += c.huge ? (4LL << 30) + 10
                                  : static_cast<long long>(before.size() - faults::SameBytes(before, after));
    EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());

    // The next start shows the page under its new name, as it showed it.
    test::Program again(folder.Path());
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(c.newName, again.TabText(0));
    EXPECT_EQ(c.elsewhere ? c.elsewhere : c.huge ? "" : "before it", again.EditText());
    again.Kill();
}

INSTANTIATE_TEST_SUITE_P(Files, RenameKeepsFilesTest, ::testing::ValuesIn(keptFiles),
                         [](const ::testing::TestParamInfo<KeptFile>& info) {
                             return faults::TestName(info.param.what);
                         });
