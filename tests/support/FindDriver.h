// The real program's Find dialog, driven from the test process with keys.
#pragma once
#include "TestSupport.h"
#include <windows.h>
#include <string>

namespace test {

// Start and end of the selection in the program's text.
struct Selection {
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const Selection& other) const { return start == other.start && end == other.end; }
};
Selection SelectionOf(const Program& program);
// Sets the selection in the program's text, as a drag of the mouse would.
void Select(const Program& program, DWORD start, DWORD end);

class FindDriver {
public:
    explicit FindDriver(const Program& program) : program(program) {}

    // Ctrl+F, then waits for the dialog to show.
    bool Open();
    HWND Dialog() const { return dialog; }
    bool IsShown() const { return dialog && IsWindow(dialog) && IsWindowVisible(dialog); }
    // The text to find, as the dialog shows it.
    std::string Text() const;
    // Types the text to find over what the dialog holds, sets the options
    // with their Alt keys, and presses Enter for Find Next.
    void Search(const std::string& what, bool matchCase = false, bool wholeWord = false, bool down = true);
    // Sets a check box or picks a direction with the control's Alt key.
    bool SetOption(int control, bool on);
    void FindNext();
    // Esc in the dialog; true once the dialog is gone.
    bool Close();

    // A message box of the program other than the dialog, once it shows; null after the wait.
    HWND WaitForBox() const;
    // Whether the program shows a message box now.
    bool BoxShown() const;

private:
    const Program& program;
    HWND dialog = nullptr;
};

}
