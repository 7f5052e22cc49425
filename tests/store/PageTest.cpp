// Page: its registry key, the value encodings, and the view state on a real edit control.
#include "store/Page.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <string>

namespace {
// The reset runs on both sides of a test: before it, because an aborted run may have left keys
// behind, and after it, so that nothing stays in the user's registry.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
};

// Sets the name and nothing else. No registry access happens until a test calls Load or Save,
// which find their key by this name.
Page Named(const char* name)
{
    Page page;
    page.SetName(name);
    return page;
}
}

TEST_F(PageTest, LoadWithoutAKeyChangesNothing)
{
    // With no key to read, the page keeps the values it was built with. The height is negative,
    // which for a Windows font means character height rather than cell height.
    Page fresh = Named("Nowhere");
    fresh.Load();
    EXPECT_STREQ("Courier New", fresh.GetFaceName());
    EXPECT_EQ(-13, fresh.fontHeight);
    EXPECT_EQ(400, fresh.fontWeight);
    EXPECT_EQ(1, fresh.fontCharSet);

    // A fresh page cannot show whether Load left the fields alone or wrote the defaults again, as
    // both look the same. Fields changed beforehand tell the two apart.
    Page edited = Named("Nowhere");
    edited.fontHeight = -20;
    edited.selectEnd = 9;
    edited.SetFaceName("Arial");
    edited.Load();
    EXPECT_EQ(-20, edited.fontHeight);
    EXPECT_EQ(9u, edited.selectEnd);
    EXPECT_STREQ("Arial", edited.GetFaceName());
}

TEST_F(PageTest, SaveCreatesPagesAndWritesTheEightValues)
{
    Page page = Named("Main");
    page.selectBegin = 3;
    page.selectEnd = 7;
    page.firstLine = 12;
    page.fontItalic = 255;
    page.fontCharSet = 204;
    page.fontWeight = 700;
    page.SetFaceName("Arial");
    // The parent key must be missing here, or the test would not show that Save creates both
    // levels of the path.
    ASSERT_FALSE(test::KeyExists(test::PagesKey));
    page.Save();
    EXPECT_FALSE(page.IsOpen());

    std::string key = test::PageKey("Main");
    // FontHeight is not set above, so it is the default -13. As an unsigned 32-bit value that is
    // 4294967296 - 13 = 0xFFFFFFF3.
    struct Expected {
        const char* name;
        DWORD value;
    } values[] = {
        {"SelectBegin", 3}, {"SelectEnd", 7}, {"FirstLine", 12}, {"FontHeight", 0xFFFFFFF3u},
        {"FontWeight", 700}, {"FontItalic", 255}, {"FontCharSet", 204},
    };
    for (const Expected& expected : values) {
        DWORD value = 0;
        EXPECT_TRUE(test::ReadDword(key, expected.name, value)) << expected.name;
        EXPECT_EQ(expected.value, value) << expected.name;
    }
    std::string face;
    EXPECT_TRUE(test::ReadString(key, "FontName", face));
    EXPECT_EQ("Arial", face);

    // A second object reads the values back, so they come from the registry and not from fields
    // still in memory. The height must regain its sign, and 255 must not turn into -1 as it would
    // in a signed byte.
    Page back = Named("Main");
    back.Load();
    EXPECT_EQ(-13, back.fontHeight);
    EXPECT_EQ(255, back.fontItalic);
    EXPECT_EQ(12, back.firstLine);
}

TEST_F(PageTest, LoadTakesDefaultsForMissingOrMisfitValues)
{
    std::string key = test::PageKey("P");
    test::WriteDword(key, "SelectEnd", 5);
    test::WriteDword(key, "FontItalic", 257);                  // low 8 bits: 1
    test::WriteString(key, "FontWeight", "bold and wide");     // does not fit 4 bytes
    test::WriteString(key, "FontName", std::string(41, 'f'));  // 42 bytes fit
    Page page = Named("P");
    // 99 is neither stored nor the default. Seeing -13 afterwards shows that once the key exists,
    // a missing value is replaced by its default, whereas without a key the field is kept.
    page.fontHeight = 99;
    page.Load();
    EXPECT_EQ(0u, page.selectBegin);
    EXPECT_EQ(5u, page.selectEnd);
    EXPECT_EQ(-13, page.fontHeight);
    EXPECT_EQ(400, page.fontWeight);
    EXPECT_EQ(1, page.fontItalic);
    EXPECT_EQ(std::string(41, 'f'), page.GetFaceName());

    // The same page loads again while it still holds the 41 letters, so the default face must
    // replace the earlier name, not merely fill an empty one.
    test::WriteString(key, "FontName", std::string(42, 'f'));  // 43 bytes do not
    page.Load();
    EXPECT_STREQ("Courier New", page.GetFaceName());
}

TEST_F(PageTest, ACopyHasFreshStringsTheSameLinksAndNoKey)
{
    Page a = Named("A"), b = Named("B");
    Page source = Named("S");
    source.SetPrev(&a);
    source.SetNext(&b);
    source.firstLine = 4;
    Page copy(source);
    // The links are compared by address: the copy points at the same neighbours as its source.
    EXPECT_EQ(&a, copy.Prev());
    EXPECT_EQ(&b, copy.Next());
    // This compares pointers, not text. Each object needs its own name buffer, because a shared
    // one would be left dangling when either page went.
    EXPECT_NE(source.GetName(), copy.GetName());
    EXPECT_STREQ("S", copy.GetName());
    EXPECT_EQ(4, copy.firstLine);
    EXPECT_FALSE(copy.IsOpen());
}

namespace {
// A real multi-line edit control with 200 short lines.
class ViewTest : public PageTest {
protected:
    // Replaces the base SetUp without calling it, so no registry reset happens here. The view
    // tests call neither Load nor Save.
    void SetUp() override
    {
        edit = CreateWindowExA(0, "EDIT", nullptr, WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        SetWindowTextA(edit, text.c_str());
    }
    void TearDown() override
    {
        // An edit control does not own the font it was given, so the fixture deletes it. The
        // handle has to be asked for while the window still exists.
        DeleteObject(reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)));
        DestroyWindow(edit);
    }
    HWND edit = nullptr;
};
}

TEST_F(ViewTest, ApplyViewScrollsRelativelySelectsAndSetsTheFont)
{
    Page page = Named("V");
    page.firstLine = 10;
    page.selectBegin = 2;
    page.selectEnd = 6;
    page.fontWeight = 700;
    // A null answer means the system font. It proves that any font found later was set by
    // ApplyView.
    ASSERT_EQ(nullptr, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    page.ApplyView(edit);
    EXPECT_EQ(10, SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    DWORD begin = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(2u, begin);
    EXPECT_EQ(6u, end);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    LOGFONTA described = {};
    ASSERT_TRUE(GetObjectA(font, sizeof(described), &described));
    EXPECT_EQ(700, described.lfWeight);
    EXPECT_EQ(-13, described.lfHeight);

    page.ApplyView(edit);   // again, without replacing the text: ten lines further
    EXPECT_EQ(20, SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0))) << "the same font stays";

    page.fontItalic = 1;
    page.ApplyView(edit);
    // The variable still holds the old handle value. GetObjectA returns 0 for a handle that no
    // longer names an object.
    EXPECT_EQ(0u, GetObjectA(font, sizeof(described), &described)) << "the previous font was deleted";
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof(described),
                           &described));
    EXPECT_EQ(1, described.lfItalic);
}

TEST_F(ViewTest, CaptureViewRecordsWhatApplyViewSet)
{
    Page source = Named("S");
    source.firstLine = 7;
    source.selectBegin = 11;
    source.selectEnd = 15;
    source.fontHeight = -17;
    source.fontItalic = 1;
    source.SetFaceName("Arial");
    source.ApplyView(edit);

    // The captured page starts with defaults that differ from the source in the checked fields, so
    // a field that CaptureView skipped would show up.
    Page captured = Named("C");
    captured.CaptureView(edit);
    EXPECT_EQ(7, captured.firstLine);
    EXPECT_EQ(11u, captured.selectBegin);
    EXPECT_EQ(15u, captured.selectEnd);
    EXPECT_EQ(-17, captured.fontHeight);
    EXPECT_EQ(1, captured.fontItalic);
    EXPECT_STREQ("Arial", captured.GetFaceName());
}

TEST_F(ViewTest, AFaceNameTooLongForAFontIsCut)
{
    Page page = Named("L");
    page.SetFaceName(std::string(40, 'F').c_str());   // as only a hand-edited registry holds
    page.ApplyView(edit);
    LOGFONTA described = {};
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof(described),
                           &described));
    // lfFaceName has room for 32 characters with the terminator, so 31 of the 40 letters remain.
    EXPECT_EQ(std::string(31, 'F'), described.lfFaceName);
}
