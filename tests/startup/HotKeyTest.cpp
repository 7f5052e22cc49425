// The hot key of the user's choice: the stored setting, the dialog driven with
// keys on the real quirpad.exe, a key that another program holds, and its name.
#include "Fixtures.h"
#include "app/HotKey.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Checks the key that shows quirpad from three sides: the registry value read at start, the \"Hot
// key...\" dialog, and the functions that name and convert a setting. A setting is a DWORD with
// the virtual key in its low word and the MOD_ flags in its high word; the dialog's control has a
// WORD with HOTKEYF_ flags in its high byte instead. Whether the program holds a key is found by
// trying to register the same key here under ProbeId. The keys go to another process, so most
// steps poll for their result before the next one.
constexpr int ProbeId = 0x5252;
// 'Q' is 0x51 and MOD_CONTROL | MOD_ALT is 2 | 1, so the stored number is 0x00030051.
const DWORD CtrlAltQ = MAKELONG('Q', MOD_CONTROL | MOD_ALT);
const DWORD CtrlAltW = MAKELONG('W', MOD_CONTROL | MOD_ALT);

// Whether some process holds the key: this test process tries to take it.
bool HeldElsewhere(UINT modifiers, UINT key)
{
    // A key combination can be registered once in the whole system, so a refusal means that it is
    // held. That includes a registration made by the test itself.
    if (!RegisterHotKey(nullptr, ProbeId, modifiers, key))
        return true;
    // Given back at once, or the probe itself would keep the key from the program and from the
    // next probe.
    UnregisterHotKey(nullptr, ProbeId);
    return false;
}

// The keys of a setting, modifiers first, for SendChord.
std::vector<WORD> Chord(DWORD setting)
{
    std::vector<WORD> keys;
    // CtrlAltQ gives VK_CONTROL, VK_MENU, 'Q'. MOD_WIN is not translated, so a setting that has it
    // would be pressed without the Windows key.
    UINT modifiers = HIWORD(setting);
    if (modifiers & MOD_CONTROL)
        keys.push_back(VK_CONTROL);
    if (modifiers & MOD_ALT)
        keys.push_back(VK_MENU);
    if (modifiers & MOD_SHIFT)
        keys.push_back(VK_SHIFT);
    // The key comes last, so that the modifiers are already down when it is pressed.
    keys.push_back(static_cast<WORD>(LOWORD(setting)));
    return keys;
}

// Needs the key spelled out: for the stored value 0, which means Scroll Lock, callers pass
// MAKELONG(VK_SCROLL, 0), since 0 itself would be sent as a key with code 0.
bool ShowWith(test::Program& program, DWORD setting)
{
    if (LOWORD(setting) == VK_SCROLL)
        return program.ShowByHotKey();
    test::SendChord(Chord(setting));
    return test::WaitUntilActivated([&] { return program.IsShown() && program.Focus() == program.Edit(); });
}

// Esc goes to whatever has the focus, so the window has to be in front before this is called.
bool Hide(test::Program& program)
{
    test::PressKeys({VK_ESCAPE});
    return test::WaitUntil([&] { return !IsWindowVisible(program.Window()); });
}

class HotKeyTest : public test::ProgramTest {
protected:
    // "Hot key..." picked from the system menu; the open dialog, or null.
    HWND OpenDialog(test::Program& program)
    {
        // Posted, not sent: a sent message would not return while its handler kept a modal dialog
        // open.
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
        HWND dialog = nullptr;
        // The result of the wait is not needed: if time runs out, dialog is still null and the
        // caller's assertion reports it.
        test::WaitUntil([&] { return (dialog = test::FindDialog(program.ProcessId(), "Hot key")) != nullptr; });
        return dialog;
    }
    // Until keys reach the dialog whole. This presses a Shift, which the
    // control takes as a key of its own: read the control's first value before.
    static bool WaitForKeys(HWND dialog)
    {
        return test::WaitUntilActivated([&] { return GetForegroundWindow() == dialog; });
    }
    static WORD ControlValue(HWND dialog)
    {
        // The low byte is the virtual key and the high byte the HOTKEYF_ flags, so values compare
        // directly with MAKEWORD(key, flags). An empty control gives 0.
        return static_cast<WORD>(SendMessageA(GetDlgItem(dialog, IDC_HOTKEY), HKM_GETHOTKEY, 0, 0));
    }
    // False when no value is stored, which the tests of a refused or cancelled choice rely on.
    static bool StoredSetting(DWORD& value) { return test::ReadDword(test::MainKey, "hotkey", value); }
};
}

TEST_F(HotKeyTest, TheStoredKeyShowsTheWindowAndNoOther)
{
    // A missing value, 0 and the code of Scroll Lock all lead to the same key; the other rows hold
    // exactly what is stored.
    struct Case {
        const char* stored;
        bool write;
        DWORD value;
        DWORD shows;   // the key that the program then holds
    } cases[] = {
        {"no value", false, 0, MAKELONG(VK_SCROLL, 0)},
        {"0", true, 0, MAKELONG(VK_SCROLL, 0)},
        {"Ctrl+Alt+Q", true, CtrlAltQ, CtrlAltQ},
        {"Ctrl+Shift+F11", true, MAKELONG(VK_F11, MOD_CONTROL | MOD_SHIFT), MAKELONG(VK_F11, MOD_CONTROL | MOD_SHIFT)},
        {"Scroll Lock by its code", true, MAKELONG(VK_SCROLL, 0), MAKELONG(VK_SCROLL, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removes the value of the round before, without which the row that writes none would read
        // an old one.
        test::ResetRegistry();
        if (c.write)
            test::WriteDword(test::MainKey, "hotkey", c.value);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        EXPECT_TRUE(HeldElsewhere(HIWORD(c.shows), LOWORD(c.shows))) << "the program holds its key";
        // Only for another key: where Scroll Lock is the program's own, the check above has
        // already found it held.
        if (LOWORD(c.shows) != VK_SCROLL) {
            EXPECT_FALSE(HeldElsewhere(0, VK_SCROLL)) << "Scroll Lock is free for others";
        }
        EXPECT_FALSE(test::FindDialog(program.ProcessId())) << "no warning";
        EXPECT_TRUE(ShowWith(program, c.shows));
        ASSERT_TRUE(program.Close());
    }
}

TEST_F(HotKeyTest, AStoredKeyTheDialogWouldRefuseLeavesScrollLock)
{
    using namespace std::string_literals;
    // The bytes of a DWORD as they lie in memory: 'A' becomes 41 00 00 00. Raw bytes let a row
    // store a wrong type or length, such as two bytes under REG_DWORD.
    auto dword = [](DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); };
    // The first five rows are proper DWORDs holding a key that is not accepted, and the warning
    // names that key. The others have the wrong type or size and are passed over silently. In the
    // row with the flag 0x4000, the name and the probed key leave the flag out.
    struct Case {
        const char* stored;
        DWORD type;
        std::string bytes;
        DWORD refused;         // the key that must stay free for other programs
        const char* warning;   // the name the warning gives, or none for a value that is no setting
    } cases[] = {
        {"A alone", REG_DWORD, dword('A'), 'A', "A"},
        {"Shift+A", REG_DWORD, dword(MAKELONG('A', MOD_SHIFT)), MAKELONG('A', MOD_SHIFT), "Shift+A"},
        {"F11 alone", REG_DWORD, dword(VK_F11), VK_F11, "F11"},
        {"Shift+F11", REG_DWORD, dword(MAKELONG(VK_F11, MOD_SHIFT)), MAKELONG(VK_F11, MOD_SHIFT), "Shift+F11"},
        {"Ctrl+A with a flag the dialog never gives", REG_DWORD, dword(MAKELONG('A', MOD_CONTROL | 0x4000)),
         MAKELONG('A', MOD_CONTROL), "Ctrl+A"},
        {"the string A", REG_SZ, "A\0"s, 'A', nullptr},
        {"A as 8 bytes", REG_QWORD, dword('A') + dword(0), 'A', nullptr},
        {"A as 2 bytes", REG_DWORD, "A\0"s, 'A', nullptr},
        {"Ctrl+Alt+Q as binary bytes", REG_BINARY, dword(CtrlAltQ), CtrlAltQ, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::ResetRegistry();
        test::WriteRaw(test::MainKey, "hotkey", c.type, c.bytes);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        if (c.warning) {
            HWND warning = nullptr;
            // The warning is found by process alone, then known by its text: it has to name both
            // the refused key and the one used instead.
            ASSERT_TRUE(test::WaitUntil([&] { return (warning = test::FindDialog(program.ProcessId())) != nullptr; }));
            std::string text = test::DialogText(warning);
            EXPECT_NE(std::string::npos, text.find(std::string(c.warning) + " cannot show quirpad")) << text;
            EXPECT_NE(std::string::npos, text.find("Scroll Lock")) << text;
            PostMessageA(warning, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
        } else {
            // That nothing appears can only be shown by letting the time run out, so each of these
            // rows takes the full second.
            EXPECT_FALSE(test::WaitUntil([&] { return test::FindDialog(program.ProcessId()) != nullptr; }, 1000))
                << "a value that is no setting is no key to warn of";
        }
        EXPECT_TRUE(HeldElsewhere(0, VK_SCROLL)) << "the program holds Scroll Lock";
        EXPECT_FALSE(HeldElsewhere(HIWORD(c.refused), LOWORD(c.refused))) << "the stored key is free for others";
        EXPECT_TRUE(ShowWith(program, MAKELONG(VK_SCROLL, 0)));
        ASSERT_TRUE(program.Close());
        // Read after the close, so that a rewrite while ending would be noticed too. The raw bytes
        // are compared because some rows are not DWORDs.
        std::string bytes;
        EXPECT_TRUE(test::ReadRaw(test::MainKey, "hotkey", bytes));
        EXPECT_EQ(c.bytes, bytes) << "the stored value stays as it was";
    }
}

TEST_F(HotKeyTest, AKeyChosenInTheDialogWorksAtOnceAndIsStoredAtOnce)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND dialog = OpenDialog(program);
    ASSERT_TRUE(dialog);
    // Read before WaitForKeys, whose Shift would change what the control holds.
    EXPECT_EQ(MAKEWORD(VK_SCROLL, 0), ControlValue(dialog)) << "shows the current key";
    EXPECT_NE(std::string::npos, test::DialogText(dialog).find("Press the keys that show quirpad"));
    ASSERT_TRUE(WaitForKeys(dialog));

    // A letter alone would be taken from every program's typing: Ctrl+Alt is added.
    test::PressKeys({'Z'});
    EXPECT_TRUE(test::WaitUntil([&] { return ControlValue(dialog) == MAKEWORD('Z', HOTKEYF_CONTROL | HOTKEYF_ALT); }))
        << std::hex << ControlValue(dialog);
    test::SendChord({VK_CONTROL, VK_MENU, 'Q'});
    // The chord replaces the letter typed before it; the control keeps only the last key. Enter
    // may follow only once the control has it, or the earlier value could be accepted.
    ASSERT_TRUE(test::WaitUntil([&] { return ControlValue(dialog) == MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT); }))
        << std::hex << ControlValue(dialog);
    test::PressKeys({VK_RETURN});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));

    // Checked before the close, so the value has to come from accepting the dialog and not from
    // settings written at the end.
    DWORD stored = 0;
    EXPECT_TRUE(StoredSetting(stored)) << "in the registry while the program runs";
    EXPECT_EQ(CtrlAltQ, stored);
    EXPECT_FALSE(HeldElsewhere(0, VK_SCROLL)) << "the old key is let go";
    EXPECT_TRUE(HeldElsewhere(MOD_CONTROL | MOD_ALT, 'Q'));
    // The Esc in Hide has to reach the main window, which must be in front again after the dialog
    // is gone.
    ASSERT_TRUE(test::WaitUntil([&] { return program.IsShown(); }));
    ASSERT_TRUE(Hide(program));
    EXPECT_TRUE(ShowWith(program, CtrlAltQ)) << "without a restart";
    ASSERT_TRUE(program.Close());

    // The next start registers it again.
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(HeldElsewhere(MOD_CONTROL | MOD_ALT, 'Q'));
    EXPECT_FALSE(HeldElsewhere(0, VK_SCROLL));
    ASSERT_TRUE(program.Close());
}

TEST_F(HotKeyTest, AnEmptiedBoxBringsBackScrollLock)
{
    test::WriteDword(test::MainKey, "hotkey", CtrlAltQ);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(ShowWith(program, CtrlAltQ));
    HWND dialog = OpenDialog(program);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT), ControlValue(dialog));
    ASSERT_TRUE(WaitForKeys(dialog));
    // Backspace empties the control, which then reports 0.
    test::PressKeys({VK_BACK});
    ASSERT_TRUE(test::WaitUntil([&] { return ControlValue(dialog) == 0; })) << std::hex << ControlValue(dialog);
    test::PressKeys({VK_RETURN});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));

    // Starts as 1, so that the 0 expected below can only come from the registry.
    DWORD stored = 1;
    EXPECT_TRUE(StoredSetting(stored));
    // An emptied box is stored as 0, the same as the setting of a first start, and not as the code
    // of Scroll Lock.
    EXPECT_EQ(0u, stored);
    EXPECT_TRUE(HeldElsewhere(0, VK_SCROLL));
    EXPECT_FALSE(HeldElsewhere(MOD_CONTROL | MOD_ALT, 'Q'));
    ASSERT_TRUE(test::WaitUntil([&] { return program.IsShown(); }));
    ASSERT_TRUE(Hide(program));
    EXPECT_TRUE(program.ShowByHotKey());
    ASSERT_TRUE(program.Close());
}

TEST_F(HotKeyTest, AKeyHeldByAnotherProgramIsRefusedAndTheOldKeyStays)
{
    // Taken before the program starts and held by this thread, so the program's own try to
    // register it has to fail.
    ASSERT_TRUE(RegisterHotKey(nullptr, ProbeId, MOD_CONTROL | MOD_ALT, 'W'));
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND dialog = OpenDialog(program);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(WaitForKeys(dialog));
    // Typed, the held key would go to its holder; the control is set as typing would set it.
    SendMessageA(GetDlgItem(dialog, IDC_HOTKEY), HKM_SETHOTKEY, MAKEWORD('W', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    test::PressKeys({VK_RETURN});
    // The refusal is shown as text inside the dialog itself, so the dialog's text is polled and no
    // second box is looked for.
    ASSERT_TRUE(test::WaitUntil([&] {
        return test::DialogText(dialog).find("Ctrl+Alt+W is taken by another program") != std::string::npos;
    })) << test::DialogText(dialog);
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the dialog stays open";
    DWORD stored = 0;
    EXPECT_FALSE(StoredSetting(stored)) << "nothing stored";

    // The dialog still takes keys; Cancel then keeps the old key.
    test::SendChord({VK_CONTROL, VK_MENU, 'Q'});
    // A valid key is now in the control but not accepted, so the cancel has something to throw
    // away.
    ASSERT_TRUE(test::WaitUntil([&] { return ControlValue(dialog) == MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT); }));
    test::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_FALSE(StoredSetting(stored)) << "cancel stores nothing";
    EXPECT_TRUE(HeldElsewhere(0, VK_SCROLL)) << "the old key is still the program's";
    // The key typed before the cancel must not have been registered while it was only being
    // chosen.
    EXPECT_FALSE(HeldElsewhere(MOD_CONTROL | MOD_ALT, 'Q'));

    ASSERT_TRUE(test::WaitUntil([&] { return program.IsShown(); }));
    ASSERT_TRUE(Hide(program));
    EXPECT_TRUE(program.ShowByHotKey()) << "Scroll Lock still shows it";
    ASSERT_TRUE(program.Close());
    UnregisterHotKey(nullptr, ProbeId);
}

TEST_F(HotKeyTest, AStoredKeyHeldElsewhereIsNamedInTheStartWarning)
{
    // Held before the start, since the program registers its stored key while starting.
    ASSERT_TRUE(RegisterHotKey(nullptr, ProbeId, MOD_CONTROL | MOD_ALT, 'W'));
    test::WriteDword(test::MainKey, "hotkey", CtrlAltW);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    HWND warning = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (warning = test::FindDialog(program.ProcessId())) != nullptr; }));
    std::string text = test::DialogText(warning);
    EXPECT_NE(std::string::npos, text.find("Ctrl+Alt+W is taken by another program")) << text;
    EXPECT_NE(std::string::npos, text.find("\"Hot key...\"")) << "says where to choose another: " << text;
    PostMessageA(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !test::FindDialog(program.ProcessId()); }));
    // Released once the warning is read; the probe for Scroll Lock below uses the same id.
    UnregisterHotKey(nullptr, ProbeId);
    // Visible and iconic together: without a working key, a hidden window could not be called back
    // with it.
    EXPECT_TRUE(test::WaitUntil([&] { return IsWindowVisible(program.Window()) && IsIconic(program.Window()); }))
        << "reachable on the task bar";
    EXPECT_FALSE(HeldElsewhere(0, VK_SCROLL)) << "no other key is taken in its place";
    ASSERT_TRUE(program.Close());
    DWORD stored = 0;
    EXPECT_TRUE(StoredSetting(stored));
    // Unlike an emptied box, a key that is merely taken does not turn the stored value into 0.
    EXPECT_EQ(CtrlAltW, stored) << "the choice is kept for the next start";
}

TEST(HotKeyNameTest, ModifiersThenTheSystemsKeyName)
{
    // These call HotKeyName directly, without a running program. The last row fixes the order of
    // the modifiers: Win, Ctrl, Alt, Shift.
    struct Case {
        DWORD setting;
        const char* name;
    } cases[] = {
        {0, "Scroll Lock"},
        {MAKELONG(VK_SCROLL, 0), "Scroll Lock"},
        {CtrlAltQ, "Ctrl+Alt+Q"},
        {MAKELONG(VK_F11, MOD_SHIFT), "Shift+F11"},
        {MAKELONG('7', MOD_WIN | MOD_CONTROL | MOD_ALT | MOD_SHIFT), "Win+Ctrl+Alt+Shift+7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, HotKeyName(c.setting)) << std::hex << c.setting;
}

TEST(HotKeyNameTest, TheControlsShiftAndAltAreRegisterHotKeysAltAndShift)
{
    // The two sets of flags swap their values: HOTKEYF_SHIFT is 1 and HOTKEYF_ALT 4, while MOD_ALT
    // is 1 and MOD_SHIFT 4; Control is 2 in both. Copying the bits unchanged would turn Shift into
    // Alt. Ctrl+Alt+Q is 0x0651 in the control and 0x00030051 as a setting.
    struct Case {
        BYTE controlFlags;
        UINT modifiers;
    } cases[] = {
        {HOTKEYF_SHIFT, MOD_SHIFT},
        {HOTKEYF_ALT, MOD_ALT},
        {HOTKEYF_CONTROL, MOD_CONTROL},
        {HOTKEYF_CONTROL | HOTKEYF_ALT, MOD_CONTROL | MOD_ALT},
        {HOTKEYF_SHIFT | HOTKEYF_ALT, MOD_SHIFT | MOD_ALT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control flags " << int(c.controlFlags));
        DWORD setting = HotKeyFromControl(MAKEWORD('Q', c.controlFlags));
        EXPECT_EQ('Q', LOWORD(setting));
        EXPECT_EQ(c.modifiers, HIWORD(setting));
        // Back again to the same value, so the dialog shows a stored key as it was chosen.
        EXPECT_EQ(MAKEWORD('Q', c.controlFlags), HotKeyToControl(setting));
    }
    EXPECT_EQ(0u, HotKeyFromControl(0)) << "an emptied control is the first start's key";
    // Zero does not come back as zero: the control is given the key that 0 stands for, so the box
    // is not empty on a first start.
    EXPECT_EQ(MAKEWORD(VK_SCROLL, 0), HotKeyToControl(0));
}

namespace {
using test::AnsweredText;

// The widest run of columns without ink between the first and the last inked
// column of the control's text, as the screen shows it.
int WidestGap(HWND control)
{
    RECT client;
    GetClientRect(control, &client);
    // The pixels are read from the screen's device context, so the client corners have to be in
    // screen coordinates.
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // Whatever differs from the window colour counts as ink, so the control has to be uncovered
    // and drawn on that background.
    const COLORREF paper = GetSysColor(COLOR_WINDOW);
    HDC screen = GetDC(nullptr);
    std::vector<bool> inked;
    for (int x = client.left; x < client.right; ++x) {
        bool ink = false;
        // The top and bottom rows are left out, and the column is done at its first inked pixel.
        for (int y = client.top + 1; y < client.bottom - 1 && !ink; ++y)
            ink = GetPixel(screen, x, y) != paper;
        inked.push_back(ink);
    }
    ReleaseDC(nullptr, screen);
    // Narrows to the half-open range from the first inked column to just past the last, so the
    // margins do not count as gaps. Without any ink, first runs up to last and the range is empty.
    size_t first = 0, last = inked.size();
    while (first < inked.size() && !inked[first])
        ++first;
    while (last > first && !inked[last - 1])
        --last;
    int widest = 0, run = 0;
    for (size_t x = first; x < last; ++x) {
        // For columns 0 0 1 1 0 0 0 1 0 the range is 2 to 8; run reaches 3 at column 6, falls to 0
        // at column 7, and the result is 3.
        run = inked[x] ? 0 : run + 1;
        widest = run > widest ? run : widest;
    }
    // -1 tells a control with nothing drawn from one whose ink has no gap, which gives 0.
    return last > first ? widest : -1;
}
}

TEST_F(HotKeyTest, TheDialogShowsTheKeyUnderTheProgramsOwnName)
{
    struct Case {
        DWORD stored;
        const char* shown;
    } cases[] = {{0, "Scroll Lock"}, {MAKELONG(VK_F9, MOD_CONTROL | MOD_ALT), "Ctrl+Alt+F9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        test::ResetRegistry();
        test::WriteDword(test::MainKey, "hotkey", c.stored);
        test::Program program(folder.Path());
        ASSERT_TRUE(program.Start());
        // ShowWith needs a real key code, so the stored 0 is passed on as Scroll Lock.
        ASSERT_TRUE(ShowWith(program, c.stored == 0 ? MAKELONG(VK_SCROLL, 0) : c.stored));
        HWND dialog = OpenDialog(program);
        ASSERT_TRUE(dialog);
        HWND control = GetDlgItem(dialog, IDC_HOTKEY);
        EXPECT_EQ(c.shown, AnsweredText(control));
        // The same name from the function linked into this test, so the dialog and HotKeyName
        // cannot drift apart unnoticed.
        EXPECT_EQ(c.shown, HotKeyName(c.stored == 0 ? MAKELONG(VK_SCROLL, 0) : c.stored));
        if (c.stored == 0) {
            // A space between the words, where the X name has an underscore.
            int gap = -1;
            // Drawing can lag behind the text, so the pixels are read again for up to two seconds.
            // The last width stays in gap for the check and its message.
            test::WaitUntil([&] { return (gap = WidestGap(control)) >= 3; }, 2000);
            EXPECT_GE(gap, 3) << "the name is drawn with a space";
        }
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog); }));
        ASSERT_TRUE(program.Close());
    }
}
