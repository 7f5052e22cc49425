// The delete command of the page menu follows the page count as the dialog adds pages.
#include "InProcessApp.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {
// Names the page in the first properties dialog this process shows and
// presses its OK button, from a second thread while the test sits in the modal loop.
class NameAndConfirm {
public:
    explicit NameAndConfirm(std::string name)
        : name(std::move(name)),
          watcher([this] {
              DWORD start = GetTickCount();
              while (GetTickCount() - start < 5000) {
                  if (HWND box = test::FindDialog(GetCurrentProcessId(), "Settings of bookmark")) {
                      SetDlgItemTextA(box, IDC_NAME, this->name.c_str());
                      PostMessageA(box, WM_COMMAND, IDC_OK, 0);
                      seen = true;
                      return;
                  }
                  Sleep(20);
              }
          })
    {
    }
    ~NameAndConfirm() { watcher.join(); }
    bool Seen() const { return seen; }

private:
    std::string name;
    std::atomic<bool> seen{false};
    std::thread watcher;
};

bool DeleteEnabled(const AppState& app)
{
    UINT state = GetMenuState(app.bookmarksMenu, CMD_PAGE_DELETE, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}
}

TEST(DeleteCommandTest, AddingTheSecondPageEnablesDeleteAndTheThirdKeepsIt)
{
    test::ResetRegistry();
    test::WriteDword(test::MainKey, "x", 0);
    test::WriteDword(test::PageKey("Only"), "FirstLine", 0);
    test::ScratchFolder folder;
    {
        test::InProcessApp shell(folder.Path());
        ASSERT_EQ(1, shell.app.pageList.GetCount());
        EXPECT_FALSE(DeleteEnabled(shell.app)) << "one page cannot be deleted";
        int pages = 1;
        for (const char* name : {"Second", "Third"}) {
            SCOPED_TRACE(name);
            {
                NameAndConfirm answer(name);
                shell.Command(CMD_PAGE_NEW);
                ASSERT_TRUE(answer.Seen());
            }
            ASSERT_EQ(++pages, shell.app.pageList.GetCount());
            EXPECT_STREQ(name, shell.app.pageList.GetCurrent()->GetName());
            EXPECT_TRUE(DeleteEnabled(shell.app));
        }
    }
    test::ResetRegistry();
}
