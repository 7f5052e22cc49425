// F5 in the real quirpad.exe: the time and date at the caret, in the user's
// short formats, whatever the interface language.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr char International[] = "Control Panel\\International";

// The user's formats under HKCU for the life of the object; the old ones, or
// none, come back when it goes. Each program reads them as it starts.
class UserFormats {
public:
    UserFormats(const char* shortDate, const char* shortTime, const char* longTime)
    {
        RegCreateKeyExA(HKEY_CURRENT_USER, International, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        Set("sShortDate", shortDate);
        Set("sShortTime", shortTime);
        Set("sTimeFormat", longTime);
    }
    ~UserFormats()
    {
        for (const Old& old : olds) {
            if (old.had)
                RegSetValueExA(key, old.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(old.value.c_str()),
                               static_cast<DWORD>(old.value.size() + 1));
            else
                RegDeleteValueA(key, old.name);
        }
        RegCloseKey(key);
    }
    UserFormats(const UserFormats&) = delete;
    UserFormats& operator=(const UserFormats&) = delete;

private:
    struct Old {
        const char* name;
        bool had;
        std::string value;
    };
    void Set(const char* name, const char* value)
    {
        char buffer[100] = "";
        DWORD size = sizeof(buffer);
        bool had = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) ==
                   ERROR_SUCCESS;
        olds.push_back({name, had, had ? buffer : ""});
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    }
    HKEY key = nullptr;
    std::vector<Old> olds;
};

std::string Two(int value)
{
    char text[8];
    snprintf(text, sizeof(text), "%02d", value);
    return text;
}

class TimeAndDateTest : public test::ProgramTest {};
}

TEST_F(TimeAndDateTest, F5InsertsTheTimeAndDateInTheUsersShortFormats)
{
    // The formats each language's users have by default, and the text they
    // give written out here by hand. Wine 8 has no short time of its own
    // (LOCALE_SSHORTTIME): there the long time without its seconds stands in.
    struct Case {
        const char* language;
        DWORD row;
        const char* shortDate;
        const char* shortTime;
        const char* longTime;
        std::string (*expected)(const SYSTEMTIME&);
    };
    const Case cases[] = {
        {"English", 0, "M/d/yyyy", "h:mm tt", "h:mm:ss tt",
         [](const SYSTEMTIME& t) {
             int hour = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
             return std::to_string(hour) + ":" + Two(t.wMinute) + (t.wHour < 12 ? " AM " : " PM ") +
                    std::to_string(t.wMonth) + "/" + std::to_string(t.wDay) + "/" + std::to_string(t.wYear);
         }},
        {"Belarusian", 1, "dd.MM.yy", "HH:mm", "HH:mm:ss",
         [](const SYSTEMTIME& t) {
             return Two(t.wHour) + ":" + Two(t.wMinute) + " " + Two(t.wDay) + "." + Two(t.wMonth) + "." +
                    Two(t.wYear % 100);
         }},
        {"Russian", 2, "dd.MM.yyyy", "H:mm", "H:mm:ss",
         [](const SYSTEMTIME& t) {
             return std::to_string(t.wHour) + ":" + Two(t.wMinute) + " " + Two(t.wDay) + "." + Two(t.wMonth) + "." +
                    std::to_string(t.wYear);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::ResetRegistry();
        DeleteFileA(folder.File("Main.txt").c_str());
        test::WriteDword(test::MainKey, "language", c.row);
        UserFormats formats(c.shortDate, c.shortTime, c.longTime);
        test::Program program(folder.Path(), true);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        test::TypeText("at ");
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        test::PressKeys({VK_F5});
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText().size() > 3; }));
        GetLocalTime(&after);
        test::TypeText(" done");
        ASSERT_TRUE(test::WaitUntil([&] { return program.EditText().size() > 8; }));
        std::string text = program.EditText();
        auto expected = [&](const SYSTEMTIME& t) { return "at " + c.expected(t) + " done"; };
        EXPECT_TRUE(text == expected(before) || text == expected(after)) << text << " against " << expected(before);
        // Saved as typing is.
        ASSERT_TRUE(test::WaitUntil([&] { return PageText("Main") == text; }, 15000)) << PageText("Main");
        ASSERT_TRUE(program.Close());
    }
}
