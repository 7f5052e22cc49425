// Page names whose files the system would read as another path ("..", ".",
// "Main.", "Main ", "??"...), in the real program: refused with a word why
// when a page is added or renamed, made ordinary when the registry holds
// them, and never a file written, moved or deleted outside the page's own.
#include "PropertiesDriver.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>

using dialogtest::PropertiesDriver;

namespace {
// The names of the table: each becomes, or is, one that ends in a dot or a
// space once the signs a file name cannot hold are dots.
const char* const UnsafeNames[] = {"??", "**", "//", "..", ".", "...", "Main.", "Main ", "a.", "Info. ", " "};

class UnsafeNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        // The files of the program folder that must stay as they are: pages,
        // a user's files beside them and in the history, earlier texts.
        test::WriteFileBytes(folder.File("Main.txt"), "the main page");
        test::WriteFileBytes(folder.File("Info.txt"), "the info page");
        test::WriteFileBytes(folder.File("notes.txt"), "a user's notes");
        test::WriteFileBytes(folder.File("Main..txt"), "a file that looks like page Main.'s");
        CreateDirectoryA(folder.File("history").c_str(), nullptr);
        CreateDirectoryA(folder.File("history\\Main").c_str(), nullptr);
        test::WriteFileBytes(folder.File("history\\Main\\2026-01-02 03-04-05.txt"), "main, earlier");
        test::WriteFileBytes(folder.File("history\\2026-01-02 03-04-05.txt"), "a user's file in the history");
        test::WriteFileBytes(folder.File("history\\Main\\build.tmp"), "another program's temporary file");
    }
    void TearDown() override { test::ResetRegistry(); }

    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < program.TabCount(); ++i)
            names.push_back(program.TabText(i));
        return names;
    }

    test::ScratchFolder folder;
    test::Program program{folder.Path()};
    PropertiesDriver dialog{program};
};
}

TEST_F(UnsafeNamesTest, AddingOrRenamingToSuchANameIsRefusedWithItsOwnMessage)
{
    const auto before = test::FolderSnapshot(folder.Path());
    ASSERT_TRUE(program.Start() && program.ShowByHotKey());
    const std::vector<std::string> tabs = Tabs();
    for (WORD key : {VK_INSERT, VK_RETURN}) {
        SCOPED_TRACE(key == VK_INSERT ? "add" : "rename");
        ASSERT_TRUE(dialog.Open(key));
        for (const char* name : UnsafeNames) {
            SCOPED_TRACE(std::string("'") + name + "'");
            dialog.ReplaceName(name);
            test::PressKeys({VK_TAB});
            test::PressKeys({VK_TAB});
            ASSERT_TRUE(test::WaitUntil([&] { return program.Focus() == GetDlgItem(dialog.Dialog(), 1001) ||
                                                     program.Focus() != dialog.NameField(); }));
            test::PressKeys({VK_SPACE});
            HWND box = nullptr;
            ASSERT_TRUE(test::WaitUntil([&] {
                box = test::FindDialog(program.ProcessId());
                return box && box != dialog.Dialog();
            })) << "a message says why";
            const std::string text = test::DialogText(box);
            EXPECT_NE(std::string::npos, text.find("cannot have this name")) << text;
            test::PressKeys({VK_RETURN});
            ASSERT_TRUE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) == dialog.Dialog(); }));
            ASSERT_TRUE(test::WaitUntil([&] { return dialog.NameHasFocus(); })) << "back in the name field";
            EXPECT_EQ(name, dialog.Name()) << "the name stays as typed";
        }
        ASSERT_TRUE(dialog.PressEsc());
        EXPECT_EQ(tabs, Tabs());
    }
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ(before, test::FolderSnapshot(folder.Path())) << "every file where it was, byte for byte";
}

TEST_F(UnsafeNamesTest, SuchNamesInTheRegistryLoadAsOrdinaryNamesWithFilesOfTheirOwn)
{
    // "??" and ".." are one name once the signs are dots: one page.
    const std::vector<std::string> stored = {"Main", "??", "..", ".", "Main.", "Main ", "a.", "**x."};
    for (size_t i = 0; i < stored.size(); ++i)
        test::WriteDword(test::PageKey(stored[i]), "Order", static_cast<DWORD>(i));
    const auto before = test::FolderSnapshot(folder.Path());
    ASSERT_TRUE(program.Start() && program.ShowByHotKey());
    std::vector<std::string> tabs = Tabs();
    std::vector<std::string> sorted = tabs;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<std::string>{".._", "..x._", "._", "Main", "Main _", "Main._", "a._"}), sorted);

    // Each page is written twice; the second, shorter text keeps the first
    // as a version.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 1; i < tabs.size(); ++i) {
            SCOPED_TRACE(tabs[i]);
            test::PressKeys({VK_CONTROL, VK_TAB});
            ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == static_cast<int>(i); }));
            test::PressKeys({VK_CONTROL, VK_END});
            test::PressKeys({VK_CONTROL, VK_SHIFT, VK_HOME});
            const std::string text = round == 0 ? "the first text of page " + std::to_string(i) : "x";
            test::TypeText(text);
            ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == text; }));
        }
        test::PressKeys({VK_CONTROL, VK_TAB});
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 0; }));
    }
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());

    auto after = test::FolderSnapshot(folder.Path());
    for (const auto& file : before) {
        SCOPED_TRACE(file.first);
        ASSERT_TRUE(after.count(file.first)) << "still there";
        EXPECT_EQ(file.second, after[file.first]) << "byte for byte";
        after.erase(file.first);
    }
    // What is new: each page's own file and its one version, nothing else
    // but its typing journal in its history folder, which the saves emptied.
    std::map<std::string, std::string> expected;
    for (size_t i = 1; i < tabs.size(); ++i) {
        expected[tabs[i] + ".txt"] = "x";
        expected["history\\" + tabs[i] + "\\<version>"] = "the first text of page " + std::to_string(i);
    }
    std::map<std::string, std::string> written;
    for (const auto& file : after) {
        std::string name = file.first;
        size_t cut = name.rfind('\\');
        const bool journal = cut != std::string::npos && name.compare(cut + 1, 7, "typing ") == 0 &&
                             name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0;
        if (name.compare(0, 8, "history\\") == 0 && journal) {
            EXPECT_EQ("", file.second) << name;
            continue;
        }
        if (name.compare(0, 8, "history\\") == 0 && cut != std::string::npos && cut > 8)
            name = name.substr(0, cut + 1) + "<version>";
        EXPECT_FALSE(written.count(name)) << "one file of " << name;
        written[name] = file.second;
    }
    EXPECT_EQ(expected, written);
}
