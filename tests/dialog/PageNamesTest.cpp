// The page name rules, and the page's font description for the font chooser.
#include "store/Page.h"
#include "store/PageNames.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

TEST(PageNamesTest, ReplaceCharsReplacesEveryByteOfTheSet)
{
    // ReplaceChars works in place and one byte for one byte, so each expected text is as long as
    // its input: the nine signs of the second case give nine dots.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a/b:c", "a.b.c"},
        {"/\\:*?\"<>|", "........."},
        {"plain name", "plain name"},
        {"", ""},
        // Byte by byte: the second byte of a double-byte character is replaced too.
        {"x\x83\x5Cy", "x\x83.y"},
        // Control characters, which a registry key name or a pasted name may hold.
        {"tab\there", "tab.here"},
        {"\x01\x02\x1E\x1F", "...."},
        {"line\r\nbreak", "line..break"},
        {"\x7F and \x20 stay", "\x7F and \x20 stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[64];
        // The function writes into its argument, so the literal is first copied into an array that
        // may be changed.
        strcpy(text, c.text);
        ReplaceChars(text, FileNameForbiddenChars, '.');
        EXPECT_STREQ(c.expected, text);
    }
    char text[] = "a/b";
    ReplaceChars(text, nullptr, '.');
    EXPECT_STREQ("a/b", text) << "no set, no change";
    ReplaceChars(nullptr, FileNameForbiddenChars, '.');   // must not fail
}

TEST(PageNamesTest, DeviceNamesInAnyCaseAndWithAnExtensionAreReserved)
{
    // The part before the first dot decides, without its trailing spaces: "Com1 .old" counts as
    // COM1 and "NUL.a.b" as NUL.
    for (const char* name : {"CON", "con", "Prn", "AUX", "nul", "COM1", "com9", "LPT1", "lpt9", "con.txt", "NUL.a.b",
                             "aux ", "Com1 .old",
                             "COM\xB9", "lpt\xB3"})   // superscript one and three in code page 1252
        EXPECT_TRUE(IsReservedDeviceName(name)) << "'" << name << "'";
    // A port name takes exactly one digit, so "COM" and "COM10" are ordinary, and a device name
    // after the dot, as in "a.CON", does not count.
    for (const char* name : {"", "CO", "CONS", "Console", "COM", "COM10", "LPT", "LPTA", "XCON", "a.CON",
                             "notes"})
        EXPECT_FALSE(IsReservedDeviceName(name)) << "'" << name << "'";
}

TEST(PageNamesTest, NamesDifferingOnlyInCaseAreTheSame)
{
    EXPECT_TRUE(SameNameIgnoringCase("Notes", "nOTES"));
    EXPECT_TRUE(SameNameIgnoringCase("a.b.c", "A.B.C"));
    EXPECT_FALSE(SameNameIgnoringCase("Notes", "Notes2"));
    EXPECT_FALSE(SameNameIgnoringCase("Notes", "Note"));
}

TEST(PageFontTest, AFaceNameTooLongForTheFontIsCutToFit)
{
    // The description, and what lies behind it, which must stay untouched.
    struct {
        LOGFONTA font;
        // lfFaceName is the last member of LOGFONTA, so a face copied without a limit would run
        // straight into these bytes.
        char after[16];
    } target;
    memset(&target, 0x7F, sizeof(target));
    Page page;
    // 41 characters against the 32 of lfFaceName: 31 of them and the terminator fit.
    const std::string face(41, 'F');
    page.SetFaceName(face.c_str());
    page.fontHeight = -20;
    page.fontWeight = FW_BOLD;
    page.fontItalic = 1;
    page.fontCharSet = RUSSIAN_CHARSET;
    page.DescribeFont(target.font);
    EXPECT_EQ(face.substr(0, 31), target.font.lfFaceName);
    EXPECT_EQ(-20, target.font.lfHeight);
    EXPECT_EQ(FW_BOLD, target.font.lfWeight);
    EXPECT_EQ(1, target.font.lfItalic);
    EXPECT_EQ(RUSSIAN_CHARSET, target.font.lfCharSet);
    // The memory was filled with 0x7F, so a zero here shows that DescribeFont also clears the
    // fields for which the page has no value.
    EXPECT_EQ(0, target.font.lfWidth);
    EXPECT_EQ(0, target.font.lfQuality);
    EXPECT_EQ(std::string(16, '\x7F'), std::string(target.after, 16));
}

TEST(PageNamesTest, NamesThatTheSystemReadsAsAnotherPathAreUnsafeAndMadeOrdinary)
{
    // A name is unsafe when it is empty or ends in a dot or a space; a leading dot or space does
    // no harm. The cure is one "_" at the end, so "a. ." becomes "a. ._".
    struct Case {
        const char* name;
        bool unsafe;
        const char* ordinary;   // after AvoidUnsafePathName
    } cases[] = {
        {"", true, "_"},           {".", true, "._"},        {"..", true, ".._"},   {"...", true, "..._"},
        {"Main.", true, "Main._"}, {"Main ", true, "Main _"}, {" ", true, " _"},    {"a. .", true, "a. ._"},
        {"Main", false, "Main"},   {".start", false, ".start"}, {"a.b", false, "a.b"}, {" lead", false, " lead"},
        {"._", false, "._"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        EXPECT_EQ(c.unsafe, IsUnsafePathName(c.name));
        char name[64];
        strcpy(name, c.name);
        AvoidUnsafePathName(name, sizeof(name));
        EXPECT_STREQ(c.ordinary, name);
        // The result must pass the same check, or a second call would change the name again.
        EXPECT_FALSE(IsUnsafePathName(name));
    }
    // A full buffer gives up its last character for the mark.
    char full[6] = "abcd.";
    // "abcd." and its terminator fill the six bytes, so the "_" takes the place of the dot instead
    // of following it.
    AvoidUnsafePathName(full, sizeof(full));
    EXPECT_STREQ("abcd_", full);
}

TEST(PageNamesTest, APathFromANameLiesDirectlyInItsFolderUnderThatNameAlone)
{
    const std::string folder = "c:\\pages";
    // The name is judged without its suffix: ".." with ".txt" is refused although the joined file
    // name would no longer end in a dot.
    struct Case {
        const char* name;
        const char* suffix;
        bool given;
    } cases[] = {
        {"Main", ".txt", true},   {"Main", "", true},      {"a.b", "", true},     {".start", ".txt", true},
        {"..", "", false},        {".", "", false},        {"..", ".txt", false}, {"Main.", "", false},
        {"Main ", "", false},     {"a\\..\\..", "", false}, {"x:y", "", false},   {"..\\Main", ".txt", false},
        {"", ".txt", false},      {"/", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "' '" + c.suffix + "'");
        // Starts with text in it to show that a refusal empties the path, so that a caller cannot
        // go on with an old one.
        std::string path = "left over";
        EXPECT_EQ(c.given, PathForName(folder, c.name, c.suffix, path));
        EXPECT_EQ(c.given ? folder + "\\" + c.name + c.suffix : std::string(), path);
    }
}
