// The page list that travels with a chosen pages folder, driven through the
// real program as another machine's copy would write it: pages it added
// appear, its renames and deletes happen here (the old file merged into the
// new one, a page with unsaved text kept and the user told), a conflict copy
// of the list is merged, and a .txt file no list names never becomes a page.
#include "FaultSupport.h"
#include "PropertiesDriver.h"
#include "res/resource.h"
#include "store/ThisCopy.h"
#include "notebook/PageHistory.h"
#include "notebook/PageListFile.h"
#include "store/PagesFolder.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
const char Other[] = "OTHER-0badcafe";

class PageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        test::WriteString(PagesFoldersKeyPath, program.folder.c_str(), pages.Path());
    }
    void TearDown() override
    {
        program.Close();
        test::ResetRegistry();
    }
    std::string ListPath() const { return pages.File(PageListFileName); }
    // The list as the other machine's copy writes it, moved into place.
    void WriteList(const PageListFile& list, const std::string& name = PageListFileName)
    {
        Sleep(20);
        ASSERT_TRUE(list.Write(pages.File(name)));
    }
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        for (int i = 0; i < program.TabCount(); ++i)
            tabs.push_back(program.TabText(i));
        return tabs;
    }
    bool TabsAre(const std::vector<std::string>& expected) const { return Tabs() == expected; }
    std::vector<std::string> Listed() const
    {
        PageListFile list;
        list.Read(ListPath());
        std::vector<std::string> names;
        for (const ListedPage& page : list.pages)
            names.push_back(page.name);
        return names;
    }
    static PageListFile ListOf(const std::vector<std::string>& names, ULONGLONG added)
    {
        PageListFile list;
        for (const std::string& name : names)
            list.pages.push_back({name, added});
        return list;
    }

    test::ScratchFolder folder;
    test::ScratchFolder pages;
    test::Program program{folder.Path()};
};
}

TEST_F(PageListTest, PagesAddedElsewhereAppearAndAStrayFileDoesNot)
{
    const ULONGLONG before = UtcNow() - 60 * TimeSecond;
    WriteList(ListOf({"Main", "Info", "Temp", "Ideas"}, before));
    test::WriteFileBytes(pages.File("Ideas.txt"), "an idea from the other machine");
    test::WriteFileBytes(pages.File("Stray.txt"), "no list names it");
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(test::WaitUntil([&] { return TabsAre({"Main", "Info", "Temp", "Ideas"}); })) << Tabs().size();
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp", "Ideas"}), Listed());

    // A conflict copy of the list, with a page the other copy added offline.
    PageListFile copy = ListOf({"Main", "Info", "Temp", "Ideas", "Offline"}, UtcNow());
    WriteList(copy, "quirpad pages.sync-conflict-20270104-225207-ABCDEFG.list");
    EXPECT_TRUE(test::WaitUntil([&] { return TabsAre({"Main", "Info", "Temp", "Ideas", "Offline"}); }));
    EXPECT_TRUE(test::WaitUntil(
        [&] { return !test::FileExists(pages.File("quirpad pages.sync-conflict-20270104-225207-ABCDEFG.list")); }));
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp", "Ideas", "Offline"}), Listed());
    ASSERT_TRUE(program.ShowByHotKey());
    EXPECT_EQ("no list names it", faults::ReadShared(pages.File("Stray.txt")));
    EXPECT_EQ("an idea from the other machine", faults::ReadShared(pages.File("Ideas.txt")));
}

TEST_F(PageListTest, RenamesAndDeletesElsewhereHappenHereWithoutLosingText)
{
    const ULONGLONG before = UtcNow() - 60 * TimeSecond;
    WriteList(ListOf({"Main", "Info", "Temp"}, before));
    test::WriteFileBytes(pages.File("Info.txt"), "info\r\nthere\r\ntyped here\r\n");
    test::WriteFileBytes(pages.File("Temp.txt"), "temp text");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    ASSERT_TRUE(test::WaitUntil([&] { return TabsAre({"Main", "Info", "Temp"}); }));

    // Elsewhere Info became Projects (its file came as Projects.txt, before
    // the line typed here reached it) and Temp went.
    test::WriteFileBytes(pages.File("Projects.txt"), "info\r\nthere\r\n");
    PageListFile list = ListOf({"Main", "Projects"}, before);
    list.pages[1].added = UtcNow();
    PageListRecord renamed;
    renamed.kind = PageListRecord::Kind::Renamed;
    renamed.time = UtcNow();
    renamed.writer = Other;
    renamed.name = "Info";
    renamed.newName = "Projects";
    PageListRecord deleted;
    deleted.kind = PageListRecord::Kind::Deleted;
    deleted.time = UtcNow();
    deleted.writer = Other;
    deleted.name = "Temp";
    list.records = {renamed, deleted};
    WriteList(list);
    EXPECT_TRUE(test::WaitUntil([&] { return TabsAre({"Main", "Projects"}); })) << Tabs().size();
    EXPECT_FALSE(test::FileExists(pages.File("Info.txt"))) << "the old file is not left behind";
    EXPECT_EQ("info\r\nthere\r\ntyped here\r\n", faults::ReadShared(pages.File("Projects.txt")));
    bool kept = false;
    for (const HistoryEntry& entry : ListVersions(pages.File("history\\Projects")))
        kept = kept || faults::ReadShared(entry.path) == "info\r\nthere\r\ntyped here\r\n";
    EXPECT_TRUE(kept) << "the text typed here under the old name is an earlier text";
    EXPECT_EQ("temp text", faults::ReadShared(pages.File("Temp.txt"))) << "a deleted page's file stays";
    EXPECT_EQ((std::vector<std::string>{"Main", "Projects"}), Listed());

    // A delete of the page shown while it holds text not yet saved here: it stays, and the user hears why.
    test::TypeText("unsaved");
    PageListRecord mainDeleted = deleted;
    mainDeleted.name = "Main";
    mainDeleted.time = UtcNow();
    list.records.push_back(mainDeleted);
    list.pages = ListOf({"Projects"}, before).pages;
    WriteList(list);
    const std::string warning = faults::WaitForWarning(program.ProcessId(), 8000);
    EXPECT_NE(std::string::npos, warning.find("deleted on another machine")) << warning;
    EXPECT_NE(std::string::npos, warning.find("\nMain")) << warning;
    faults::DismissBox(program.ProcessId());
    EXPECT_TRUE(TabsAre({"Main", "Projects"}));
    EXPECT_TRUE(test::WaitUntil([&] {
        std::vector<std::string> listed = Listed();
        return std::find(listed.begin(), listed.end(), "Main") != listed.end();
    })) << "listed again for the other machines";
    EXPECT_TRUE(test::WaitUntil([&] { return faults::ReadShared(pages.File("Main.txt")) == "unsaved"; }));
}

TEST_F(PageListTest, AnAddARenameAndADeleteHereGoIntoTheListAtOnce)
{
    test::WriteFileBytes(pages.File("Info.txt"), "info text");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    // A chosen folder without a list gets this copy's.
    EXPECT_TRUE(test::WaitUntil([&] { return Listed() == std::vector<std::string>{"Main", "Info", "Temp"}; }));

    dialogtest::PropertiesDriver properties(program);
    ASSERT_TRUE(properties.Open(VK_INSERT));
    properties.ReplaceName("Ideas");
    ASSERT_TRUE(properties.PressOk());
    EXPECT_TRUE(test::WaitUntil([&] { return Listed() == std::vector<std::string>{"Main", "Info", "Temp", "Ideas"}; }));

    // Info shown and renamed.
    test::PressKeys({VK_CONTROL, VK_TAB});
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.EditText() == "info text"; }));
    ASSERT_TRUE(properties.Open(VK_RETURN));
    properties.ReplaceName("Projects");
    ASSERT_TRUE(properties.PressOk());
    EXPECT_TRUE(
        test::WaitUntil([&] { return Listed() == std::vector<std::string>{"Main", "Temp", "Ideas", "Projects"}; }));

    // Temp, the tab after it, deleted with its confirmation.
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.TabText(program.SelectedTab()) == "Temp"; }));
    PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_PAGE_DELETE, 0);
    HWND box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (box = test::FindDialog(program.ProcessId())) != nullptr; }));
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return Listed() == std::vector<std::string>{"Main", "Ideas", "Projects"}; }));

    PageListFile list;
    ASSERT_TRUE(list.Read(ListPath()));
    ASSERT_EQ(2u, list.records.size());
    EXPECT_EQ(PageListRecord::Kind::Renamed, list.records[0].kind);
    EXPECT_EQ("Info", list.records[0].name);
    EXPECT_EQ("Projects", list.records[0].newName);
    EXPECT_EQ(PageListRecord::Kind::Deleted, list.records[1].kind);
    EXPECT_EQ("Temp", list.records[1].name);
    for (const PageListRecord& record : list.records) {
        // This copy: the machine and eight hexadecimal digits of its program file.
        const std::string prefix = ThisMachineName() + "-";
        EXPECT_EQ(0u, record.writer.find(prefix)) << record.writer;
        EXPECT_EQ(prefix.size() + 8, record.writer.size()) << record.writer;
    }
}
