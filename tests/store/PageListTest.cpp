// PageList against the real registry: load, save, and the list operations.
#include "store/PageList.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Checks PageList inside the test process, with the registry as the other side. Most tests write
// values with the helpers, call Load and look at the list; the save test goes the other way and
// then loads a second list from what was written. The registry is reset around each test, so no
// test sees the keys of another.
class PageListTest : public ::testing::Test {
protected:
    // The reset comes before the test as well as after it, since a run that was stopped midway may
    // have left its keys behind.
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
};

std::vector<std::string> Names(const PageList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->GetName());
    return names;
}

void AddPages(PageList& list, std::initializer_list<const char*> names)
{
    // One Page serves for all the names and ends with this function, so the list must hold pages
    // of its own. After "a", "b", "c", "d" the tests find four different names.
    Page page;
    for (const char* name : names) {
        page.SetName(name);
        list.Append(page);
    }
}

// In list order, not sorted: a comparison with Names also checks the order.
const std::vector<std::string> Defaults = {"Main", "Info", "Temp"};
}

TEST_F(PageListTest, FirstStartGivesTheDefaultPagesAndWindow)
{
    PageList list;
    list.Load();
    EXPECT_EQ(Defaults, Names(list));
    EXPECT_EQ(0, list.x);
    EXPECT_EQ(0, list.y);
    EXPECT_EQ(350, list.width);
    EXPECT_EQ(450, list.height);
    EXPECT_EQ(0, list.language);
    EXPECT_STREQ("Main", list.GetCurrent()->GetName());
    EXPECT_FALSE(test::KeyExists(test::MainKey)) << "loading creates nothing";
}

TEST_F(PageListTest, MainKeyWithoutPagesKeepsPositionAndLanguageOnly)
{
    test::WriteDword(test::MainKey, "x", 40);
    // The registry holds an unsigned DWORD, so -30 is stored as 4294967266 and must come back as
    // -30. Windows can stand at negative positions on a second screen.
    test::WriteDword(test::MainKey, "y", static_cast<DWORD>(-30));
    // Stored, yet not used: with no pages key the size falls back to 350 by 450, while the
    // position and the language are kept.
    test::WriteDword(test::MainKey, "width", 800);
    test::WriteDword(test::MainKey, "language", 2);
    PageList list;
    list.Load();
    EXPECT_EQ(Defaults, Names(list));
    EXPECT_EQ(40, list.x);
    EXPECT_EQ(-30, list.y);
    EXPECT_EQ(350, list.width);
    EXPECT_EQ(450, list.height);
    EXPECT_EQ(2, list.language);
}

TEST_F(PageListTest, MissingMainValuesTakeTheirDefaults)
{
    test::WriteDword(test::MainKey, "width", 640);
    // This also creates the pages key, so the stored width of 640 counts now. Only the values that
    // are missing, such as the height, take their defaults.
    test::WriteDword(test::PageKey("Solo"), "FirstLine", 3);
    PageList list;
    list.Load();
    EXPECT_EQ(std::vector<std::string>{"Solo"}, Names(list));
    EXPECT_EQ(0, list.x);
    EXPECT_EQ(640, list.width);
    EXPECT_EQ(450, list.height);
    EXPECT_EQ(3, list.GetAt(0)->firstLine);
}

TEST_F(PageListTest, AnEmptyPagesKeyGivesTheDefaultPages)
{
    test::WriteDword(test::MainKey, "x", 5);
    test::WriteDword(test::MainKey, "width", 500);
    HKEY key;
    // The key exists but has no subkeys, which is a different state from a missing key. The
    // default pages must appear in both.
    RegCreateKeyExA(HKEY_CURRENT_USER, test::PagesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
    PageList list;
    list.Load();
    EXPECT_EQ(Defaults, Names(list));
    EXPECT_EQ(5, list.x);
}

TEST_F(PageListTest, PagesStandInRegistryOrderAndLongNamesAreSkipped)
{
    // The two sides of the length limit: a name of 41 characters is loaded, one of 42 is skipped.
    std::string name41(41, 'n'), name42(42, 'n');
    for (const std::string& name : {std::string("zeta"), std::string("Alpha"), name41, name42, std::string("mid")})
        test::WriteDword(test::PageKey(name), "FirstLine", 1);
    // The expected order is read from the registry, not written out, so the test does not depend
    // on how the registry sorts names in mixed case. Five keys less the long one leave four pages.
    std::vector<std::string> enumerated;
    for (const std::string& name : test::SubkeyNames(test::PagesKey)) {
        if (name != name42)
            enumerated.push_back(name);
    }
    test::WriteDword(test::MainKey, "x", 0);
    PageList list;
    list.Load();
    EXPECT_EQ(enumerated, Names(list));
    EXPECT_EQ(4, list.GetCount());
}

TEST_F(PageListTest, NamesFromTheRegistryCannotLeaveTheFolder)
{
    // Hand-edited keys whose names would make paths outside the program's folder,
    // a stream of another file, or a second page sharing one file.
    test::WriteDword(test::MainKey, "x", 0);
    // The colon becomes a dot, which gives "a.b". File names ignore letter case, so this page and
    // "A.b" would share one file and only one of them may stay.
    test::WriteDword(test::PageKey("a:b"), "FirstLine", 4);
    test::WriteDword(test::PageKey("..*x"), "FirstLine", 0);
    test::WriteDword(test::PageKey("A.b"), "FirstLine", 0);
    PageList list;
    list.Load();
    std::vector<std::string> names = Names(list);
    ASSERT_EQ(2, list.GetCount()) << "\"a:b\" cleaned to \"a.b\" and \"A.b\" are one file";
    for (const std::string& name : names)
        EXPECT_EQ(std::string::npos, name.find_first_of("/\\:*?\"<>|")) << name;
    EXPECT_NE(nullptr, list.FindByName("...x"));
    // Which of the two pages stays depends on the order of the keys, so the lookup ignores letter
    // case. Only the key "a:b" can give the lower-case spelling, and only that key holds a first
    // line of 4.
    Page* ab = list.FindByNameIgnoringCase("a.b");
    ASSERT_NE(nullptr, ab);
    if (std::string(ab->GetName()) == "a.b") {
        EXPECT_EQ(4, ab->firstLine) << "the view state comes from the original key";
    }
}

TEST_F(PageListTest, ControlCharactersInNamesFromTheRegistryAreCleaned)
{
    // Each control character becomes one dot, so "\r\n" gives two. The first lines differ from
    // case to case, which ties each page to its own key.
    struct Case {
        std::string key;
        std::string name;
        LONG firstLine;
    } cases[] = {
        {"tab\there", "tab.here", 1},
        {"\x01start", ".start", 2},
        // Made a dot, it would end the name: the name takes "_" after it.
        {"end\x1F", "end._", 3},
        {"line\r\nbreak", "line..break", 4},
    };
    test::WriteDword(test::MainKey, "x", 0);
    for (const Case& c : cases)
        test::WriteDword(test::PageKey(c.key), "FirstLine", static_cast<DWORD>(c.firstLine));
    PageList list;
    list.Load();
    EXPECT_EQ(4, list.GetCount());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page* page = list.FindByName(c.name.c_str());
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.firstLine, page->firstLine) << "the view state comes from the original key";
    }
}

TEST_F(PageListTest, SaveRewritesPagesWhole)
{
    test::WriteDword(test::PageKey("Stale"), "FirstLine", 1);
    test::WriteString(test::MainKey, "version", "old");
    PageList list;
    list.Load();
    // "Stale" was the only page loaded, so the list is empty now and "Fresh" takes index 0.
    list.RemoveAt(0);
    AddPages(list, {"Fresh"});
    list.GetAt(0)->fontHeight = -20;
    list.x = -7;
    list.language = 1;
    list.SetVersion("quirpad - 0.3.0321");
    list.Save();

    std::vector<std::string> keys = test::SubkeyNames(test::PagesKey);
    EXPECT_EQ(std::vector<std::string>{"Fresh"}, keys);
    DWORD x = 0;
    EXPECT_TRUE(test::ReadDword(test::MainKey, "x", x));
    EXPECT_EQ(static_cast<DWORD>(-7), x);
    std::string version;
    EXPECT_TRUE(test::ReadString(test::MainKey, "version", version));
    EXPECT_EQ("quirpad - 0.3.0321", version);

    // A second list knows only what the registry holds, so these checks cannot pass on values left
    // in the first one.
    PageList back;
    back.Load();
    EXPECT_EQ(std::vector<std::string>{"Fresh"}, Names(back));
    EXPECT_EQ(-7, back.x);
    EXPECT_EQ(1, back.language);
    EXPECT_EQ(nullptr, back.GetVersion()) << "the version is written, never read";
}

TEST_F(PageListTest, ListOperationsAtBothEnds)
{
    PageList list;
    AddPages(list, {"a", "b", "c", "d"});
    // An index outside 0 to 3 gives null, at either end.
    EXPECT_EQ(nullptr, list.GetAt(-1));
    EXPECT_EQ(nullptr, list.GetAt(4));
    EXPECT_EQ(list.tail, list.GetAt(3));
    EXPECT_EQ(nullptr, list.GetAt(0)->Prev());

    EXPECT_EQ(nullptr, list.FindByName("A"));
    EXPECT_EQ(list.GetAt(0), list.FindByNameIgnoringCase("A"));
    EXPECT_EQ(list.GetAt(2), list.FindByName("c"));

    // Removing at an index outside the list does nothing.
    list.RemoveAt(-1);
    list.RemoveAt(4);
    EXPECT_EQ(4, list.GetCount());

    list.RemoveAt(3);   // the tail
    EXPECT_STREQ("c", list.tail->GetName());
    EXPECT_EQ(nullptr, list.tail->Next());
    list.RemoveAt(0);   // the head: every index moves down
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), Names(list));
    EXPECT_EQ(nullptr, list.GetAt(0)->Prev());
    // "b" and "c" are left. Taking index 1 first keeps index 0 valid for the next call, and the
    // last removal must clear the tail too.
    list.RemoveAt(1);
    list.RemoveAt(0);
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(nullptr, list.tail);

    // A list that was emptied must work like a new one: the page is head and tail at once, with no
    // link to a removed page.
    AddPages(list, {"only"});
    EXPECT_EQ(list.tail, list.GetAt(0));
    EXPECT_EQ(nullptr, list.tail->Prev());
}
