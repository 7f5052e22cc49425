// Damaged language modules: seeded mutations of the shipped ru.dll, in its
// resource section and its string table, switched to in the program's own
// code and, for a sample, in the real quirpad.exe, also as the language at start.
#include "FaultSupport.h"
#include "Fixtures.h"
#include "InProcessApp.h"
#include "app/Messages.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int MutationCount = 400;
constexpr int ProgramSample = 20;   // every 20th mutation also runs the real program

// Where the module's resources lie in its file, read from the file with
// every bound checked: the test's own reading, independent of the program's.
struct ModuleLayout {
    size_t sectionStart = 0, sectionEnd = 0;   // the resource section's bytes
    std::vector<size_t> pointers;              // 32-bit offsets of the directory: entries and data entries
    std::vector<size_t> sizes;                 // the data entries' size fields
    struct Block {
        UINT number;
        size_t start, end;   // file bytes of the string block
    };
    std::vector<Block> blocks;
};

template <typename T> bool ReadAt(const std::string& file, size_t at, T& value)
{
    if (at > file.size() || file.size() - at < sizeof(T))
        return false;
    memcpy(&value, file.data() + at, sizeof(T));
    return true;
}

bool Layout(const std::string& file, ModuleLayout& layout)
{
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (!ReadAt(file, 0, dos) || !ReadAt(file, dos.e_lfanew, nt))
        return false;
    const DWORD rsrc = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress;
    size_t sections = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
    IMAGE_SECTION_HEADER section = {};
    bool found = false;
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections && !found; ++i) {
        if (!ReadAt(file, sections + i * sizeof(section), section))
            return false;
        found = rsrc >= section.VirtualAddress && rsrc < section.VirtualAddress + section.SizeOfRawData;
    }
    if (!found)
        return false;
    auto fileOf = [&](DWORD rva) { return static_cast<size_t>(rva - section.VirtualAddress + section.PointerToRawData); };
    const size_t root = fileOf(rsrc);
    layout.sectionStart = section.PointerToRawData;
    layout.sectionEnd = section.PointerToRawData + section.SizeOfRawData;
    // Three levels: type, name, language; the string blocks are type 6.
    std::vector<std::pair<size_t, UINT>> directories = {{root, 0}};
    for (int level = 0; level < 3; ++level) {
        std::vector<std::pair<size_t, UINT>> next;
        for (auto [at, number] : directories) {
            IMAGE_RESOURCE_DIRECTORY directory;
            if (!ReadAt(file, at, directory))
                return false;
            const int count = directory.NumberOfNamedEntries + directory.NumberOfIdEntries;
            for (int i = 0; i < count; ++i) {
                const size_t entryAt = at + sizeof(directory) + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
                IMAGE_RESOURCE_DIRECTORY_ENTRY entry;
                if (!ReadAt(file, entryAt, entry))
                    return false;
                layout.pointers.push_back(entryAt + 4);
                if (level == 0 && entry.Id != 6)
                    continue;
                const size_t target = root + (entry.OffsetToData & 0x7FFFFFFF);
                if (level < 2) {
                    next.push_back({target, level == 1 ? entry.Id : number});
                    continue;
                }
                IMAGE_RESOURCE_DATA_ENTRY data;
                if (!ReadAt(file, target, data))
                    return false;
                layout.pointers.push_back(target);
                layout.sizes.push_back(target + 4);
                layout.blocks.push_back({number, fileOf(data.OffsetToData), fileOf(data.OffsetToData) + data.Size});
            }
        }
        directories = next;
    }
    return !layout.blocks.empty();
}

// One seeded change of the module, and the file bytes it touched.
struct Mutation {
    std::string bytes;
    std::string what;
    size_t from = 0, to = 0;
};

class Mutator {
public:
    Mutator(const std::string& original, const ModuleLayout& layout, uint32_t seed)
        : original(original), layout(layout), random(seed) {}

    Mutation Next()
    {
        Mutation m;
        m.bytes = original;
        switch (Pick(6)) {
        case 0: {   // a few random bytes anywhere in the resource section
            const size_t at = layout.sectionStart + Pick(layout.sectionEnd - layout.sectionStart - 8);
            const size_t count = 1 + Pick(8);
            for (size_t i = 0; i < count; ++i)
                m.bytes[at + i] = static_cast<char>(Pick(256));
            Touch(m, "bytes of the resource section", at, at + count);
            break;
        }
        case 1: {   // a string's length in its block
            const ModuleLayout::Block& block = layout.blocks[Pick(layout.blocks.size())];
            const size_t at = block.start + 2 * Pick((block.end - block.start) / 2);
            Put16(m, at, Choose({0xFFFF, 0x8000, 0x7FFF, static_cast<uint32_t>(Pick(0x10000)), 300}));
            Touch(m, "a word of a string block", at, at + 2);
            break;
        }
        case 2: {   // a block's size: near 4 GB, past the section, or too short
            const size_t at = layout.sizes[Pick(layout.sizes.size())];
            Put32(m, at, Choose({0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFF000, 0x80000000, static_cast<uint32_t>(random()),
                                 1, 3, 0x10000}));
            Touch(m, "the size of a string block", at, at + 4);
            break;
        }
        default: {   // an offset of the directory or of a block: anywhere
            const size_t at = layout.pointers[Pick(layout.pointers.size())];
            uint32_t value = 0;
            ReadAt(original, at, value);
            Put32(m, at, Choose({static_cast<uint32_t>(random()), 0xFFFFFFF0, 0x7FFFFFF0, value ^ (1u << Pick(32)),
                                 value + static_cast<uint32_t>(Pick(0x4000)), 0x80000000 | static_cast<uint32_t>(Pick(0x100000))}));
            Touch(m, "an offset of the resource directory", at, at + 4);
            break;
        }
        }
        return m;
    }

private:
    size_t Pick(size_t count) { return count ? random() % count : 0; }
    uint32_t Choose(std::initializer_list<uint32_t> values) { return values.begin()[Pick(values.size())]; }
    static void Put16(Mutation& m, size_t at, uint32_t value) { memcpy(&m.bytes[at], &value, 2); }
    static void Put32(Mutation& m, size_t at, uint32_t value) { memcpy(&m.bytes[at], &value, 4); }
    static void Touch(Mutation& m, const char* what, size_t from, size_t to)
    {
        m.what = std::string(what) + " at " + std::to_string(from);
        m.from = from;
        m.to = to;
    }

    const std::string& original;
    const ModuleLayout& layout;
    std::mt19937 random;
};

// The program's string numbers that it has texts for.
std::vector<UINT> StringNumbers()
{
    std::vector<UINT> numbers;
    for (UINT id = IDS_ABOUT_NOTICE; id <= IDS_REPLACE_QUESTION; ++id) {
        wchar_t text[8];
        if (LoadStringW(GetModuleHandleA(nullptr), id, text, ARRAYSIZE(text)))
            numbers.push_back(id);
    }
    return numbers;
}

// Whether the module file holds text as UTF-16: a text read from a damaged
// module that is neither its own nor English must at least come from inside it.
bool InFile(const std::string& file, const std::wstring& text)
{
    const std::string units(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return !text.empty() && file.find(units) != std::string::npos;
}

std::wstring Wide(const std::string& utf8)
{
    wchar_t text[1024] = L"";
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text, ARRAYSIZE(text));
    return text;
}

class LanguageModuleFuzzTest : public test::ProgramTest {
protected:
    std::string ModulePath() const { return folder.File("lang\\ru.dll"); }
};
}

TEST_F(LanguageModuleFuzzTest, DamagedModulesNeverEndTheProgramAndWhatCannotBeReadIsEnglish)
{
    std::string original;
    ASSERT_TRUE(test::ReadFileBytes(test::ProgramDir() + "\\lang\\ru.dll", original));
    ModuleLayout layout;
    ASSERT_TRUE(Layout(original, layout)) << "the shipped module's string table";
    CreateDirectoryA(folder.File("lang").c_str(), nullptr);
    char previous[MAX_PATH] = "";
    GetCurrentDirectoryA(ARRAYSIZE(previous), previous);
    SetCurrentDirectoryA(folder.Path().c_str());

    // What the undamaged module and the program's own module say.
    const std::vector<UINT> numbers = StringNumbers();
    ASSERT_EQ(static_cast<UINT>(IDS_ABOUT_CAPTION), numbers.at(1)) << "the about box's caption below";
    std::vector<std::wstring> english, russian;
    std::set<std::wstring> anyRussian;
    test::WriteFileBytes(ModulePath(), original);
    {
        test::InProcessApp shell(folder.Path());
        for (UINT id : numbers)
            english.push_back(InterfaceText(id));
        ASSERT_TRUE(shell.app.SwitchLanguage(2));
        for (UINT id : numbers) {
            russian.push_back(InterfaceText(id));
            anyRussian.insert(russian.back());
        }
        ASSERT_NE(english, russian);
    }
    test::ResetRegistry();

    faults::Tally tally("Damaged language modules (" + std::to_string(MutationCount) + " seeded mutations of ru.dll, " +
                        std::to_string(MutationCount / ProgramSample) + " of them in the real program)");
    Mutator mutator(original, layout, faults::Seed());
    std::vector<Mutation> sample;
    int englishTexts = 0;
    {
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        for (int i = 0; i < MutationCount; ++i) {
            Mutation m = mutator.Next();
            SCOPED_TRACE(std::to_string(i) + ": " + m.what);
            test::WriteFileBytes(ModulePath(), m.bytes);
            ++tally.tried;
            app.SwitchLanguage(2);
            for (size_t n = 0; n < numbers.size(); ++n) {
                const std::wstring text = InterfaceText(numbers[n]);
                englishTexts += text == english[n];
                EXPECT_TRUE(text == english[n] || text == russian[n] || anyRussian.count(text) || InFile(m.bytes, text))
                    << "string " << numbers[n] << " is neither English nor read from the module";
                EXPECT_LT(text.size(), 300u);
            }
            ASSERT_TRUE(app.SwitchLanguage(0));
            if (i % ProgramSample == 0)
                sample.push_back(m);
        }
    }

    // A sample in the real program: switched to while it runs, and stored as
    // the language at start for every second one.
    for (size_t i = 0; i < sample.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i) + ": " + sample[i].what);
        test::ScratchFolder here;
        test::Program program(here.Path());
        CreateDirectoryA(here.File("lang").c_str(), nullptr);
        test::WriteFileBytes(here.File("lang\\ru.dll"), sample[i].bytes);
        test::ResetRegistry();
        const bool atStart = i % 2 == 1;
        test::WriteDword(test::MainKey, "language", atStart ? 2 : 0);
        ASSERT_TRUE(program.Start()) << "the program starts";
        if (!atStart)
            PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_LANGUAGE_2, 0);
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_ABOUT, 0);
        HWND box = nullptr;
        EXPECT_TRUE(test::WaitUntil([&] { return (box = test::FindDialog(program.ProcessId())) != nullptr; }))
            << "the about box opens";
        if (box) {
            const std::wstring caption = Wide(test::WideWindowText(box));
            EXPECT_TRUE(caption == english[1] || caption == russian[1] || anyRussian.count(caption) ||
                        InFile(sample[i].bytes, caption))
                << test::WideWindowText(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        EXPECT_TRUE(faults::Responsive(program.Window()));
        const bool closed = program.Close();
        EXPECT_TRUE(closed) << "no hang";
        if (!closed || program.ExitCode() != 0)
            ++tally.crashes;
        EXPECT_EQ(0u, program.ExitCode());
    }
    SetCurrentDirectoryA(previous);
    std::printf("Damaged language modules: %d of %zu texts read in English\n", englishTexts,
                MutationCount * numbers.size());
}
