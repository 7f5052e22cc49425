// A save of the page list cut short after any registry change, as a process
// killed at that moment would leave it: the next start must list every page
// the user had, under its old or its new name, and no page twice.
#include "FaultSupport.h"
#include "store/PageList.h"
#include "store/PageNames.h"
#include "store/RegistryChanges.h"
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <vector>

namespace {
using Names = std::vector<std::string>;

struct CutCase {
    const char* name;
    Names before;                              // the list as last saved whole
    std::function<void(PageList&)> change;     // what the user did then
    // Each entry: the names one page may have after the cut; one of them must be listed.
    std::vector<Names> kept;
    int seededCuts;                            // 0: every cut point; else that many seeded ones
};

void Add(PageList& list, const std::string& name)
{
    Page page;
    page.SetName(name.c_str());
    list.Append(page);
}

Names Numbered(int count)
{
    Names names;
    for (int i = 0; i < count; ++i)
        names.push_back("Page " + std::to_string(i));
    return names;
}

std::vector<Names> Each(const Names& names)
{
    std::vector<Names> kept;
    for (const std::string& name : names)
        kept.push_back({name});
    return kept;
}

std::vector<Names> FiftyKept()
{
    std::vector<Names> kept = Each(Numbered(50));
    kept.erase(kept.begin());          // deleted
    kept[9].push_back("Renamed 10");  // "Page 10", renamed
    return kept;
}

const CutCase cutCases[] = {
    {"page added", {"Main", "Info", "Temp"}, [](PageList& list) { Add(list, "Plan"); },
     Each({"Main", "Info", "Temp"}), 0},
    {"page renamed", {"Main", "Info", "Temp"}, [](PageList& list) { list.GetAt(0)->SetName("Work"); },
     {{"Main", "Work"}, {"Info"}, {"Temp"}}, 0},
    {"letter case changed", {"Main", "Info", "Temp"}, [](PageList& list) { list.GetAt(0)->SetName("MAIN"); },
     {{"Main", "MAIN"}, {"Info"}, {"Temp"}}, 0},
    {"first page deleted", {"Main", "Info", "Temp"}, [](PageList& list) { list.RemoveAt(0); },
     Each({"Info", "Temp"}), 0},
    {"page deleted, another renamed", {"Main", "Info", "Temp", "Plan"},
     [](PageList& list) { list.RemoveAt(1); list.GetAt(2)->SetName("Later"); },
     {{"Main"}, {"Temp"}, {"Plan", "Later"}}, 0},
    {"fifty pages, one deleted, one renamed", Numbered(50),
     [](PageList& list) { list.RemoveAt(0); list.GetAt(9)->SetName("Renamed 10"); }, FiftyKept(), 24},
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class RegistryCutTest : public ::testing::TestWithParam<CutCase> {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override
    {
        LimitRegistryChanges(-1);
        test::ResetRegistry();
    }

    // The registry as the last whole save left it, and a text file for each page.
    void SaveBefore(const CutCase& c)
    {
        test::ResetRegistry();
        PageList list;
        for (const std::string& name : c.before) {
            Add(list, name);
            test::WriteFileBytes(folder.File(name + ".txt"), name + " text");
        }
        list.Save();
    }

    // The changes a whole save of the change makes.
    long ChangesOfWholeSave(const CutCase& c)
    {
        SaveBefore(c);
        PageList list;
        list.Load();
        c.change(list);
        long before = RegistryChangesMade();
        list.Save();
        return RegistryChangesMade() - before;
    }

    test::ScratchFolder folder;
};
}

TEST_P(RegistryCutTest, EveryPageIsListedAfterASaveCutShortAnywhere)
{
    const CutCase& c = GetParam();
    faults::Tally tally(std::string("registry write cut short, ") + c.name);
    long total = ChangesOfWholeSave(c);
    ASSERT_GT(total, 0);
    std::vector<long> cuts;
    if (c.seededCuts == 0) {
        for (long cut = 0; cut <= total; ++cut)
            cuts.push_back(cut);
    } else {
        std::mt19937 random(faults::Seed());
        std::uniform_int_distribution<long> pick(0, total);
        for (int i = 0; i < c.seededCuts; ++i)
            cuts.push_back(pick(random));
    }
    for (long cut : cuts) {
        SaveBefore(c);
        {
            PageList list;
            list.Load();
            c.change(list);
            LimitRegistryChanges(static_cast<int>(cut));
            list.Save();
            LimitRegistryChanges(-1);
        }
        ++tally.tried;
        PageList next;
        next.Load();
        for (const Names& names : c.kept) {
            bool listed = false;
            for (const std::string& name : names)
                listed = listed || next.FindByName(name.c_str());
            EXPECT_TRUE(listed) << names.front() << " is missing after " << cut << " of " << total << " changes";
            if (!listed)
                tally.bytesLost += static_cast<long long>(test::FileText(folder.File(names.front() + ".txt")).size());
        }
        for (int i = 0; i < next.GetCount(); ++i) {
            for (int j = i + 1; j < next.GetCount(); ++j)
                EXPECT_FALSE(SameNameIgnoringCase(next.GetAt(i)->GetName(), next.GetAt(j)->GetName()))
                    << next.GetAt(i)->GetName() << " listed twice after " << cut << " changes";
        }
    }
    EXPECT_EQ(0, tally.bytesLost);
}

INSTANTIATE_TEST_SUITE_P(Saves, RegistryCutTest, ::testing::ValuesIn(cutCases),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             return faults::TestName(info.param.name);
                         });
