// Bad registry data, generated from a seed: values of the wrong type or size,
// extreme numbers, odd face names and subkey names. The program starts, shows
// a window the user can work in, and at exit writes a registry that it reads
// back to the same pages.
#include "FaultSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace {
using namespace std::string_literals;

// One registry value to write as it stands. The type and the bytes are set apart from each other
// so that they can disagree, such as a REG_DWORD of 3 bytes, and what names the case in the
// failure output.
struct RawValue {
    DWORD type;
    std::string bytes;
    std::string what;
};

// Copies the four bytes as they lie in memory, low byte first on Windows, so Bytes(77) is 4D 00 00
// 00.
std::string Bytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); }
// A string value of chars characters and its terminator.
std::string Chars(size_t chars, char letter = 'F') { return std::string(chars, letter) + '\0'; }

// Every main and page number value is tried with each of these.
const std::vector<RawValue>& NumberVariants()
{
    // The s suffix keeps zero bytes inside a literal: "123\0"s is four bytes, the terminator among
    // them. The multi-string is split in two because "\02" in one literal would be read as a
    // single octal escape. The list has 16 entries, and Runs relies on that number.
    static const std::vector<RawValue> variants = {
        {REG_SZ, "123\0"s, "a string"},
        {REG_BINARY, Bytes(77), "binary"},
        {REG_MULTI_SZ, "1\0" "2\0\0"s, "a multi-string"},
        {REG_QWORD, Bytes(5) + Bytes(6), "a qword"},
        {REG_EXPAND_SZ, "%TEMP%\0"s, "an expandable string"},
        {REG_DWORD, "", "0 bytes"},
        {REG_DWORD, "\x05\x06\x07"s, "3 bytes"},
        {REG_DWORD, "\x05\x06\x07\x08\x09"s, "5 bytes"},
        {REG_DWORD, std::string(1024, '\x7f'), "1 KB"},
        {REG_DWORD, Bytes(0), "0"},
        {REG_DWORD, Bytes(0xFFFFFFFF), "-1"},
        {REG_DWORD, Bytes(0x80000000), "-2^31"},
        {REG_DWORD, Bytes(0x7FFFFFFF), "2^31-1"},
        {REG_DWORD, Bytes(static_cast<DWORD>(-5000)), "-5000"},
        {REG_DWORD, Bytes(100000), "100000"},
        {REG_NONE, "", "no type and no bytes"},
    };
    return variants;
}

const std::vector<RawValue>& FaceVariants()
{
    // A LOGFONT face name has room for 32 characters with the terminator, so 31 fits exactly and
    // 32 is one too many. "0 bytes" has no terminator at all, while "empty" is one zero byte.
    static const std::vector<RawValue> variants = {
        {REG_SZ, "", "0 bytes"},
        {REG_SZ, "\0"s, "empty"},
        {REG_SZ, Chars(31), "31 characters"},
        {REG_SZ, Chars(32), "32 characters"},
        {REG_SZ, Chars(41), "41 characters"},
        {REG_SZ, Chars(42), "42 characters"},
        {REG_SZ, Chars(300), "300 characters"},
        {REG_SZ, "\x80\x9f\xa0\xc0\xdf\xe0\xff\0"s, "bytes 0x80 to 0xFF"},
        {REG_DWORD, Bytes(0x41414141), "a number"},
        {REG_BINARY, std::string(42, 'B'), "42 bytes without a terminator"},
        {REG_MULTI_SZ, "Arial\0Courier New\0\0"s, "a multi-string"},
    };
    return variants;
}

// Subkey names of "pages". A backslash makes a nested key: only its first
// part is a subkey of "pages".
const std::vector<std::string>& NameVariants()
{
    // The names of 41 and 42 characters stand on either side of the limit that ExpectedPages
    // applies: the first loads, the second is left out.
    static const std::vector<std::string> names = {
        "slash/name", "colon:name", "star*name", "ask?name", "quote\"name", "less<name", "more>name",
        "bar|name", "back\\slash", "twin:one", "twin?one", ".", "..", "...", std::string(41, 'n'),
        std::string(42, 'n'), std::string(255, 'n'), "NUL", "AUX", "COM1", "con.notes", "lpt1 ",
    };
    return names;
}

const char* const mainValues[] = {"x", "y", "width", "height", "language", "version"};
// FontName is not in this list, because its variants come from FaceVariants and it is written
// separately.
const char* const pageNumbers[] = {"SelectBegin", "SelectEnd", "FirstLine", "FontHeight",
                                   "FontWeight",  "FontItalic", "FontCharSet"};
// Equal to the number of entries in NumberVariants, so that each main value, which moves on one
// variant per run, meets each variant once. With more variants than runs some pairs would be left
// out.
constexpr int Runs = 16;

// The names the program makes of the subkeys it finds: at most 41
// characters, the nine file-name characters made dots, no name twice.
// Windows opens "<name>.txt" as a device for these, whatever follows the first dot.
bool NamesADevice(const std::string& name)
{
    // Without a dot, find gives npos and substr takes the whole name. "con.notes" gives "con", and
    // "lpt1 " gives "lpt1" once the loop below has dropped the space; the comparison then ignores
    // case.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (const char* device : {"NUL", "AUX", "CON", "PRN", "COM1", "LPT1"}) {
        if (lstrcmpiA(base.c_str(), device) == 0)
            return true;
    }
    return false;
}

// Works out the tabs the program should show from the subkeys really present in the registry, so a
// nested key has already shrunk to its first part. The order of the steps matters: length is
// judged on the raw name, characters are replaced next, marks are added after that, and twins are
// looked for among the finished names.
std::vector<std::string> ExpectedPages(const std::vector<std::string>& subkeys)
{
    std::vector<std::string> pages;
    for (std::string name : subkeys) {
        if (name.size() > 41)
            continue;
        // One character replaces one, so the length stays: "twin:one" becomes "twin.one". With the
        // marks added below, "NUL" becomes "NUL_", "con.notes" becomes "con_.notes", "lpt1 "
        // becomes "lpt1 _" and "..." becomes "..._".
        std::replace_if(name.begin(), name.end(), [](char c) { return strchr("/\\:*?\"<>|", c) != nullptr; }, '.');
        // A device name loads as an ordinary one, marked after its device part.
        if (NamesADevice(name))
            name.insert(std::min(name.find('.'), name.size()), "_");
        // So does one that the system would read as another path: ".", "..", "a.".
        if (name.empty() || name.back() == '.' || name.back() == ' ')
            name += "_";
        // Names that differ only in case, or only in replaced characters, count as one page; the
        // one that comes first in subkeys is kept.
        bool twin = std::any_of(pages.begin(), pages.end(),
                                [&](const std::string& page) { return lstrcmpiA(page.c_str(), name.c_str()) == 0; });
        if (!twin)
            pages.push_back(name);
    }
    // The default pages appear only when no subkey gave a page; one loadable name is enough to
    // keep them away.
    if (pages.empty())
        pages = {"Main", "Info", "Temp"};
    // Sorted by byte value, as SortedTabs does, so the two lists can be compared whatever the
    // order of the tabs.
    std::sort(pages.begin(), pages.end());
    return pages;
}

// One run's registry and page files.
class GeneratedRegistry {
public:
    // Writes the registry and the page files at once, so it must be built before the program
    // starts. The seed is moved on by the run number: each run gets its own random page, and the
    // same seed and run give the same data again.
    GeneratedRegistry(int run, const std::string& folder) : run(run), folder(folder), random(faults::Seed() + run)
    {
        const auto& numbers = NumberVariants();
        // The step by run and by k gives neighbouring values different variants. In run 3, "width"
        // (k = 2) takes variant 5, a REG_DWORD of 0 bytes.
        for (size_t k = 0; k < ARRAYSIZE(mainValues); ++k)
            Write(test::MainKey, mainValues[k], numbers[(run + k) % numbers.size()]);
        // Across the runs every page value meets every variant.
        for (int j = 0; j < 4; ++j) {
            // "!" sorts before the letters and dots that the other names begin with, so this page
            // is meant to be the first tab, the one the test types into.
            std::string page = j == 0 ? "!shown " + std::to_string(run) : "page " + std::to_string(run) + "-" +
                                                                          std::to_string(j);
            // run * 4 + j counts from 0 to 63 over all runs, which is four rounds of the 16
            // variants for each value. The step of 3 keeps the seven values of one page on
            // different variants. In run 1, page 2, "SelectEnd" takes 4 + 2 + 3 = 9, the plain
            // number 0.
            for (size_t k = 0; k < ARRAYSIZE(pageNumbers); ++k)
                Write(test::PageKey(page), pageNumbers[k], numbers[(run * 4 + j + k * 3) % numbers.size()]);
            Write(test::PageKey(page), "FontName", FaceVariants()[(run * 4 + j) % FaceVariants().size()]);
            AddFile(page);
        }
        // Two names per run make 32 picks from 22 names, so each name is used at least once. Run 7
        // takes entries 14 and 15, the names of 41 and 42 characters.
        for (int n = 0; n < 2; ++n) {
            const std::string& name = NameVariants()[(run * 2 + n) % NameVariants().size()];
            // The value is a valid one, so that only the name is odd here.
            Write(test::PageKey(name), "FontWeight", {REG_DWORD, Bytes(700), "a plain value"});
            AddFile(name);
        }
        WriteRandomPage();
    }

    // Counts values written, not pages. Each run has 6 main values, 4 pages of 8 values, 2 odd
    // names of one value and a random page of 8, which makes 48.
    int Cases() const { return cases; }
    std::string Description() const { return description.str(); }
    // The page files as the run left them: name -> bytes.
    const std::map<std::string, std::string>& Files() const { return files; }

private:
    void Write(const std::string& key, const char* value, const RawValue& raw)
    {
        test::WriteRaw(key, value, raw.type, raw.bytes);
        // Only the last part of the key goes into the description, so a page named "back\slash" is
        // listed as "slash".
        description << key.substr(key.rfind('\\') + 1) << " " << value << ": " << raw.what << "\n";
        ++cases;
    }

    // Random bytes of a random type for every page value.
    void WriteRandomPage()
    {
        std::string key = test::PageKey("random " + std::to_string(run));
        const DWORD types[] = {REG_DWORD, REG_BINARY, REG_SZ};
        // Draws a type first and then a size from 0 to longest, both ends included. With longest 8
        // a number can be shorter than, equal to or longer than the four bytes of a DWORD, and a
        // REG_SZ may well lack its terminator.
        auto value = [&](size_t longest) {
            RawValue raw{types[random() % 3], "", "random"};
            size_t size = random() % (longest + 1);
            for (size_t i = 0; i < size; ++i)
                raw.bytes += static_cast<char>(random() % 256);
            return raw;
        };
        for (const char* name : pageNumbers)
            Write(key, name, value(8));
        Write(key, "FontName", value(60));
        AddFile("random " + std::to_string(run));
    }

    // A text file for the page the name makes, unless that is a device.
    void AddFile(std::string name)
    {
        // A name over 41 characters makes no page. One with a backslash makes a page of its first
        // part only, which then has no file and should start empty.
        if (name.size() > 41 || name.find('\\') != std::string::npos)
            return;
        std::replace_if(name.begin(), name.end(), [](char c) { return strchr("/:*?\"<>|", c) != nullptr; }, '.');
        if (NamesADevice(name))
            return;
        // The key is the name after replacement, so that the test can look up a tab's text here.
        // The text contains the name, so a page that showed another page's file would be noticed.
        files[name] = "text of " + name;
        test::WriteFileBytes(folder + "\\" + name + ".txt", files[name]);
    }

    int run;
    std::string folder;
    // Used only by WriteRandomPage; the other values follow from the run number alone and are the
    // same for any seed.
    std::mt19937 random;
    int cases = 0;
    std::ostringstream description;
    std::map<std::string, std::string> files;
};

std::vector<std::string> SortedTabs(const test::Program& program)
{
    // Tab order is lost here on purpose of comparison with ExpectedPages; a test that depends on a
    // position asks for TabText or SelectedTab itself.
    std::vector<std::string> tabs;
    for (int i = 0; i < program.TabCount(); ++i)
        tabs.push_back(program.TabText(i));
    std::sort(tabs.begin(), tabs.end());
    return tabs;
}

// The edit control shows at least a few words on the screen.
bool Usable(const test::Program& program, std::string& why)
{
    // The screen is the primary monitor. IntersectRect empties shown when the two do not overlap,
    // so a text area far outside gives 0 x 0 and fails the check at the end.
    RECT edit, screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, shown;
    GetWindowRect(program.Edit(), &edit);
    IntersectRect(&shown, &edit, &screen);
    std::ostringstream text;
    text << "the text area is " << edit.right - edit.left << " x " << edit.bottom - edit.top << " at " << edit.left
         << ", " << edit.top << "; " << shown.right - shown.left << " x " << shown.bottom - shown.top
         << " of it on the screen";
    // Filled in whatever the result, so callers can stream it into a failed expectation.
    why = text.str();
    // Sizes are in pixels. An area 200 wide that starts at -150 shows only 50 of them and is not
    // usable, however tall it is.
    return shown.right - shown.left >= 60 && shown.bottom - shown.top >= 30;
}

std::string FileText(const std::string& path) { return faults::ReadShared(path); }

class BadRegistryTest : public ::testing::TestWithParam<int> {
protected:
    // The registry outlives a test and the program, so it is emptied on both sides. TearDown also
    // runs after a failed ASSERT has left the test body.
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};
}

// Runs the program twice on one generated registry. The first run meets the bad data, takes one
// typed letter and writes everything at exit; the second only starts and closes. Its pages and the
// registry it leaves must match those of the first.
TEST_P(BadRegistryTest, StartsUsableAndWritesWhatItReadsBack)
{
    const int run = GetParam();
    faults::Tally tally("bad registry data, run " + std::to_string(run + 1) + " of " + std::to_string(Runs));
    GeneratedRegistry registry(run, folder.Path());
    tally.tried = registry.Cases();
    // Read before the program starts, because the program writes the registry anew at exit and the
    // original subkey names would be gone.
    const std::vector<std::string> expected = ExpectedPages(test::SubkeyNames(test::PagesKey));

    std::string shown;
    {
        test::Program program(folder.Path());
        bool started = program.Start();
        // A start that fails while the process still runs is no crash. The count comes before the
        // ASSERT, which would leave the function without it.
        tally.crashes += !started && !program.Running();
        ASSERT_TRUE(started);
        ASSERT_TRUE(faults::Responsive(program.Window()));
        EXPECT_TRUE(program.ShowByHotKey());
        EXPECT_EQ(expected, SortedTabs(program));
        std::string why;
        EXPECT_TRUE(Usable(program, why)) << why;

        shown = program.TabText(0);
        auto file = registry.Files().find(shown);
        // A page without a file, such as one made from a device name, is expected to be empty.
        std::string text = file != registry.Files().end() ? file->second : "";
        EXPECT_EQ(text, faults::EditText(program.Edit())) << "page " << shown;
        // Ctrl+End also drops a selection that the generated values may have set; otherwise the
        // typed letter would replace the selected text.
        test::PressKeys({VK_CONTROL, VK_END});
        test::TypeText("q");
        EXPECT_TRUE(test::WaitUntil([&] { return faults::EditText(program.Edit()) == text + "q"; }));
        // Back to the top, so that the view the run records is one the next run shows again.
        test::PressKeys({VK_CONTROL, VK_HOME});
        bool closed = program.Close();
        // The exit code is asked for only once the program has closed.
        tally.crashes += !closed || program.ExitCode() != 0;
        ASSERT_TRUE(closed);
        EXPECT_EQ(0u, program.ExitCode());
    }
    // Checks the files of all pages, not just the one typed into: the others must hold exactly
    // what AddFile wrote.
    for (const auto& file : registry.Files()) {
        std::string expectedText = file.second + (file.first == shown ? "q" : "");
        std::string now = FileText(folder.File(file.first + ".txt"));
        tally.bytesLost += static_cast<long long>(expectedText.size() - faults::SameBytes(expectedText, now));
        EXPECT_EQ(expectedText, now) << "page " << file.first;
    }
    // Taken between the two runs, when the first has written its values and the second has not yet
    // started.
    const std::string written = faults::RegistrySnapshot();

    {
        test::Program again(folder.Path());
        bool started = again.Start();
        tally.crashes += !started && !again.Running();
        ASSERT_TRUE(started);
        EXPECT_EQ(expected, SortedTabs(again)) << "the same pages come back";
        bool closed = again.Close();
        tally.crashes += !closed || again.ExitCode() != 0;
        ASSERT_TRUE(closed);
    }
    // The first exit has turned the bad values into whatever the program settled on. A difference
    // now would mean that a value changes again with each start.
    EXPECT_EQ(written, faults::RegistrySnapshot()) << "what it wrote, it reads back and writes the same";
    EXPECT_EQ(0, tally.crashes);
    EXPECT_EQ(0, tally.bytesLost);
    // Seed and run number are what it takes to build the same registry again; the run is counted
    // from 1, as in the tally.
    if (HasFailure())
        std::cout << "run " << run + 1 << ", seed " << faults::Seed() << ", held:\n" << registry.Description();
}

// The end of Range is left out, so the parameters are 0 to 15.
INSTANTIATE_TEST_SUITE_P(Generated, BadRegistryTest, ::testing::Range(0, Runs));

namespace {
class RegistryPagesTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    std::string Text(const std::string& page) const { return FileText(folder.File(page + ".txt")); }
    test::ScratchFolder folder;
};
}

TEST_F(RegistryPagesTest, HundredsOfPagesAllComeBack)
{
    faults::Tally tally("bad registry data, 300 pages");
    std::mt19937 random(faults::Seed());
    const auto& numbers = NumberVariants();
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        // Three digits with leading zeros make the sorted order the same as the numeric one. So
        // names needs no sorting before the comparisons below, and "page 299" is the tab with
        // index 299.
        snprintf(name, ARRAYSIZE(name), "page %03d", i);
        names.push_back(name);
        const RawValue& raw = numbers[random() % numbers.size()];
        // Each page gets a single value, picked at random and often of a wrong type or size;
        // writing it is also what creates the page's subkey.
        test::WriteRaw(test::PageKey(name), pageNumbers[random() % ARRAYSIZE(pageNumbers)], raw.type, raw.bytes);
        ++tally.tried;
    }
    {
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        // Three hundred pages get a longer wait than the default, here and at each close.
        ASSERT_TRUE(faults::Responsive(program.Window(), 30000));
        ASSERT_TRUE(program.ShowByHotKey());
        EXPECT_EQ(names, SortedTabs(program));
        // The last page, by wrapping backwards from the first.
        test::PressKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 299; }));
        test::TypeText("on the last page");
        test::PressKeys({VK_CONTROL, VK_TAB});
        // Leaving the page is what saves it, and the keys are handled in the other process, so the
        // file has to be waited for.
        EXPECT_TRUE(test::WaitUntil([&] { return Text(program.TabText(299)) == "on the last page"; }));
        ASSERT_TRUE(program.Close(30000));
        tally.crashes += program.ExitCode() != 0;
    }
    EXPECT_EQ(names, test::SubkeyNames(test::PagesKey));
    const std::string written = faults::RegistrySnapshot();
    test::Program again(folder.Path());
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(300, again.TabCount());
    ASSERT_TRUE(again.Close(30000));
    // Compared inside EXPECT_TRUE, so a failure does not print two snapshots of 300 pages.
    EXPECT_TRUE(written == faults::RegistrySnapshot()) << "what it wrote, it reads back and writes the same";
}

TEST_F(RegistryPagesTest, NoLoadablePageGivesTheDefaultPages)
{
    faults::Tally tally("bad registry data, no loadable page");
    struct Case {
        const char* what;
        std::vector<std::string> subkeys;
    } cases[] = {
        {"an empty pages key", {}},
        {"only names too long", {std::string(42, 'n'), std::string(255, 'm')}},
    };
    // The loop variable does not hide the namespace: a name before "::" is looked up only among
    // namespaces and types, so test::ResetRegistry still works beside test.what.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test::ResetRegistry();
        // The case before has saved "usable" to this file; left in place, it would be loaded and
        // the page would not start empty.
        DeleteFileA(folder.File("Main.txt").c_str());
        test::WriteDword(test::MainKey, "x", 10);
        // A value directly under the pages key creates that key without giving it a subkey.
        test::WriteRaw(test::PagesKey, "unused", REG_DWORD, Bytes(1));
        for (const std::string& name : test.subkeys)
            test::WriteDword(test::PageKey(name), "FirstLine", 1);
        ++tally.tried;
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        EXPECT_EQ((std::vector<std::string>{"Info", "Main", "Temp"}), SortedTabs(program));
        test::TypeText("usable");
        // WM_CLOSE is posted and would go ahead of keys still queued.
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == "usable"; })) << program.EditText();
        ASSERT_TRUE(program.Close());
        tally.crashes += program.ExitCode() != 0;
        // The names that were too long are gone after the exit too, since the list must hold the
        // three default pages and nothing else.
        EXPECT_EQ((std::vector<std::string>{"Info", "Main", "Temp"}), test::SubkeyNames(test::PagesKey));
        EXPECT_EQ("usable", Text("Main"));
    }
}

// A hand-edited page name that Windows takes for a device: its text must not
// vanish into the device.
TEST_F(RegistryPagesTest, APageNamedLikeADeviceKeepsItsText)
{
    faults::Tally tally("bad registry data, device names");
    for (const char* device : {"NUL", "AUX", "con.notes"}) {
        SCOPED_TRACE(device);
        test::ResetRegistry();
        // Sorts before the device names, so the program opens on an ordinary page and the device
        // page is tab 1.
        test::WriteDword(test::PageKey("!first"), "FirstLine", 0);
        test::WriteDword(test::PageKey(device), "FirstLine", 0);
        ++tally.tried;
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        test::PressKeys({VK_CONTROL, VK_TAB});
        ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
        ASSERT_TRUE(faults::Responsive(program.Window()));
        const std::string typed = "typed on a device page";
        test::TypeText(typed);
        test::PressKeys({VK_CONTROL, VK_TAB});
        // Either the text was written, or the user was told and is still on the page.
        test::WaitUntil([&] { return program.SelectedTab() == 0 || faults::FindWarning(program.ProcessId()); });
        // Asked again because the wait above ends on either outcome, or when its time is up, and
        // does not tell which.
        bool warned = faults::FindWarning(program.ProcessId()) != nullptr;
        if (warned) {
            faults::DismissBox(program.ProcessId());
            EXPECT_EQ(typed, program.EditText());
        } else {
            // With two pages, Ctrl+Tab from the first leads back to the device page, which must
            // then show its text after having been left.
            test::PressKeys({VK_CONTROL, VK_TAB});
            ASSERT_TRUE(test::WaitUntil([&] { return program.SelectedTab() == 1; }));
            std::string shown = faults::EditText(program.Edit());
            tally.bytesLost += static_cast<long long>(typed.size() - faults::SameBytes(typed, shown));
            EXPECT_EQ(typed, shown) << "the page shows its text again";
        }
        program.Kill();
    }
}

TEST_F(RegistryPagesTest, AStoredWindowOffTheScreenOrTooSmallComesBackUsable)
{
    faults::Tally tally("bad registry data, window rectangle");
    // Each case sets one part of the rectangle and leaves the other three without a value. As a
    // signed number 0x80000000 is -2147483648, far to the left of the screen.
    struct Case {
        const char* value;
        RawValue raw;
    } cases[] = {
        {"x", {REG_DWORD, Bytes(0x80000000), "-2^31"}},
        {"y", {REG_DWORD, Bytes(100000), "100000"}},
        {"width", {REG_DWORD, "", "0 bytes"}},
        {"height", {REG_DWORD, Bytes(static_cast<DWORD>(-5000)), "-5000"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.value) + " " + test.raw.what);
        test::ResetRegistry();
        test::WriteRaw(test::MainKey, test.value, test.raw.type, test.raw.bytes);
        // Gives the program one ordinary page, so that the window rectangle is the only odd thing
        // in the registry.
        test::WriteDword(test::PageKey("Main"), "FirstLine", 0);
        ++tally.tried;
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        std::string why;
        EXPECT_TRUE(Usable(program, why)) << why;
        ASSERT_TRUE(program.Close());
    }
}
