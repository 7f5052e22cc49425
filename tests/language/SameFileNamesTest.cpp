// Page names that name one file under code page 1251 (this folder's tests run
// with it): letters that differ only in case are one name, in the page dialog
// and among the pages loaded from the registry.
#include "PropertiesDriver.h"
#include "TestSupport.h"
#include "store/PageList.h"
#include "store/PageNames.h"
#include <gtest/gtest.h>

namespace {
// Code page 1251 bytes of the names.
struct NamePair {
    const char* upper;
    const char* lower;
    const char* letters;   // for the messages
};

const NamePair pairs[] = {
    {"\xD7\xE0\xE9", "\xF7\xE0\xE9", "Che/che"},
    {"\xDF\xF1\xED\xEE", "\xFF\xF1\xED\xEE", "Ya/ya"},
    {"\xA8\xE6", "\xB8\xE6", "Yo/yo"},
    {"\xA1\xE7\xE5\xF0", "\xA2\xE7\xE5\xF0", "short U/u"},
    {"\xB2\xE2\xE0\xED", "\xB3\xE2\xE0\xED", "I/i"},
};

class SameFileNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1251u, GetACP()) << "these tests need the Cyrillic code page";
        test::ResetRegistry();
    }
    void TearDown() override { test::ResetRegistry(); }
};
}

TEST_F(SameFileNamesTest, LettersOfOneFileNameAreOneName)
{
    for (const NamePair& pair : pairs) {
        EXPECT_TRUE(SameNameIgnoringCase(pair.upper, pair.lower)) << pair.letters;
        // The same letters with one changed are another name.
        std::string other = std::string(pair.lower) + "\xE0";
        EXPECT_FALSE(SameNameIgnoringCase(pair.upper, other.c_str())) << pair.letters;
    }
    EXPECT_FALSE(SameNameIgnoringCase("\xD7\xE0\xE9", "\xD7\xE0\xE8")) << "Chai and Chai with another last letter";
    EXPECT_TRUE(SameNameIgnoringCase("Main", "MAIN"));
}

TEST_F(SameFileNamesTest, TheRegistryGivesOnePageForKeysThatNameOneFile)
{
    // Keys the registry keeps apart, "<upper>:" and "<lower>.", whose names make
    // one file once the colon is cleaned to a dot.
    test::WriteDword(test::MainKey, "x", 0);
    for (const NamePair& pair : pairs) {
        test::WriteDword(test::PageKey(std::string(pair.upper) + ":"), "FirstLine", 1);
        test::WriteDword(test::PageKey(std::string(pair.lower) + "."), "FirstLine", 1);
    }
    ASSERT_EQ(2 * ARRAYSIZE(pairs), test::SubkeyNames(test::PagesKey).size());
    PageList list;
    list.Load();
    EXPECT_EQ(static_cast<int>(ARRAYSIZE(pairs)), list.GetCount()) << "one page a file";
    // Ending in a dot, which the system would drop from the path, the name takes "_" after it.
    for (const NamePair& pair : pairs)
        EXPECT_NE(nullptr, list.FindByNameIgnoringCase((std::string(pair.lower) + "._").c_str())) << pair.letters;
}

TEST_F(SameFileNamesTest, TheDialogRefusesAPageNameInOtherLetterCase)
{
    test::ScratchFolder folder;
    test::WriteDword(test::PageKey("Main"), "Order", 0);
    test::WriteDword(test::PageKey(pairs[0].upper), "Order", 1);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    ASSERT_EQ(2, program.TabCount());
    dialogtest::PropertiesDriver dialog(program);
    for (WORD key : {VK_INSERT, VK_RETURN}) {
        SCOPED_TRACE(key == VK_INSERT ? "adding" : "renaming Main");
        ASSERT_TRUE(dialog.Open(key));
        ASSERT_TRUE(test::CopyToClipboard(pairs[0].lower));
        test::PressKeys({VK_END});
        test::PressKeys({VK_SHIFT, VK_HOME});
        test::PressKeys({VK_CONTROL, 'V'});
        ASSERT_TRUE(test::WaitUntil([&] { return dialog.Name() == pairs[0].lower; })) << dialog.Name();
        EXPECT_TRUE(dialog.OkIsRefused());
        ASSERT_TRUE(dialog.PressEsc());
        EXPECT_EQ(2, program.TabCount());
        EXPECT_EQ("Main", program.TabText(0));
    }
    ASSERT_TRUE(program.Close());
}
