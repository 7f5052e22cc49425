// Dialog 106 as the real quirpad.exe carries it.
#include "TestSupport.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Reads a standard (not extended) dialog template.
class TemplateReader {
public:
    // The reader has no notion of fields: each call moves on from where the last one stopped, so
    // the caller must read in the template's order. The start is kept for AlignDword.
    explicit TemplateReader(const BYTE* data) : at(data), start(data) {}
    // Copied with memcpy because a field may lie at an address that is not a multiple of its size.
    DWORD Dword() { DWORD value; memcpy(&value, at, 4); at += 4; return value; }
    WORD Word() { WORD value; memcpy(&value, at, 2); at += 2; return value; }
    short Short() { return static_cast<short>(Word()); }
    std::string Text()
    {
        std::string text;
        // The text is UTF-16 ended by a zero word, and the cast keeps the low byte, which is
        // enough for ASCII.
        for (WORD c = Word(); c; c = Word())
            text += static_cast<char>(c);
        return text;
    }
    // A string, or an ordinal, which comes back as "#<number>".
    std::string TextOrOrdinal()
    {
        // Looks at the word without moving on, since it may be the first character that Text still
        // has to read.
        WORD first;
        memcpy(&first, at, 2);
        if (first != 0xFFFF)
            return Text();
        Word();
        return "#" + std::to_string(Word());
    }
    // Rounds the offset from the template's start, not the address, up to a multiple of four: 30
    // becomes 32, and 32 stays.
    void AlignDword() { at = start + ((at - start + 3) & ~3); }
    void Skip(size_t bytes) { at += bytes; }

private:
    const BYTE* at;
    const BYTE* start;
};

struct Item {
    DWORD style;
    DWORD extendedStyle;
    short x, y, cx, cy;
    WORD id;
    std::string className;
    std::string text;
};

bool operator==(const Item& a, const Item& b)
{
    return a.style == b.style && a.extendedStyle == b.extendedStyle && a.x == b.x && a.y == b.y && a.cx == b.cx &&
           a.cy == b.cy && a.id == b.id && a.className == b.className && a.text == b.text;
}

// Lets a failed comparison of the lists print readable controls instead of raw bytes. std::hex
// stays set on the stream, hence the std::dec at the end.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{id " << item.id << ", " << item.className << " '" << item.text << "', " << item.x << "," << item.y
               << " " << item.cx << "x" << item.cy << ", style 0x" << std::hex << item.style << ", ex 0x"
               << item.extendedStyle << std::dec << "}";
}

// Known classes come as ordinals in a template.
std::string ClassName(const std::string& name)
{
    if (name == "#128") return "BUTTON";
    if (name == "#129") return "EDIT";
    if (name == "#130") return "STATIC";
    return name;
}
}

TEST(DialogResourceTest, PagePropertiesTemplateIsAsLaidOut)
{
    std::string exe = test::ProgramDir() + "\\quirpad.exe";
    // Mapped as data, the program's file gives up its resources without any of its code running.
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module) << exe;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(IDD_PAGE_PROPERTIES), MAKEINTRESOURCEA(5));   // RT_DIALOG
    ASSERT_TRUE(resource);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    ASSERT_TRUE(data);
    TemplateReader reader(data);

    DWORD style = reader.Dword();
    // An extended template begins with the words 1 and 0xFFFF, which read together as this
    // little-endian value where a standard one has its style.
    ASSERT_NE(0xFFFF0001u, style) << "a standard template, not an extended one";
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_CENTER | DS_SETFONT), style);
    EXPECT_EQ(0u, reader.Dword());
    WORD count = reader.Word();
    EXPECT_EQ(0, reader.Short());
    EXPECT_EQ(0, reader.Short());
    EXPECT_EQ(210, reader.Short());
    EXPECT_EQ(111, reader.Short());
    EXPECT_EQ("", reader.TextOrOrdinal()) << "no menu";
    EXPECT_EQ("", reader.TextOrOrdinal()) << "the standard dialog class";
    EXPECT_EQ("prop", reader.Text());
    // The point size and face name follow the title only because the style has DS_SETFONT.
    EXPECT_EQ(8, reader.Word());
    EXPECT_EQ("MS Sans Serif", reader.Text());

    const DWORD visibleChild = WS_CHILD | WS_VISIBLE;
    const DWORD pushButton = visibleChild | WS_TABSTOP | BS_PUSHBUTTON;
    // In the template's order, which is also the order Tab follows. An id of -1 reads back as
    // 0xFFFF in a WORD.
    const std::vector<Item> expected = {
        {visibleChild | WS_GROUP | SS_LEFT, 0, 10, 10, 129, 8, IDC_NAME_LABEL, "STATIC", "bkm"},
        {visibleChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 20, 130, 12, IDC_NAME, "EDIT", ""},
        {pushButton, 0, 43, 76, 65, 14, IDC_SELECT_FONT, "BUTTON", "chang"},
        {pushButton, 0, 153, 4, 50, 14, IDC_OK, "BUTTON", "ok"},
        {pushButton, 0, 153, 23, 50, 14, IDC_CANCEL, "BUTTON", ""},
        {visibleChild | BS_GROUPBOX, 0, 4, 1, 141, 104, 0xFFFF, "BUTTON", ""},
        {visibleChild | BS_GROUPBOX, 0, 10, 36, 130, 63, IDC_FONT_GROUP, "BUTTON", "font"},
        {visibleChild | WS_GROUP | SS_CENTER | SS_CENTERIMAGE, 0, 14, 49, 120, 21, IDC_FONT_SAMPLE, "STATIC", "quirpad"},
    };
    std::vector<Item> items;
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a DWORD boundary, while the strings before it can end on any
        // word.
        reader.AlignDword();
        Item item;
        item.style = reader.Dword();
        item.extendedStyle = reader.Dword();
        item.x = reader.Short();
        item.y = reader.Short();
        item.cx = reader.Short();
        item.cy = reader.Short();
        item.id = reader.Word();
        item.className = ClassName(reader.TextOrOrdinal());
        item.text = reader.TextOrOrdinal();
        // The last word counts the bytes of creation data after it, so skipping them leads to the
        // next control.
        reader.Skip(reader.Word());
        items.push_back(item);
    }
    EXPECT_EQ(expected, items);
    // Released only now, as the reader points into the module; the items hold copies.
    FreeLibrary(module);
}
