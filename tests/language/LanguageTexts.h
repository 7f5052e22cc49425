// The interface texts as each language shows them, and the language modules of the build.
#pragma once
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <cwctype>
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

// A language module that the tests plant (tests/modules beside the test executables).
inline std::string TestModule(const char* file)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, ARRAYSIZE(path));
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\')) + "\\modules\\" + file;
}

// Copies a planted module into folder\lang under the name the program looks for.
inline void PlantModule(const std::string& folder, const char* source, const char* name)
{
    CreateDirectoryA((folder + "\\lang").c_str(), nullptr);
    CopyFileA(TestModule(source).c_str(), (folder + "\\lang\\" + name).c_str(), FALSE);
}

// Bytes from a seeded generator, for a module file that is no module at all.
inline std::string GarbageBytes(size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 20240321;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// The base of a mapping of the file in this process, as a module loaded either
// as a library or as data has one, or null. A module loaded as data is not in
// the loader's list, so GetModuleHandle does not find it.
inline HMODULE MappedModule(const std::string& file)
{
    auto lower = [](std::wstring text) {
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(towlower(c));
        return text;
    };
    wchar_t wide[MAX_PATH] = L"";
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, ARRAYSIZE(wide));
    // The mapped name is a device path: compare from the folder on, past the drive.
    const std::wstring tail = lower(wide + 2);
    MEMORY_BASIC_INFORMATION region = {};
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof(region)) && region.RegionSize;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State != MEM_COMMIT || region.BaseAddress != region.AllocationBase ||
            (region.Type != MEM_IMAGE && region.Type != MEM_MAPPED))
            continue;
        wchar_t mapped[1024] = L"";
        DWORD length = GetMappedFileNameW(GetCurrentProcess(), region.BaseAddress, mapped, ARRAYSIZE(mapped));
        std::wstring name = lower(std::wstring(mapped, length));
        if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            return static_cast<HMODULE>(region.AllocationBase);
    }
    return nullptr;
}

// The base address of a module handle: a module loaded as data has tag bits in its handle.
inline HMODULE ModuleBase(HMODULE module)
{
    return reinterpret_cast<HMODULE>(reinterpret_cast<UINT_PTR>(module) & ~static_cast<UINT_PTR>(3));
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
