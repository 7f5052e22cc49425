// Letters typed into the real quirpad.exe that the system's code page (1252
// here) cannot hold: refused with a note, never put in as '?'; the letters it
// holds go in as before.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <string>

namespace {
// A character as an input method or an on-screen keyboard gives it.
void TypeCharacter(wchar_t character)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = character;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    test::Pump(30);
}

HWND NoteOf(DWORD processId)
{
    for (HWND window : test::ProcessWindows(processId, "QUIRPAD::NOTE"))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

class CodePageLettersTest : public test::ProgramTest {};
}

TEST_F(CodePageLettersTest, ALetterTheCodePageCannotHoldIsRefusedWithANote)
{
    ASSERT_EQ(1252u, GetACP());
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    test::TypeText("a");
    struct Case {
        const char* name;
        wchar_t character;
        const char* text;   // the page's text after it and a "b"
        bool refused;
    };
    const Case cases[] = {
        {"Cyrillic zhe", L'\u0436', "ab", true},
        {"Greek omega", L'\u03a9', "abb", true},
        {"e acute, which 1252 holds", L'\u00e9', "abb\xe9" "b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeCharacter(c.character);
        HWND note = nullptr;
        if (c.refused) {
            ASSERT_TRUE(test::WaitUntil([&] { return (note = NoteOf(program.ProcessId())) != nullptr; }));
            EXPECT_EQ("This letter is not typed: this system's code page cannot hold it.", test::WideWindowText(note));
            EXPECT_EQ(program.Edit(), program.Focus()) << "the note takes no focus";
        }
        test::TypeText("b");
        EXPECT_TRUE(test::WaitUntil([&] { return program.EditText() == c.text; })) << program.EditText();
        if (!c.refused)
            EXPECT_EQ(nullptr, NoteOf(program.ProcessId()));
        if (note)
            ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(note); }, 5000));
    }
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("abb\xe9" "b", PageText("Main"));
}
