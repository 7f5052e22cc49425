// The real quirpad.exe /purge, as the uninstaller and a user at a console
// start it: it deletes only what this copy's record says it wrote in the
// folder, every other byte stays (files of the user's with a page's name, a
// listed page that another copy or an earlier version wrote, another copy's
// record); it refuses while the pad runs, asks first when typed by hand, and
// ends with a code that says what it left.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr DWORD PurgeWaitMs = 30000;
constexpr char AnotherCopysRecord[] = "quirpad written by OTHERPC-0badf00d.lst";
constexpr char AnotherMachinesRecord[] = "quirpad written by LAPTOP-12345678.lst";

// Files of the user's beside the pages, several with names a rule by pattern
// alone would take for the program's, and another copy's record naming some.
const std::map<std::string, std::string> UsersFiles = {
    {"thesis.txt", "Chapter one\r\n"},
    {"Main.txt.bak", "my own copy of Main"},
    {"Main (changed elsewhere my copy).txt", "no date in its name"},
    {"history\\notes.txt", "my notes on history"},
    {"history\\Main\\mine.txt", "mine, in the history folder"},
    {"history\\Notes\\2026-01-02 03-04-05.txt", "a version's name in a folder this copy never made"},
    {AnotherCopysRecord, "quirpad written files\r\nthesis.txt\r\nNOTES.TXT\r\nhistory\\Notes\r\n"},
};

void WriteFiles(const std::string& folder, const std::map<std::string, std::string>& files)
{
    for (const auto& [name, bytes] : files) {
        for (size_t slash = name.find('\\'); slash != std::string::npos; slash = name.find('\\', slash + 1))
            CreateDirectoryA((folder + "\\" + name.substr(0, slash)).c_str(), nullptr);
        test::WriteFileBytes(folder + "\\" + name, bytes);
    }
}

// Reports each file that differs from expected in its bytes, or is there in one only.
std::string Differences(const std::map<std::string, std::string>& expected,
                        const std::map<std::string, std::string>& now)
{
    std::string report;
    for (const auto& [name, bytes] : expected) {
        auto found = now.find(name);
        report += found == now.end() ? name + " is gone\n" : found->second != bytes ? name + " has other bytes\n" : "";
    }
    for (const auto& entry : now)
        if (!expected.count(entry.first))
            report += entry.first + " is left\n";
    return report;
}

// What one purge gave back.
struct Purged {
    DWORD exitCode = ~0u;
    std::string output;   // its standard output
    std::string box;      // the texts of the boxes it showed, in turn
};

class PurgeTest : public test::ProgramTest {
protected:
    std::string Exe() const { return folder.File("quirpad.exe"); }

    // The pad writes Main and Work as a user's appends make it, and keeps
    // Main's first text as an earlier one.
    void WritePagesWithThePad()
    {
        test::Program pad(folder.Path());
        ASSERT_TRUE(pad.Start());
        for (const char* arguments : {"/append Main first", "/append Work one", "/append Main second"})
            ASSERT_EQ(0u, test::RunToEnd(Exe(), folder.Path(), arguments, PurgeWaitMs)) << arguments;
        ASSERT_TRUE(pad.Close());
        ASSERT_EQ("first\r\nsecond", PageText("Main"));
        ASSERT_FALSE(test::FilesIn(folder.File("history\\Main")).empty()) << "an earlier text was kept";
    }

    // Runs quirpad.exe with arguments; each box it shows is read and
    // answered with the next of answers.
    Purged Run(const std::string& arguments, std::vector<int> answers = {})
    {
        Purged purged;
        std::string outputFile = scratch.File("output" + std::to_string(++runs));
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        HANDLE output = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0,
                                    nullptr);
        std::string commandLine = "\"" + Exe() + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        PROCESS_INFORMATION info = {};
        bool started = CreateProcessA(Exe().c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.Path().c_str(), &startup, &info) != 0;
        CloseHandle(output);
        if (!started)
            return purged;
        for (int answer : answers) {
            HWND box = nullptr;
            if (!test::WaitUntil([&] { return (box = test::FindDialog(info.dwProcessId)) && IsWindowVisible(box); },
                                 PurgeWaitMs))
                break;
            test::Pump(200);
            purged.box += test::DialogText(box, test::WideWindowText) + "\n--\n";
            PostMessageA(box, WM_COMMAND, answer, reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
            test::WaitUntil([&] { return !IsWindow(box); });
        }
        if (WaitForSingleObject(info.hProcess, PurgeWaitMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(info.hProcess, &purged.exitCode);
        else
            TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        test::ReadFileBytes(outputFile, purged.output);
        return purged;
    }

    // With the records: this copy's goes with the purge, another's stays.
    std::map<std::string, std::string> Files() const { return test::FolderSnapshot(folder.Path(), "", true); }

    // This copy's record among the files, by its name.
    static std::string OwnRecord(const std::map<std::string, std::string>& files)
    {
        for (const auto& entry : files)
            if (entry.first.rfind("quirpad written by ", 0) == 0 && entry.first != AnotherCopysRecord &&
                entry.first != AnotherMachinesRecord)
                return entry.first;
        return "";
    }

    test::ScratchFolder scratch;
    int runs = 0;
};
}

TEST_F(PurgeTest, InItsOwnFolderItRemovesExactlyThePagesItWroteTheirHistoryAndKeptFilesAndNothingElse)
{
    struct Case {
        const char* name;
        bool earlierPage;   // a listed page whose file the pad never wrote
        bool sharedWork;    // another machine's copy wrote Work and Main's history there too
        DWORD exitCode;
    } cases[] = {
        {"only pages this copy wrote", false, false, 0},
        {"and a listed page an earlier version wrote", true, false, 5},
        {"and pages a copy on another machine wrote too", false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetRegistry();
        test::RemoveTree(folder.Path());
        CreateDirectoryA(folder.Path().c_str(), nullptr);
        WriteFiles(folder.Path(), UsersFiles);
        WritePagesWithThePad();
        // Kept beside the page by the program's rule: the page's own.
        WriteFiles(folder.Path(), {{"Main (changed elsewhere 2026-05-01 09-30).txt", "another program's write"}});
        if (c.earlierPage) {
            test::WriteDword(test::PageKey("Old"), "FirstLine", 0);
            WriteFiles(folder.Path(), {{"Old.txt", "written before there was a record"}});
        }
        if (c.sharedWork)
            WriteFiles(folder.Path(), {{AnotherMachinesRecord, "quirpad written files\r\nWork.txt\r\nhistory\\Main\r\n"}});
        std::map<std::string, std::string> expected = Files();
        const std::string record = OwnRecord(expected);
        ASSERT_NE("", record) << "the pad noted what it wrote";
        for (const auto& entry : Files())
            if (!c.sharedWork && entry.first.rfind("history\\Main\\", 0) == 0 &&
                entry.first != "history\\Main\\mine.txt")
                expected.erase(entry.first);
        for (const char* gone : {"Main.txt", "Work.txt", "Main (changed elsewhere 2026-05-01 09-30).txt"})
            if (!c.sharedWork || std::string(gone) != "Work.txt")
                expected.erase(gone);
        expected.erase(record);

        Purged purged = Run("/purge /uninstalling");
        EXPECT_EQ(c.exitCode, purged.exitCode);
        EXPECT_EQ("", Differences(expected, Files()));
        EXPECT_EQ("", purged.box) << "the uninstaller has asked already";
        if (c.sharedWork) {
            EXPECT_NE(std::string::npos, purged.output.find(folder.File("Work.txt"))) << purged.output;
        } else if (c.earlierPage) {
            EXPECT_NE(std::string::npos, purged.output.find(folder.File("Old.txt"))) << purged.output;
            EXPECT_TRUE(test::KeyExists(test::PageKey("Old"))) << "the settings stay with the page kept";
        } else {
            EXPECT_EQ("", purged.output);
            EXPECT_FALSE(test::KeyExists(test::MainKey));
        }
    }
}

TEST_F(PurgeTest, InAFolderWhereThisCopyNeverRanItLeavesEveryByteAndNamesTheListedFiles)
{
    // Another copy's pages Main, Work and Notes are in the shared list; this
    // folder holds the user's own files of those names.
    for (const char* page : {"Main", "Work", "Notes"})
        test::WriteDword(test::PageKey(page), "FirstLine", 0);
    WriteFiles(folder.Path(), UsersFiles);
    WriteFiles(folder.Path(), {{"Main.txt", "my Main"}, {"Work.txt", "my Work"}, {"NOTES.TXT", "MY NOTES"},
                               {"Work (changed elsewhere 2026-05-01 09-30).txt", "looks like the program's"},
                               {"history\\Work\\2026-01-02 03-04-05.txt", "looks like a version"}});
    test::Program copy(folder.Path());   // only the program file; it never ran here
    const std::map<std::string, std::string> before = Files();

    struct Case {
        const char* name;
        const char* arguments;
        std::vector<int> answers;
    } cases[] = {
        {"the uninstaller's purge", "/purge /uninstalling", {}},
        {"typed by hand, Yes", "/purge", {IDYES, IDOK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Purged purged = Run(c.arguments, c.answers);
        EXPECT_EQ(5u, purged.exitCode);
        EXPECT_EQ("", Differences(before, Files()));
        const std::string told = purged.output + purged.box;
        for (const char* file : {"Main.txt", "Work.txt", "NOTES.TXT"})
            EXPECT_NE(std::string::npos, told.find(folder.File(file))) << file << " named as kept:\n" << told;
        EXPECT_EQ(3u, test::SubkeyNames(test::PagesKey).size()) << "the settings stay";
    }
}

TEST_F(PurgeTest, RefusedWhileThePadRunsAndByHandNoDeletesNothing)
{
    WritePagesWithThePad();
    const std::map<std::string, std::string> before = Files();
    {
        test::Program pad(folder.Path());
        ASSERT_TRUE(pad.Start());
        Purged refused = Run("/purge /uninstalling");
        EXPECT_EQ(6u, refused.exitCode);
        EXPECT_NE(std::string::npos, refused.output.find("quirpad runs from this folder")) << refused.output;
        Purged byHand = Run("/purge", {IDOK});
        EXPECT_EQ(6u, byHand.exitCode);
        EXPECT_NE(std::string::npos, byHand.box.find("nothing is deleted")) << byHand.box;
        EXPECT_TRUE(pad.Running()) << "the pad was left alone";
        EXPECT_EQ("", Differences(before, Files()));
        ASSERT_TRUE(pad.Close());
    }
    Purged no = Run("/purge", {IDNO});
    EXPECT_EQ(1u, no.exitCode);
    EXPECT_NE(std::string::npos, no.box.find("Delete for good")) << no.box;
    EXPECT_NE(std::string::npos, no.box.find(folder.Path())) << "the folders are named";
    EXPECT_EQ("", Differences(before, Files()));
    EXPECT_TRUE(test::KeyExists(test::PageKey("Main")));
}

TEST_F(PurgeTest, APageFileHeldOpenLeavesTheRecordAndSettingsForALaterPurge)
{
    WritePagesWithThePad();
    HANDLE held = CreateFileA(folder.File("Work.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    Purged purged = Run("/purge /uninstalling");
    CloseHandle(held);
    EXPECT_EQ(4u, purged.exitCode);
    EXPECT_NE(std::string::npos, purged.output.find(folder.File("Work.txt"))) << purged.output;
    EXPECT_EQ("one", PageText("Work"));
    EXPECT_NE("", OwnRecord(Files())) << "the record still lists what is left";
    EXPECT_TRUE(test::KeyExists(test::PageKey("Work")));

    Purged again = Run("/purge /uninstalling");
    EXPECT_EQ(0u, again.exitCode) << again.output;
    EXPECT_EQ("<none>", PageText("Work"));
    EXPECT_EQ(std::vector<std::string>{"quirpad.exe"}, test::FilesIn(folder.Path(), true));
    EXPECT_FALSE(test::KeyExists(test::MainKey));
}

TEST_F(PurgeTest, ThePagesFolderTheSettingsGiveThisCopyIsPurgedToo)
{
    // Pages this copy wrote, then carried to a pages folder of their own,
    // with its record.
    WritePagesWithThePad();
    test::ScratchFolder pages;
    const std::map<std::string, std::string> written = Files();
    std::map<std::string, std::string> carried;
    for (const auto& [name, bytes] : written)
        if (name != "quirpad.exe")
            carried[name] = bytes;
    WriteFiles(pages.Path(), carried);
    WriteFiles(pages.Path(), {{"mine.txt", "the user's own"}});
    test::RemoveTree(folder.File("history"));
    for (const auto& entry : carried)
        DeleteFileA(folder.File(entry.first).c_str());
    test::WriteString("SOFTWARE\\tolvex\\quirpad\\folders", folder.Path().c_str(), pages.Path());

    Purged purged = Run("/purge /uninstalling");
    EXPECT_EQ(0u, purged.exitCode) << purged.output;
    EXPECT_EQ((std::map<std::string, std::string>{{"mine.txt", "the user's own"}}),
              test::FolderSnapshot(pages.Path(), "", true));
}
