// The interface texts as each language shows them, and the language modules of the build.
#pragma once
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace language {

// A UTF-8 text in code page 1251, as LoadStringA gives it on a Cyrillic system.
inline std::string Cp1251(const char* utf8)
{
    wchar_t wide[1024];
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, ARRAYSIZE(wide));
    char bytes[1024];
    WideCharToMultiByte(1251, 0, wide, length, bytes, ARRAYSIZE(bytes), nullptr, nullptr);
    return bytes;
}

inline std::vector<std::string> Cp1251(std::initializer_list<const char*> texts)
{
    std::vector<std::string> converted;
    for (const char* text : texts)
        converted.push_back(Cp1251(text));
    return converted;
}

// Copies modules of the build into folder\lang, as the packaged program has them.
inline void CopyModules(const std::string& folder, std::initializer_list<const char*> files)
{
    CreateDirectoryA((folder + "\\lang").c_str(), nullptr);
    for (const char* file : files)
        CopyFileA((test::ProgramDir() + "\\lang\\" + file).c_str(), (folder + "\\lang\\" + file).c_str(), FALSE);
}

// The nine menu texts: the four page menu items, then the system menu's page
// menu, language menu, hot key, start with Windows and about items.
inline std::vector<std::string> EnglishMenus()
{
    return {"Add new bookmark", "Edit active bookmark", "Delete active bookmark", "Save bookmark as a text file",
            "Bookmarks", "Change language", "Hot key...", "Start with Windows", "About"};
}

inline std::vector<std::string> RussianMenus()
{
    return Cp1251({"Добавить закладку", "Изменить текущую закладку", "Удалить текущую закладку",
                   "Сохранить закладку в текстовый файл", "Закладки", "Сменить язык", "Горячая клавиша...",
                   "Запускать вместе с Windows", "О программе"});
}

inline std::vector<std::string> BelarusianMenus()
{
    return Cp1251({"Дадаць закладку", "Змяніць бягучую закладку", "Выдаліць бягучую закладку",
                   "Захаваць закладку ў тэкставы файл", "Закладкі", "Змяніць мову", "Гарачая клавіша...",
                   "Запускаць разам з Windows", "Пра праграму"});
}

// The rows of the language menu, always under their own names.
inline std::vector<std::string> RowNames()
{
    return {"English", "\xC1\xE5\xEB\xE0\xF0\xF3\xF1\xEA\xE0\xFF", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"};
}

// Each test runs with a scratch folder as the current directory, where the
// program looks for its "lang" folder, and a clean registry.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetRegistry();
        GetCurrentDirectoryA(ARRAYSIZE(savedDirectory), savedDirectory);
        SetCurrentDirectoryA(folder.Path().c_str());
    }
    void TearDown() override
    {
        // A folder cannot be removed while it is the current directory.
        SetCurrentDirectoryA(savedDirectory);
        test::ResetRegistry();
    }

    test::ScratchFolder folder;
    char savedDirectory[MAX_PATH] = "";
};

}
