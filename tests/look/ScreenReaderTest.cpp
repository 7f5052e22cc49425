// What a screen reader in another process learns of the real quirpad.exe:
// the objects AccessibleObjectFromWindow gives, and the events a
// SetWinEventHook listener hears on a page switch, a rename and a capture.
#include "Fixtures.h"
#include "PropertiesDriver.h"
#include <commctrl.h>
#include <oleacc.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
constexpr DWORD CtrlAltJ = MAKELONG('J', MOD_CONTROL | MOD_ALT);

std::string Utf8(const wchar_t* text)
{
    if (!text)
        return "";
    char bytes[512] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, ARRAYSIZE(bytes), nullptr, nullptr);
    return bytes;
}

VARIANT Child(LONG id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// An accessible object as a reader holds it, released when it goes.
class Accessible {
public:
    explicit Accessible(HWND window)
    {
        AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object));
    }
    Accessible(IAccessible* taken) : object(taken) {}
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;
    ~Accessible()
    {
        if (object)
            object->Release();
    }
    bool Exists() const { return object != nullptr; }
    std::string Name(LONG child = CHILDID_SELF) const
    {
        BSTR name = nullptr;
        if (!object || FAILED(object->get_accName(Child(child), &name)))
            return "<no name>";
        std::string text = Utf8(name);
        SysFreeString(name);
        return text;
    }
    LONG Role(LONG child = CHILDID_SELF) const { return Number(&IAccessible::get_accRole, child); }
    LONG State(LONG child = CHILDID_SELF) const { return Number(&IAccessible::get_accState, child); }
    long ChildCount() const
    {
        long count = -1;
        if (object)
            object->get_accChildCount(&count);
        return count;
    }
    // The selected child's identifier, or -1.
    LONG Selection() const
    {
        VARIANT selection;
        VariantInit(&selection);
        if (!object || FAILED(object->get_accSelection(&selection)) || selection.vt != VT_I4)
            return -1;
        return selection.lVal;
    }
    // The children's names, one per child identifier from 1 on.
    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> names;
        for (long id = 1; id <= ChildCount(); ++id)
            names.push_back(Name(id));
        return names;
    }

private:
    LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), LONG child) const
    {
        VARIANT value;
        VariantInit(&value);
        if (!object || FAILED((object->*get)(Child(child), &value)) || value.vt != VT_I4)
            return -1;
        return value.lVal;
    }
    IAccessible* object = nullptr;
};

// The events a reader hears from one process, in order.
struct HeardEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<HeardEvent> gHeard;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    gHeard.push_back({event, window, object, child});
}

class Listener {
public:
    explicit Listener(DWORD processId)
    {
        gHeard.clear();
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Listen, processId, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~Listener() { UnhookWinEvent(hook); }
    bool Active() const { return hook != nullptr; }
    // Waits until an event of that kind came from window (and child, unless
    // any), and forgets what came before it; true when it came.
    bool Hears(DWORD event, HWND window, LONG child = -1)
    {
        return test::WaitUntil([&] {
            for (const HeardEvent& heard : gHeard)
                if (heard.event == event && heard.window == window && heard.object == OBJID_CLIENT &&
                    (child < 0 || heard.child == child))
                    return true;
            return false;
        });
    }
    void Forget() { gHeard.clear(); }
    // The first window that raised event, waiting for it.
    HWND Raiser(DWORD event)
    {
        HWND found = nullptr;
        test::WaitUntil([&] {
            for (const HeardEvent& heard : gHeard)
                if (heard.event == event)
                    return (found = heard.window) != nullptr;
            return false;
        });
        return found;
    }

private:
    HWINEVENTHOOK hook = nullptr;
};

class ScreenReaderTest : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override
    {
        CoUninitialize();
        ProgramTest::TearDown();
    }
    bool TextNamed(HWND edit, const std::string& name)
    {
        return test::WaitUntil([&] { return Accessible(edit).Name() == name; });
    }
};
}

TEST_F(ScreenReaderTest, TheTextIsNamedAfterThePageAndTheTabsAreAListOfPages)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    Accessible text(program.Edit());
    ASSERT_TRUE(text.Exists());
    EXPECT_EQ(ROLE_SYSTEM_TEXT, text.Role());
    EXPECT_EQ("Main", text.Name());

    Accessible tabs(program.Tabs());
    ASSERT_TRUE(tabs.Exists());
    EXPECT_EQ(ROLE_SYSTEM_PAGETABLIST, tabs.Role());
    EXPECT_EQ((std::vector<std::string>{"Main", "Info", "Temp"}), tabs.ChildNames());
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, tabs.Role(2));
    EXPECT_EQ(1, tabs.Selection());
    EXPECT_TRUE(tabs.State(1) & STATE_SYSTEM_SELECTED);
    EXPECT_FALSE(tabs.State(2) & STATE_SYSTEM_SELECTED);

    // Ctrl+Tab, then a rename in the page's dialog: the text and the list follow.
    test::PressKeys({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(TextNamed(program.Edit(), "Info"));
    EXPECT_EQ(2, Accessible(program.Tabs()).Selection());
    dialogtest::PropertiesDriver properties(program);
    ASSERT_TRUE(properties.Open(VK_RETURN));
    properties.ReplaceName("Ideas");
    ASSERT_TRUE(properties.PressOk());
    EXPECT_TRUE(TextNamed(program.Edit(), "Ideas"));
    Accessible renamed(program.Tabs());
    EXPECT_EQ((std::vector<std::string>{"Main", "Ideas", "Temp"}), renamed.ChildNames());
    EXPECT_TRUE(renamed.State(2) & STATE_SYSTEM_SELECTED);
    ASSERT_TRUE(program.Close());
}

// The control that scrolls sideways, for a page with a line too long to
// wrap, carries the page's name as the other one does.
TEST_F(ScreenReaderTest, TheControlForLongLinesIsNamedAfterItsPage)
{
    test::WriteFileBytes(folder.File("Info.txt"), std::string(13 * 1024, 'W'));
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    HWND wrapping = program.Edit();
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.Edit() != wrapping && IsWindowVisible(program.Edit()); }));
    EXPECT_TRUE(TextNamed(program.Edit(), "Info"));
    test::PressKeys({VK_CONTROL, VK_TAB});
    ASSERT_TRUE(test::WaitUntil([&] { return program.Edit() == wrapping; }));
    EXPECT_TRUE(TextNamed(wrapping, "Temp"));
    ASSERT_TRUE(program.Close());
}

TEST_F(ScreenReaderTest, TheToolBarButtonsAreNamedByTheirTips)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    Accessible pages(program.PageToolbar());
    EXPECT_EQ(ROLE_SYSTEM_TOOLBAR, pages.Role());
    EXPECT_EQ((std::vector<std::string>{"Add new bookmark", "Delete active bookmark", "Edit active bookmark", "",
                                        "Save bookmark as a text file"}),
              pages.ChildNames());
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, pages.Role(1));
    EXPECT_EQ(ROLE_SYSTEM_SEPARATOR, pages.Role(4));

    // The pin, which has no tip, says what it does and whether it is pressed.
    Accessible pin(program.PinToolbar());
    ASSERT_EQ(1, pin.ChildCount());
    EXPECT_EQ("Keep on top", pin.Name(1));
    EXPECT_FALSE(pin.State(1) & STATE_SYSTEM_CHECKED);
    test::PressKeys({VK_CONTROL, VK_MENU, VK_UP});
    EXPECT_TRUE(test::WaitUntil([&] { return Accessible(program.PinToolbar()).State(1) & STATE_SYSTEM_CHECKED; }));
    ASSERT_TRUE(program.Close());
}

// The buttons' names follow the interface language, in its own letters
// whatever the code page (1252 here).
TEST_F(ScreenReaderTest, TheButtonsAreNamedInTheInterfaceLanguage)
{
    struct Case {
        DWORD language;
        const char* addPage;   // UTF-8
        const char* pin;
    };
    const Case cases[] = {{1, "Дадаць закладку", "Паверх іншых вокнаў"},
                          {2, "Добавить закладку", "Поверх других окон"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        test::WriteDword(test::MainKey, "language", c.language);
        test::Program program(folder.Path(), true);
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.ShowByHotKey());
        EXPECT_EQ(c.addPage, Accessible(program.PageToolbar()).Name(1));
        EXPECT_EQ(c.pin, Accessible(program.PinToolbar()).Name(1));
        ASSERT_TRUE(program.Close());
    }
}

TEST_F(ScreenReaderTest, ASwitchAndACaptureRaiseTheEventsAReaderAnnounces)
{
    test::WriteDword(test::MainKey, "captureKey", CtrlAltJ);
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    Listener listener(program.ProcessId());
    ASSERT_TRUE(listener.Active());

    // Ctrl+Tab and Ctrl+Shift+Tab: the tab list's selection, the text's new
    // name and its focus, each heard with the page it tells of.
    struct Case {
        std::vector<WORD> keys;
        LONG tab;
        const char* page;
    };
    const Case cases[] = {{{VK_CONTROL, VK_TAB}, 2, "Info"}, {{VK_CONTROL, VK_SHIFT, VK_TAB}, 1, "Main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        listener.Forget();
        test::PressKeys(c.keys);
        EXPECT_TRUE(listener.Hears(EVENT_OBJECT_SELECTION, program.Tabs(), c.tab));
        EXPECT_TRUE(listener.Hears(EVENT_OBJECT_NAMECHANGE, program.Edit(), CHILDID_SELF));
        EXPECT_TRUE(listener.Hears(EVENT_OBJECT_FOCUS, program.Edit(), CHILDID_SELF));
        EXPECT_EQ(c.page, Accessible(program.Edit()).Name());
    }

    // The capture key's note, which never takes the focus, is an alert.
    test::OtherWindow other;
    ASSERT_TRUE(other.TakeFocus());
    ASSERT_TRUE(test::CopyToClipboard("captured"));
    listener.Forget();
    test::PressKeys({VK_CONTROL, VK_MENU, 'J'});
    HWND note = listener.Raiser(EVENT_SYSTEM_ALERT);
    ASSERT_NE(nullptr, note);
    char noteClass[32] = "";
    GetClassNameA(note, noteClass, ARRAYSIZE(noteClass));
    EXPECT_STREQ("QUIRPAD::NOTE", noteClass);
    EXPECT_EQ("Added to Main", Accessible(note).Name());
    ASSERT_TRUE(program.Close());
    EXPECT_EQ("captured", PageText("Main"));
}
