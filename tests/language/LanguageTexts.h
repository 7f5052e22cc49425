// The interface texts as each language shows them, and the language modules of the build.
#pragma once
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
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

inline std::vector<std::string> Utf8(std::initializer_list<const char*> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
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
            "Bookmarks", "Change language", "Hot key...", "Start with Windows", "About",
            "Colours", "Follow Windows", "Light", "Dark"};
}

// In code page 1251, or with utf8 as UTF-8 (the texts as UTF-16 holds them).
inline std::vector<std::string> RussianMenus(bool utf8 = false)
{
    const std::initializer_list<const char*> texts = {
        "Добавить закладку", "Изменить текущую закладку", "Удалить текущую закладку",
        "Сохранить закладку в текстовый файл", "Закладки", "Сменить язык", "Горячая клавиша...",
        "Запускать вместе с Windows", "О программе", "Цвета", "Как в Windows", "Светлые", "Тёмные"};
    return utf8 ? Utf8(texts) : Cp1251(texts);
}

inline std::vector<std::string> BelarusianMenus(bool utf8 = false)
{
    const std::initializer_list<const char*> texts = {
        "Дадаць закладку", "Змяніць бягучую закладку", "Выдаліць бягучую закладку",
        "Захаваць закладку ў тэкставы файл", "Закладкі", "Змяніць мову", "Гарачая клавіша...",
        "Запускаць разам з Windows", "Пра праграму", "Колеры", "Як у Windows", "Светлыя", "Цёмныя"};
    return utf8 ? Utf8(texts) : Cp1251(texts);
}

// The rows of the language menu, always under their own names.
inline std::vector<std::string> RowNames()
{
    return {"English", "\xC1\xE5\xEB\xE0\xF0\xF3\xF1\xEA\xE0\xFF", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"};
}

// Driving the real program's boxes, dialogs and tool tips; each text is read
// with a Reader: test::WindowText in the code page, test::WideWindowText as
// UTF-16 holds it.
using Texts = std::vector<std::string>;
using Reader = std::string (*)(HWND);

inline HWND WaitForDialog(const test::Program& program)
{
    HWND dialog = nullptr;
    test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId())) != nullptr; });
    return dialog;
}

inline void Answer(const test::Program& program, HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, button, 0);
    test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); });
}

// Picks a command from the system menu, as the menu delivers it.
inline void Pick(const test::Program& program, UINT command)
{
    PostMessageA(program.Window(), WM_SYSCOMMAND, command, 0);
}

// Texts of the box or dialog that a command opens; the box is then answered.
inline Texts BoxTexts(const test::Program& program, UINT command, int answer, Reader read = test::WindowText)
{
    Pick(program, command);
    HWND box = WaitForDialog(program);
    if (!box)
        return {"<no box>"};
    Texts texts = {read(box), test::DialogText(box, read)};
    Answer(program, box, answer);
    return texts;
}

inline Texts PropertiesTexts(const test::Program& program, Reader read = test::WindowText)
{
    Pick(program, CMD_PAGE_NEW);
    HWND dialog = WaitForDialog(program);
    if (!dialog)
        return {"<no dialog>"};
    Texts texts = {read(dialog)};
    for (int control : {IDC_NAME_LABEL, IDC_SELECT_FONT, IDC_FONT_GROUP, IDC_OK, IDC_CANCEL})
        texts.push_back(read(GetDlgItem(dialog, control)));
    Answer(program, dialog, IDC_CANCEL);
    return texts;
}

inline void MoveMouse(POINT to)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(to.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(to.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    test::Pump(30);
}

inline HWND ShownTip(const test::Program& program)
{
    for (HWND tip : test::ProcessWindows(program.ProcessId(), TOOLTIPS_CLASSA)) {
        if (IsWindowVisible(tip) && !test::WindowText(tip).empty())
            return tip;
    }
    return nullptr;
}

// Rests the mouse on the page tool bar's first button (new page) and reads the tip that appears.
inline std::string NewPageTip(const test::Program& program, Reader read = test::WindowText)
{
    HWND toolbar = program.PageToolbar();
    RECT button = {};
    program.SendWithBuffer(toolbar, TB_GETITEMRECT, 0, &button, sizeof(button));
    POINT on = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(toolbar, &on);
    RECT edit = {};
    GetWindowRect(program.Edit(), &edit);
    POINT off = {(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2};

    MoveMouse(off);
    // Two steps: the tip starts its delay on a move inside the button.
    MoveMouse({on.x - 2, on.y});
    MoveMouse(on);
    HWND tip = nullptr;
    if (!test::WaitUntil([&] { return (tip = ShownTip(program)) != nullptr; }))
        return "<no tip>";
    std::string text = read(tip);
    MoveMouse(off);
    test::WaitUntil([&] { return !IsWindowVisible(tip); });
    return text;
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
