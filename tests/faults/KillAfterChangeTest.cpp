// The page list changed, then the program ends without its teardown (killed,
// a crash, a power cut) or is closed: the next start must show every page the
// user had, in the user's order, with its last saved text and settings.
#include "FaultSupport.h"
#include "PropertiesDriver.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {
using Names = std::vector<std::string>;

// Each row pairs one user action with a registry check and the tabs and page files expected
// afterwards. The test runs every row twice, ending the first program once by Kill and once by
// Close. It performs change, waits for stored, ends the program, then starts a second one on the
// same folder and compares what that shows. As stored runs again after the restart, it must only
// read and must hold both times.
struct ChangeCase {
    const char* name;
    // Does it as the user does, after the window was shown with Main in front.
    std::function<bool(test::Program&, dialogtest::PropertiesDriver&)> change;
    // The registry shows the change.
    std::function<bool()> stored;
    Names tabs;                                // at the next start, in order
    // Keyed by page name without ".txt". Only the pages listed are compared, so an empty map skips
    // the text checks.
    std::map<std::string, std::string> texts;  // page files at the next start
};

bool InFront(test::Program& program)
{
    return test::WaitUntilActivated([&] { return GetForegroundWindow() == program.Window(); });
}

// The edit text must equal the typed text exactly, so the page has to be empty before. Waiting for
// it also keeps the page switch from overtaking the typing.
bool TypeAndLeave(test::Program& program, const std::string& text)
{
    test::TypeText(text);
    if (!test::WaitUntil([&] { return program.EditText() == text; }))
        return false;
    // Read before the keys are sent: read later, it could already be the new tab, and the wait
    // would never see a change.
    int shown = program.SelectedTab();
    test::PressKeys({VK_CONTROL, VK_TAB});
    return test::WaitUntil([&] { return program.SelectedTab() != shown; });
}

// Works on the first tab only, since success is read from tab 0. No page switch follows the
// typing, so the text must reach the renamed page's file through the dialog's steps alone.
bool Rename(test::Program& program, dialogtest::PropertiesDriver& dialog, const std::string& name)
{
    test::TypeText("main text");
    if (!test::WaitUntil([&] { return program.EditText() == "main text"; }) || !dialog.Open(VK_RETURN))
        return false;
    dialog.ReplaceName(name);
    return dialog.PressOk() && test::WaitUntil([&] { return program.TabText(0) == name; });
}

std::string Key(const std::string& page) { return test::PageKey(page); }

DWORD Value(const std::string& key, const char* name)
{
    // The read's result is ignored. This preset equals none of the values the rows compare with,
    // such as 3, 1 or FW_BOLD, so an untouched value cannot pass for a stored one.
    DWORD value = 0xDEADBEEF;
    test::ReadDword(key, name, value);
    return value;
}

// The page names the registry holds, with a letter-case change kept in "Name".
Names StoredNames()
{
    Names names;
    for (std::string name : test::SubkeyNames(test::PagesKey)) {
        std::string cased;
        // Key(name) needs the subkey's own name, so name is replaced only after the read. A subkey
        // "Main" whose "Name" is "MAIN" is listed as "MAIN".
        if (test::ReadString(Key(name), "Name", cased))
            name = cased;
        names.push_back(name);
    }
    return names;
}

// The comparison is case-sensitive, which the row that changes only the letter case relies on.
bool Stores(const std::string& page) { Names n = StoredNames(); return std::find(n.begin(), n.end(), page) != n.end(); }

// Carries the new position from the "window moved" row's change to its stored, which have no other
// state in common. It outlives the first program, so the check after the restart uses it too.
RECT gMoved = {};

// The rows count on Main, Info and Temp as tabs 0, 1 and 2. An added page therefore gets Order 3,
// and deleting Info moves Temp from 2 to 1.
const ChangeCase changeCases[] = {
    {"page added",
     [](test::Program& program, dialogtest::PropertiesDriver& dialog) {
         test::TypeText("main text");
         if (!test::WaitUntil([&] { return program.EditText() == "main text"; }) || !dialog.Open(VK_INSERT))
             return false;
         dialog.ReplaceName("Plan");
         // Keys go to the foreground window, so the main window must be in front again after the
         // dialog before "plan text" is typed.
         return dialog.PressOk() && test::WaitUntil([&] { return program.TabCount() == 4; }) && InFront(program) &&
                TypeAndLeave(program, "plan text");
     },
     [] { return Stores("Plan") && Value(Key("Plan"), "Order") == 3; },
     {"Main", "Info", "Temp", "Plan"}, {{"Main", "main text"}, {"Plan", "plan text"}}},
    {"page renamed",
     [](test::Program& program, dialogtest::PropertiesDriver& dialog) { return Rename(program, dialog, "Work"); },
     [] { return Stores("Work") && !Stores("Main"); },
     {"Work", "Info", "Temp"}, {{"Work", "main text"}}},
    {"letter case changed",
     [](test::Program& program, dialogtest::PropertiesDriver& dialog) { return Rename(program, dialog, "MAIN"); },
     [] { return Stores("MAIN"); },
     {"MAIN", "Info", "Temp"}, {{"MAIN", "main text"}}},
    {"page deleted",
     [](test::Program& program, dialogtest::PropertiesDriver&) {
         // Leaving Main also brings Info to the front, so the delete keys below act on Info.
         if (!TypeAndLeave(program, "main text"))
             return false;
         test::PressKeys({VK_MENU, VK_DELETE});
         // Without this wait, Return could arrive before the box and go to the main window.
         if (!test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }))
             return false;
         test::PressKeys({VK_RETURN});   // Yes, the box's default
         return test::WaitUntil([&] { return program.TabCount() == 2; });
     },
     [] { return !Stores("Info") && Value(Key("Temp"), "Order") == 1; },
     {"Main", "Temp"}, {{"Main", "main text"}}},
    {"font chosen",
     [](test::Program& program, dialogtest::PropertiesDriver& dialog) {
         (void)program;
         if (!dialog.Open(VK_RETURN) || !dialog.OpenChooser())
             return false;
         dialog.TypeInChooser(dialog.ChooserFace(), "Bold", "20");
         return dialog.ConfirmChooser() && dialog.PressOk();
     },
     [] { return Value(Key("Main"), "FontWeight") == FW_BOLD; },
     {"Main", "Info", "Temp"}, {}},
    {"window moved",
     [](test::Program& program, dialogtest::PropertiesDriver&) {
         gMoved = faults::MoveWindowByCaption(program);
         // A left edge of 0 counts as a failed move.
         return gMoved.left != 0;
     },
     [] {
         // The registry holds unsigned values; the cast restores negative positions, so 0xFFFFFFF8
         // compares as -8.
         return static_cast<LONG>(Value(test::MainKey, "x")) == gMoved.left &&
                static_cast<LONG>(Value(test::MainKey, "y")) == gMoved.top;
     },
     {"Main", "Info", "Temp"}, {}},
};

enum class End { Kill, Close };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChangeCase and End.
void PrintTo(const std::tuple<ChangeCase, End>& param, std::ostream* out)
{
    *out << std::get<0>(param).name << (std::get<1>(param) == End::Kill ? ", killed" : ", closed");
}

class KillAfterChangeTest : public ::testing::TestWithParam<std::tuple<ChangeCase, End>> {
protected:
    // The registry is shared by all tests, unlike the folder, which is new for each one; hence the
    // reset on both sides.
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
    test::ScratchFolder folder;
};
}

TEST_P(KillAfterChangeTest, TheNextStartShowsWhatTheUserHad)
{
    const ChangeCase& c = std::get<0>(GetParam());
    const bool kill = std::get<1>(GetParam()) == End::Kill;
    faults::Tally tally(std::string(kill ? "killed after " : "closed after ") + c.name);
    {
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        dialogtest::PropertiesDriver dialog(program);
        ASSERT_TRUE(c.change(program, dialog));
        ++tally.tried;
        // Ending the program only after the change is stored means the kill tests what was kept,
        // not a registry write cut short.
        EXPECT_TRUE(test::WaitUntil(c.stored)) << "the registry follows the change at once";
        if (kill) {
            program.Kill();
        } else {
            ASSERT_TRUE(program.Close());
            // Only a normal close has a meaningful exit code; after Kill it is not looked at.
            tally.crashes += program.ExitCode() != 0;
        }
    }
    test::Program again(folder.Path());
    bool started = again.Start();
    // Counted before the assertion, which leaves the test at once on failure.
    tally.crashes += !started;
    ASSERT_TRUE(started);
    Names tabs;
    for (int i = 0; i < again.TabCount(); ++i)
        tabs.push_back(again.TabText(i));
    EXPECT_EQ(c.tabs, tabs);
    EXPECT_EQ(0, again.SelectedTab()) << "the first page is shown";
    // A set drops duplicates: "Main" twice gives 1 against 2 tabs.
    EXPECT_EQ(tabs.size(), std::set<std::string>(tabs.begin(), tabs.end()).size()) << "no page twice";
    for (const auto& [page, text] : c.texts) {
        std::string held = faults::ReadShared(folder.File(page + ".txt"));
        tally.bytesLost += static_cast<long long>(text.size() - faults::SameBytes(text, held));
        EXPECT_EQ(text, held) << page;
    }
    // Rows without texts have no entry for the first page, and at() would throw.
    if (c.texts.count(c.tabs[0])) {
        EXPECT_EQ(c.texts.at(c.tabs[0]), faults::EditText(again.Edit())) << "the first page shows its text";
    }
    EXPECT_TRUE(faults::TemporaryFiles(folder.Path()).empty());
    // Checked at once, without waiting, and while the second program still runs.
    EXPECT_TRUE(c.stored()) << "the start loaded what was stored and changed nothing";
    again.Kill();
    EXPECT_EQ(0, tally.bytesLost);
}

INSTANTIATE_TEST_SUITE_P(Changes, KillAfterChangeTest,
                         ::testing::Combine(::testing::ValuesIn(changeCases), ::testing::Values(End::Kill, End::Close)),
                         [](const ::testing::TestParamInfo<std::tuple<ChangeCase, End>>& info) {
                             // Test names must be unique within the suite, so the ending is part
                             // of the name.
                             return faults::TestName(std::string(std::get<0>(info.param).name) +
                                                     (std::get<1>(info.param) == End::Kill ? " killed" : " closed"));
                         });
