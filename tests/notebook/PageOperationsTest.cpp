// Page operations in-process: real windows, real files in a scratch folder.
#include "InProcessApp.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
class PageOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};
}

TEST_F(PageOperationsTest, Smoke)
{
    test::InProcessApp shell(folder.Path());
    EXPECT_EQ(3, shell.app.pageList.GetCount());
    EXPECT_EQ(3, TabCtrl_GetItemCount(shell.app.tabControl));
}
