// Pruning and the move of a page's history touch only the program's own
// files: versions and its own temporary files lying plainly in the history
// folder. A user's files there, another program's temporary file, and
// symbolic links (made with the host's ln -s, which Wine follows as Windows
// follows a junction) and all they lead to stay, byte for byte.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "notebook/PageHistory.h"
#include <gtest/gtest.h>

namespace {
// A file written daysAgo days ago, as its time says.
void WriteOld(const std::string& path, const std::string& bytes, int daysAgo)
{
    test::WriteFileBytes(path, bytes);
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time = {{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= static_cast<ULONGLONG>(daysAgo) * TimeDay;
    FILETIME old = {time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &old);
    CloseHandle(file);
}

std::string VersionName(int daysAgo)
{
    return VersionFileName(LocalTimeNow() - static_cast<ULONGLONG>(daysAgo) * TimeDay, 1);
}

// Another project's folder: files named as versions and temporary files,
// all old enough for pruning to take if it ever looked at them.
void FillOtherProject(const std::string& folder)
{
    test::WriteFileBytes(folder + "\\2020-01-01 00-00-00.txt", "another project's file named like a version");
    test::WriteFileBytes(folder + "\\2020-01-02 00-00-00.txt", "another one");
    test::WriteFileBytes(folder + "\\" + VersionName(400), "and one of last year's name");
    WriteOld(folder + "\\build.tmp", "another program's temporary file", 2);
    WriteOld(folder + "\\ver1.tmp", "a temporary file of the program's own name, but not in its folder", 2);
}

class HistoryOwnFilesTest : public test::ProgramTest {
protected:
    std::string History(const std::string& below = "") const
    {
        return folder.File("history") + (below.empty() ? "" : "\\" + below);
    }
    test::ScratchFolder other;   // another project's folder
};
}

TEST_F(HistoryOwnFilesTest, PruningAndMovesLeaveUsersFilesOtherProgramsFilesAndLinksAlone)
{
    const std::string v0 = VersionName(0), v400 = VersionName(400), v500 = VersionName(500);
    FillOtherProject(other.Path());
    CreateDirectoryA(History().c_str(), nullptr);
    CreateDirectoryA(History("Main").c_str(), nullptr);
    // Main's own versions: the newest stays, the one of 400 days goes.
    test::WriteFileBytes(History("Main\\" + v0), "main, newest");
    test::WriteFileBytes(History("Main\\" + v400), "main, 400 days ago");
    WriteOld(History("Main\\ver1A.tmp"), "torn", 2);
    // The user's files beside them.
    test::WriteFileBytes(History("Main\\notes.txt"), "the user's notes in the history");
    WriteOld(History("Main\\build.tmp"), "another program's temporary file in the history", 2);
    WriteOld(History("Main\\verify.tmp"), "begins like the program's temporary files", 2);
    test::WriteFileBytes(History("2019-01-01 00-00-00.txt"), "the user's file in the history root");
    // Links: a page folder that leads to the other project, and a file named
    // as an old version that leads to one of its files.
    ASSERT_TRUE(test::MakeHostLink(other.Path(), History("Other"), true));
    ASSERT_TRUE(test::MakeHostLink(other.File("2020-01-02 00-00-00.txt"), History("Main\\" + v500), false));
    const auto otherBefore = test::FolderSnapshot(other.Path());

    PruneHistory(History(), 1 << 20);
    EXPECT_EQ(otherBefore, test::FolderSnapshot(other.Path())) << "nothing through a link";
    EXPECT_EQ("main, newest", test::FileText(History("Main\\" + v0)));
    EXPECT_FALSE(test::FileExists(History("Main\\" + v400))) << "the program's own old version goes";
    EXPECT_FALSE(test::FileExists(History("Main\\ver1A.tmp"))) << "and its own torn temporary file";
    EXPECT_EQ("the user's notes in the history", test::FileText(History("Main\\notes.txt")));
    EXPECT_EQ("another program's temporary file in the history", test::FileText(History("Main\\build.tmp")));
    EXPECT_EQ("begins like the program's temporary files", test::FileText(History("Main\\verify.tmp")));
    EXPECT_EQ("the user's file in the history root", test::FileText(History("2019-01-01 00-00-00.txt")));
    EXPECT_TRUE(test::FileExists(History("Main\\" + v500))) << "the link itself stays";

    // A rename moves the versions alone; the user's files and the link stay.
    EXPECT_TRUE(MoveHistory(folder.Path(), "Main", "Renamed"));
    EXPECT_EQ("main, newest", test::FileText(History("Renamed\\" + v0)));
    EXPECT_EQ((std::vector<std::string>{v0}), test::FilesIn(History("Renamed")));
    EXPECT_EQ("the user's notes in the history", test::FileText(History("Main\\notes.txt")));
    EXPECT_EQ("another program's temporary file in the history", test::FileText(History("Main\\build.tmp")));
    EXPECT_TRUE(test::FileExists(History("Main\\" + v500)));
    // A page whose history folder is a link moves nothing out of it.
    MoveHistory(folder.Path(), "Other", "Moved");
    EXPECT_EQ(otherBefore, test::FolderSnapshot(other.Path()));
    EXPECT_TRUE(test::FilesIn(History("Moved")).empty());
    test::RemoveHostLink(History("Main\\" + v500));
    test::RemoveHostLink(History("Other"));
}

TEST_F(HistoryOwnFilesTest, AHistoryFolderThatIsALinkIsNeverEntered)
{
    // The other project holds a folder named like a page's, with old files
    // named like versions.
    FillOtherProject(other.Path());
    CreateDirectoryA(other.File("Main").c_str(), nullptr);
    FillOtherProject(other.File("Main"));
    ASSERT_TRUE(test::MakeHostLink(other.Path(), History(), true));
    const auto otherBefore = test::FolderSnapshot(other.Path());
    PruneHistory(History(), 1 << 20);
    EXPECT_EQ(otherBefore, test::FolderSnapshot(other.Path()));
    MoveHistory(folder.Path(), "Main", "Renamed");
    EXPECT_EQ(otherBefore, test::FolderSnapshot(other.Path()));
    test::RemoveHostLink(History());
}

TEST_F(HistoryOwnFilesTest, ARenameInTheProgramKeepsTheUsersFilesInTheOldHistoryFolder)
{
    const std::string v0 = VersionName(0);
    CreateDirectoryA(History().c_str(), nullptr);
    CreateDirectoryA(History("Main").c_str(), nullptr);
    test::WriteFileBytes(History("Main\\" + v0), "main, earlier");
    test::WriteFileBytes(History("Main\\notes.txt"), "the user's notes");
    test::WriteFileBytes(folder.File("Main.txt"), "main now");
    test::InProcessApp shell(folder.Path());
    ASSERT_TRUE(shell.app.RenameCurrentPage("Renamed"));
    EXPECT_EQ((std::vector<std::string>{v0}), test::FilesIn(History("Renamed")));
    EXPECT_EQ((std::vector<std::string>{"notes.txt"}), test::FilesIn(History("Main")));
    EXPECT_EQ("the user's notes", test::FileText(History("Main\\notes.txt")));
}
