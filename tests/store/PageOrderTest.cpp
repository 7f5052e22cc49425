// The page list in the registry: the order of the pages across a save and a
// load, names loaded from keys, and a save that writes only what changed.
#include "store/PageList.h"
#include "store/RegistryChanges.h"
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
using Names = std::vector<std::string>;

// Takes page lists through saves and loads and compares the names, their order and the keys left
// in the registry. A place stored with each page carries the order, since the registry lists keys
// in an order of its own. Other tests write keys by hand, to see which names Load and SetFolder
// change and that Save then drops the old keys. One test counts registry changes to show that a
// repeated save writes little.
class PageOrderTest : public test::ProgramTest {};

Names NamesOf(const PageList& list)
{
    Names names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->GetName());
    return names;
}

// Uses a new list for each call, so the result comes from the registry alone and not from a list
// that a test still holds.
Names Loaded()
{
    PageList list;
    list.Load();
    return NamesOf(list);
}

void Add(PageList& list, const char* name)
{
    Page page;
    page.SetName(name);
    list.Append(page);
}

struct OrderCase {
    const char* name;
    // Applied once, to a list that was just loaded, so the indexes refer to Main, Info, Temp.
    std::function<void(PageList&)> change;   // what the user did since the start
    Names expected;
};

// The changes are chosen so that sorted order would give a wrong answer: "Alpha" is added last and
// must stay last, and "Zebra" must stay first.
const OrderCase orderCases[] = {
    {"defaults", [](PageList&) {}, {"Main", "Info", "Temp"}},
    {"added", [](PageList& list) { Add(list, "Plan"); Add(list, "Alpha"); }, {"Main", "Info", "Temp", "Plan", "Alpha"}},
    {"renamed", [](PageList& list) { list.GetAt(0)->SetName("Zebra"); }, {"Zebra", "Info", "Temp"}},
    {"renamed in letter case", [](PageList& list) { list.GetAt(1)->SetName("INFO"); }, {"Main", "INFO", "Temp"}},
    {"first deleted", [](PageList& list) { list.RemoveAt(0); }, {"Info", "Temp"}},
    {"middle deleted, one added", [](PageList& list) { list.RemoveAt(1); Add(list, "Beta"); },
     {"Main", "Temp", "Beta"}},
};

// GoogleTest finds this function through the namespace of OrderCase, so it must stay in the same
// one. Without it a failure would print the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class KeptOrderTest : public PageOrderTest, public ::testing::WithParamInterface<OrderCase> {};
}

TEST_P(KeptOrderTest, ThePagesComeBackInTheOrderTheUserLeftThem)
{
    const OrderCase& c = GetParam();
    {
        // The first start stores the default pages. The block ends the list, so the loop below
        // begins from the registry.
        PageList first;
        first.Load();
        first.Save();
    }
    // The first round makes the change; the second loads and saves with no change, which must not
    // disturb the order.
    for (int start = 0; start < 2; ++start) {
        PageList list;
        list.Load();
        if (start == 0)
            c.change(list);
        list.Save();
        EXPECT_EQ(c.expected, Loaded()) << "start " << start;
        // Catches keys left behind: after Main is renamed to Zebra there must be three keys, not
        // four.
        EXPECT_EQ(c.expected.size(), test::SubkeyNames(test::PagesKey).size()) << "one key a page";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptOrderTest, ::testing::ValuesIn(orderCases));

TEST_F(PageOrderTest, KeysWithoutAPlaceLoadAfterThePlacedOnesInRegistryOrder)
{
    test::WriteDword(test::MainKey, "x", 0);
    for (const char* name : {"delta", "Beta", "charlie"})
        test::WriteDword(test::PageKey(name), "FirstLine", 1);
    Names unplaced = Loaded();
    ASSERT_EQ(3u, unplaced.size()) << "keys written before the place was stored load as before";
    EXPECT_EQ(test::SubkeyNames(test::PagesKey), unplaced);

    // The places run against the alphabet and against the order of writing, so "alpha" can come
    // first only by its stored 0. The three keys without a place follow in registry order.
    test::WriteDword(test::PageKey("zulu"), "Order", 1);
    test::WriteDword(test::PageKey("alpha"), "Order", 0);
    Names expected = {"alpha", "zulu"};
    expected.insert(expected.end(), unplaced.begin(), unplaced.end());
    EXPECT_EQ(expected, Loaded());
}

TEST_F(PageOrderTest, ALetterCaseChangeIsKeptThoughTheKeyKeepsItsName)
{
    PageList list;
    list.Load();
    list.Save();
    // Registry key names ignore letter case, so "MAIN" still finds the key "Main". The new
    // spelling has to come from the "Name" value.
    list.GetAt(0)->SetName("MAIN");
    list.Save();
    EXPECT_EQ((Names{"Main", "Info", "Temp"}).size(), test::SubkeyNames(test::PagesKey).size());
    EXPECT_EQ((Names{"MAIN", "Info", "Temp"}), Loaded());
    // A name value that is not the key's name in another case is not taken.
    test::WriteString(test::PageKey("Info"), "Name", "Other");
    EXPECT_EQ((Names{"MAIN", "Info", "Temp"}), Loaded());
}

TEST_F(PageOrderTest, DeviceNamesFromTheRegistryGetAMarkAfterTheDevicePart)
{
    // The mark goes before the first dot, or at the end when there is none: "LPT9.a.b" gives
    // "LPT9_.a.b". "Console" only begins like a device name and stays as it is. "PRN" would become
    // "PRN_", which has a key of its own, so eight keys give seven pages.
    struct Case {
        const char* key;
        const char* loaded;   // null: skipped, the name is taken
    } cases[] = {
        {"CON", "CON_"}, {"nul.txt", "nul_.txt"}, {"com1", "com1_"}, {"LPT9.a.b", "LPT9_.a.b"},
        {"AUX ", "AUX _"}, {"PRN", nullptr}, {"PRN_", "PRN_"}, {"Console", "Console"},
    };
    test::WriteDword(test::MainKey, "x", 0);
    for (const Case& c : cases)
        test::WriteDword(test::PageKey(c.key), "FirstLine", 2);
    PageList list;
    list.Load();
    size_t expected = 0;
    for (const Case& c : cases) {
        if (!c.loaded)
            continue;
        ++expected;
        Page* page = list.FindByName(c.loaded);
        ASSERT_NE(nullptr, page) << c.key;
        EXPECT_EQ(2, page->firstLine) << c.key << ": the view comes from its key";
    }
    EXPECT_EQ(expected, static_cast<size_t>(list.GetCount())) << "PRN gives PRN_, which is taken";
    list.Save();
    Names keys = test::SubkeyNames(test::PagesKey);
    EXPECT_EQ(expected, keys.size()) << "the device names' keys are gone";
    // FindByName is exact about letter case, so a key passes only when it is spelled like a page
    // in the list.
    for (const std::string& key : keys)
        EXPECT_NE(nullptr, list.FindByName(key.c_str())) << key << " names a listed page";
}

// "<short name>" for a file of the folder: the base of its 8.3 name.
std::string ShortBaseName(const std::string& path)
{
    char shortPath[MAX_PATH] = "";
    // The call returns 0 when it fails, for instance when the file does not exist. The empty name
    // then stops the test at its check for "~".
    if (!GetShortPathNameA(path.c_str(), shortPath, ARRAYSIZE(shortPath)))
        return "";
    std::string name = shortPath;
    // For a path ending in "\SHOPPI~1.TXT" this leaves "SHOPPI~1.TXT", and the next line cuts it
    // to "SHOPPI~1".
    name = name.substr(name.rfind('\\') + 1);
    return name.substr(0, name.find('.'));
}

TEST_F(PageOrderTest, AnotherFilesShortNameFromTheRegistryGetsAMarkOnceTheFolderIsKnown)
{
    // The files must exist before their short names can be asked for, as the file system makes
    // those names.
    test::WriteFileBytes(folder.File("Shopping list.txt"), "eggs, milk");
    test::WriteFileBytes(folder.File("Meeting notes 2024.txt"), "agenda");
    const std::string shopping = ShortBaseName(folder.File("Shopping list.txt"));
    const std::string meeting = ShortBaseName(folder.File("Meeting notes 2024.txt"));
    // A volume can be set to make no short names. The name then has no "~" and the test cannot go
    // on.
    ASSERT_NE(std::string::npos, shopping.find('~')) << shopping;
    ASSERT_NE(std::string::npos, meeting.find('~')) << meeting;
    test::WriteDword(test::MainKey, "x", 0);
    // Another page already has the name the mark would give.
    const std::string keys[] = {shopping, meeting, "Shopping list", "Short", meeting + "_"};
    for (const std::string& key : keys)
        test::WriteDword(test::PageKey(key), "FirstLine", 2);
    PageList list;
    list.Load();
    // Load has no folder to look in, so a short name can be noticed only from here on. The mark
    // must avoid names already in the list: with meeting + "_" taken, the page gets a second "_".
    list.SetFolder(folder.Path().c_str());
    Names names = NamesOf(list);
    // Only the set of names matters here, so both sides are sorted.
    std::sort(names.begin(), names.end());
    Names expected = {shopping + "_", meeting + "_", meeting + "__", "Shopping list", "Short"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, names);
    Page* marked = list.FindByName((shopping + "_").c_str());
    ASSERT_NE(nullptr, marked);
    EXPECT_EQ(2, marked->firstLine) << "the view comes from its key";
    list.Save();
    Names stored = test::SubkeyNames(test::PagesKey);
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(expected, stored) << "the short names' keys are gone";
    // The page that owns the long name still reads its own file; the marked page has not taken it
    // over.
    EXPECT_EQ("eggs, milk", PageText("Shopping list"));
    EXPECT_EQ("agenda", PageText("Meeting notes 2024"));
}

TEST_F(PageOrderTest, ASaveWritesOnlyWhatChanged)
{
    PageList list;
    for (int i = 0; i < 50; ++i)
        Add(list, ("Page " + std::to_string(i)).c_str());
    list.Save();
    // The counter is a running total, so each save is measured as a difference.
    long before = RegistryChangesMade();
    list.Save();
    // A save with nothing to store may still make a few changes. Their number is the base for the
    // next check, which then allows exactly one more.
    long unchanged = RegistryChangesMade() - before;
    EXPECT_LT(unchanged, 50) << "fewer changes than pages when nothing changed";

    list.GetAt(7)->selectEnd = 12;
    before = RegistryChangesMade();
    list.Save();
    EXPECT_EQ(unchanged + 1, RegistryChangesMade() - before) << "one value more for one changed value";
    PageList back;
    back.Load();
    EXPECT_EQ(12u, back.GetAt(7)->selectEnd);

    // After an exit-style save everything is written again, even keys changed by hand.
    test::WriteDword(test::PageKey("Page 3"), "SelectEnd", 99);
    // Without this call the save would have no reason to write "Page 3": the list's own value is
    // still 0, and it does not know about the 99 put in by hand.
    list.ForgetStored();
    list.Save();
    DWORD value = 0;
    EXPECT_TRUE(test::ReadDword(test::PageKey("Page 3"), "SelectEnd", value));
    EXPECT_EQ(0u, value);
}

namespace {
// Run with the ANSI code page 932 (tests/CMakeLists.txt).
class DoubleBytePageOrderTest : public PageOrderTest {};

// count kanji (two bytes each under 932) after prefix.
std::string Kanji(int count, const std::string& prefix = "")
{
    std::string text = prefix;
    // The first byte of the pair is a lead byte under 932; cut off from the second, it is no
    // character.
    for (int i = 0; i < count; ++i)
        text += "\x93\xFA";
    return text;
}
}

TEST_F(DoubleBytePageOrderTest, NamesFromTheRegistryAreCutWhereACharacterEnds)
{
    // Under another code page these bytes would be single characters and the cuts would prove
    // nothing.
    ASSERT_EQ(932u, GetACP());
    // The lengths sit at the limit of 41 bytes. Kanji(21) has 42 bytes, so a cut at 41 would split
    // the last character, and the key's own 40 bytes are used. "CON.a" with 18 kanji has 41; the
    // mark would make it 42, so one whole kanji goes, leaving 6 + 34 = 40.
    struct Case {
        std::string key;
        std::string nameValue;   // the name in its letter case, stored without its terminator, or empty
        std::string loaded;
    } cases[] = {
        // A name value that fills the whole name buffer: cut, it would end in
        // half a character, which a name that fits is not.
        {Kanji(20), Kanji(21), Kanji(20)},
        {Kanji(20, "a"), Kanji(20, "A"), Kanji(20, "A")},
        // A device name whose mark takes the place of its last character.
        {Kanji(18, "CON.a"), "", Kanji(17, "CON_.a")},
    };
    test::WriteDword(test::MainKey, "x", 0);
    for (const Case& c : cases) {
        test::WriteDword(test::PageKey(c.key), "FirstLine", 2);
        if (!c.nameValue.empty())
            test::WriteRaw(test::PageKey(c.key), "Name", REG_SZ, c.nameValue);
    }
    PageList list;
    list.Load();
    list.SetFolder(folder.Path().c_str());
    EXPECT_EQ(3, list.GetCount());
    for (const Case& c : cases)
        EXPECT_NE(nullptr, list.FindByName(c.loaded.c_str())) << testing::PrintToString(NamesOf(list));
    list.Save();
    Names keys = test::SubkeyNames(test::PagesKey);
    // The comparison ignores letter case because a key may keep its old spelling: the second page
    // is loaded with "A" while its key was made with "a".
    for (const Case& c : cases)
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                                [&](const std::string& key) { return lstrcmpiA(key.c_str(), c.loaded.c_str()) == 0; }))
            << testing::PrintToString(keys);
}
