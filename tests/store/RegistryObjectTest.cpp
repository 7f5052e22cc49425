// RegistryObject against the real registry: the result rules of reads and writes.
#include "store/RegistryObject.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Lies below the subtree that ResetRegistry deletes, so the fixture also removes whatever these
// tests create.
const char* const Sandbox = "SOFTWARE\\tolvex\\registry-object-test";

// Gives Save and Load empty bodies, so that the base class's open, read and write calls can be
// tested without any stored fields.
class Probe : public RegistryObject {
public:
    ~Probe() = default;
    void Save() override {}
    void Load() override {}
    HKEY Key() const { return key; }
};

class RegistryObjectTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }
};
}

TEST_F(RegistryObjectTest, WithoutAKeyNothingIsReadOrWritten)
{
    Probe probe;
    char buffer[16] = "untouched";
    DWORD size = sizeof(buffer);
    DWORD value = 77;
    EXPECT_FALSE(probe.ReadString("x", buffer, size, "default"));
    // Without an open key even the default is not copied. This differs from a missing value under
    // an open key, where the default is written.
    EXPECT_STREQ("untouched", buffer);
    EXPECT_FALSE(probe.ReadDword("x", value, 5));
    EXPECT_EQ(77u, value);
    EXPECT_FALSE(probe.WriteString("x", "text"));
    EXPECT_FALSE(probe.WriteDword("x", 1));
}

TEST_F(RegistryObjectTest, OpenNeverCreatesAndCreateMakesTheWholePath)
{
    Probe probe;
    std::string deep = std::string(Sandbox) + "\\a\\b";
    // Neither level of the path exists yet. A failed Open must leave the object closed and the
    // registry as it was.
    EXPECT_FALSE(probe.Open(HKEY_CURRENT_USER, deep.c_str()));
    EXPECT_FALSE(probe.IsOpen());
    EXPECT_FALSE(test::KeyExists(deep));
    EXPECT_TRUE(probe.Create(HKEY_CURRENT_USER, deep.c_str()));
    EXPECT_TRUE(probe.IsOpen());
    probe.Close();
    EXPECT_FALSE(probe.IsOpen());
    EXPECT_TRUE(test::KeyExists(deep));
    EXPECT_TRUE(probe.Open(HKEY_CURRENT_USER, deep.c_str()));
}

TEST_F(RegistryObjectTest, WritesStoreTypesAndTerminator)
{
    Probe probe;
    ASSERT_TRUE(probe.Create(HKEY_CURRENT_USER, Sandbox));
    EXPECT_TRUE(probe.WriteString("name", "abc"));
    EXPECT_FALSE(probe.WriteString("none", nullptr));
    EXPECT_TRUE(probe.WriteDword("number", 0xFFFFFFF3u));
    // The probe lets go of its key before the values are examined through a separate handle.
    probe.Close();

    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, Sandbox, 0, KEY_READ, &key));
    DWORD type = 0, size = 0;
    // A null data pointer asks for the type and size alone. The size matters here, because reading
    // the text would not reveal whether the terminator was stored.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "name", nullptr, &type, nullptr, &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(4u, size);   // "abc" and its terminator
    // The refused null write must leave no value at all, not an empty string.
    EXPECT_NE(ERROR_SUCCESS, RegQueryValueExA(key, "none", nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(key);
    DWORD number = 0;
    EXPECT_TRUE(test::ReadDword(Sandbox, "number", number));
    EXPECT_EQ(0xFFFFFFF3u, number);
}

TEST_F(RegistryObjectTest, FailedReadsGiveTheDefault)
{
    test::WriteString(Sandbox, "long", std::string(20, 'x'));
    test::WriteString(Sandbox, "wordAsText", "12345678");
    // The explicit length stores exactly four bytes. Read as a little-endian number, 01 02 03 04
    // becomes 0x04030201.
    test::WriteRaw(Sandbox, "binaryWord", REG_BINARY, std::string("\x01\x02\x03\x04", 4));
    Probe probe;
    ASSERT_TRUE(probe.Open(HKEY_CURRENT_USER, Sandbox));

    struct Case {
        const char* name;
        bool read;
        const char* text;
    } strings[] = {
        {"missing", false, "default"},
        {"long", false, "default"},   // 21 bytes do not fit 16
    };
    for (const Case& c : strings) {
        // The buffer starts empty, so finding the default in it shows that the failed read wrote
        // it. Size is set anew for every case because it is passed to the read as the buffer's
        // capacity.
        char buffer[16] = "";
        DWORD size = sizeof(buffer);
        EXPECT_EQ(c.read, probe.ReadString(c.name, buffer, size, "default")) << c.name;
        EXPECT_STREQ(c.text, buffer) << c.name;
    }

    DWORD value = 0;
    EXPECT_FALSE(probe.ReadDword("missing", value, 9));
    EXPECT_EQ(9u, value);
    // The variable still holds 9 from the read before, so 400 can only come from this call's
    // default.
    EXPECT_FALSE(probe.ReadDword("wordAsText", value, 400));   // 9 bytes do not fit 4
    EXPECT_EQ(400u, value);
    EXPECT_TRUE(probe.ReadDword("binaryWord", value, 0));      // the stored type is not tested
    EXPECT_EQ(0x04030201u, value);
}

TEST_F(RegistryObjectTest, AStringStoredWithoutTerminatorEndsInsideTheBuffer)
{
    // The type is not tested: bytes of another type come back unterminated.
    test::WriteRaw(Sandbox, "raw", REG_BINARY, std::string(8, 'y'));
    Probe probe;
    ASSERT_TRUE(probe.Open(HKEY_CURRENT_USER, Sandbox));
    // One byte longer than the size passed in, and filled with a letter, so there is no terminator
    // here by chance.
    char buffer[9];
    memset(buffer, 'z', sizeof(buffer));
    DWORD size = 8;
    EXPECT_TRUE(probe.ReadString("raw", buffer, size, "d"));
    // The eight stored bytes fill the whole stated size. The terminator therefore replaces the
    // last of them, at index 7, and seven letters remain.
    EXPECT_EQ(7u, strlen(buffer));
}
