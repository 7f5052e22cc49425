// The tab strip on the screen after a tab's text changes: what a full redraw draws.
#include "Fixtures.h"
#include "InProcessApp.h"
#include "app/MainWindow.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Checks that the tab strip keeps no pixels of an old tab after a rename, an added page or a
// deleted one. The test runs the program in-process, changes a page, captures the strip below the
// last tab, forces a full redraw and captures it again. Equal captures mean the change had already
// painted what a full redraw paints.
class TabStripTest : public test::ProgramTest {};

// The strip below its last tab, down to the end of the tab control.
RECT BelowLastTab(HWND tabs)
{
    RECT client = {};
    GetClientRect(tabs, &client);
    RECT display = client;
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // The last index is the count less one, so the control must hold at least one tab.
    RECT last = {};
    SendMessageA(tabs, TCM_GETITEMRECT, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) - 1,
                 reinterpret_cast<LPARAM>(&last));
    return {client.left, last.bottom, display.left, client.bottom};
}
}

TEST_F(TabStripTest, AfterARenameAnAddOrADeleteNothingOfAnOldTabStays)
{
    struct Case {
        int page;   // renamed, the current page
        const char* from;
        const char* to;
    };
    // Rows run in order on the same window: the last row starts from the "Contacts" that the first
    // row left, so it needs no preparing rename.
    const Case cases[] = {
        {0, "PhonesContacts", "Contacts"},
        {1, "A much longer name of a page", "B"},
        {2, "Last", "L"},
        {0, "Contacts", "A name longer than the old one"},
    };
    const char* const others[] = {"Second", "Third"};
    test::WriteDword(test::PageKey(cases[0].from), "Order", 0);
    test::WriteDword(test::PageKey(others[0]), "Order", 1);
    test::WriteDword(test::PageKey(others[1]), "Order", 2);
    test::WriteDword(test::MainKey, "width", 350);
    test::WriteDword(test::MainKey, "height", 600);
    test::InProcessApp shell(folder.Path());
    AppState& app = shell.app;
    ShowMainWindow(app.mainWindow);
    test::Pump(200);
    auto stripIsItsOwn = [&] {
        UpdateWindow(app.mainWindow);
        test::Pump(50);
        const RECT below = BelowLastTab(app.tabControl);
        EXPECT_GT(below.bottom - below.top, 20) << "room below the last tab";
        const std::vector<COLORREF> shown = test::ScreenPixels(app.tabControl, below);
        RedrawWindow(app.tabControl, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump(50);
        return shown == test::ScreenPixels(app.tabControl, below);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        ASSERT_TRUE(app.SelectPage(c.page));
        if (std::string(app.pageList.GetCurrent()->GetName()) != c.from) {
            ASSERT_TRUE(app.RenameCurrentPage(c.from));
        }
        // The old name must be on the screen before the rename under test, or there would be
        // nothing to leave behind.
        UpdateWindow(app.mainWindow);
        test::Pump(50);
        ASSERT_TRUE(app.RenameCurrentPage(c.to));
        EXPECT_TRUE(stripIsItsOwn()) << "the strip on the screen is its own";
    }
    // A page added at the end and a long one deleted before the last.
    Page added;
    // Page 0 now has the long name from the last row, so deleting it moves shorter tabs up.
    added.SetName("Added last");
    ASSERT_TRUE(app.AddPage(added));
    EXPECT_TRUE(stripIsItsOwn()) << "after an added page";
    ASSERT_TRUE(app.DeletePage(0));
    EXPECT_TRUE(stripIsItsOwn()) << "after a deleted page";
}
