// Driving the program's Find dialog: its controls are the system dialog's own.
#include "FindDriver.h"
#include <dlgs.h>
#include <cctype>

namespace test {

Selection SelectionOf(const Program& program)
{
    DWORD packed = static_cast<DWORD>(SendMessageA(program.Edit(), EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

void Select(const Program& program, DWORD start, DWORD end)
{
    SendMessageA(program.Edit(), EM_SETSEL, start, end);
}

bool FindDriver::Open()
{
    PressKeys({VK_CONTROL, 'F'});
    WaitUntil([&] {
        dialog = FindDialog(program.ProcessId());
        return dialog && GetDlgItem(dialog, edt1) && GetForegroundWindow() == dialog;
    });
    // The dialog became active: wait out Wine's release of held keys before the next chord.
    return WaitUntilActivated([&] { return IsShown(); });
}

std::string FindDriver::Text() const
{
    return WindowText(GetDlgItem(dialog, edt1));
}

namespace {
// Presses the Alt key that the '&' in a control's label gives it; false when
// the label has none that the keyboard can type (a Cyrillic letter on a
// Latin keyboard).
bool PressAltKeyOf(HWND item)
{
    std::string label = WindowText(item);
    size_t mark = label.find('&');
    if (mark == std::string::npos || mark + 1 >= label.size())
        return false;
    SHORT key = VkKeyScanA(static_cast<char>(tolower(static_cast<unsigned char>(label[mark + 1]))));
    if (key == -1)
        return false;
    PressKeys({VK_MENU, LOBYTE(key)});
    return true;
}

void Click(HWND item)
{
    RECT rect;
    GetClientRect(item, &rect);
    ClickWindow(item, {rect.right / 2, rect.bottom / 2});
}
}

bool FindDriver::SetOption(int control, bool on)
{
    HWND item = GetDlgItem(dialog, control);
    auto checked = [&] { return (SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED) == on; };
    if (checked())
        return true;
    if (!PressAltKeyOf(item))
        Click(item);
    return WaitUntil(checked);
}

void FindDriver::Search(const std::string& what, bool matchCase, bool wholeWord, bool down)
{
    // The label before the text field takes the focus to it.
    HWND field = GetDlgItem(dialog, edt1);
    if (!PressAltKeyOf(GetWindow(field, GW_HWNDPREV)))
        Click(field);
    WaitUntil([&] { return FocusIn(dialog) == field; });
    PressKeys({VK_HOME});
    PressKeys({VK_SHIFT, VK_END});
    PressKeys({VK_DELETE});
    TypeText(what);
    WaitUntil([&] { return Text() == what; });
    SetOption(chx2, matchCase);
    SetOption(chx1, wholeWord);
    SetOption(down ? rad2 : rad1, true);
    FindNext();
}

void FindDriver::FindNext()
{
    PressKeys({VK_RETURN});
}

bool FindDriver::Close()
{
    PressKeys({VK_ESCAPE});
    return WaitUntil([&] { return !IsWindow(dialog); });
}

bool FindDriver::BoxShown() const
{
    for (HWND window : ProcessWindows(program.ProcessId(), "#32770")) {
        if (window != dialog && IsWindowVisible(window))
            return true;
    }
    return false;
}

HWND FindDriver::WaitForBox() const
{
    HWND box = nullptr;
    WaitUntil([&] {
        for (HWND window : ProcessWindows(program.ProcessId(), "#32770")) {
            if (window != dialog && IsWindowVisible(window))
                box = window;
        }
        return box != nullptr;
    });
    return box;
}

}
