// Drives the real program's page properties dialog and its font chooser with
// keys, as a user does, and reads what they show.
#pragma once
#include "TestSupport.h"
#include <string>
#include <vector>

namespace dialogtest {

constexpr char PropertiesCaption[] = "Settings of bookmark";

// A font as a page records it.
struct PageFont {
    std::string face;
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE charSet;
};

// The page's font as the registry holds it after the program's exit.
PageFont StoredFont(const std::string& page);
// The line height an edit control has with that font, measured in this process.
int LineHeight(const PageFont& font);
// The TrueType faces of this desktop, which the font chooser lists too.
std::vector<std::string> TrueTypeFaces();

class PropertiesDriver {
public:
    explicit PropertiesDriver(test::Program& program) : program(program) {}

    // Alt+Insert (add) or Alt+Enter (edit); waits until the name field has the focus.
    bool Open(WORD key);
    // Waits for a dialog opened otherwise, until the name field has the focus.
    bool Attach();
    HWND Dialog() const { return dialog; }
    HWND NameField() const { return GetDlgItem(dialog, 1000); }
    std::string Name() const { return test::WindowText(NameField()); }
    DWORD NameSelection() const;   // start in the low word, end in the high word
    bool NameHasFocus() const { return program.Focus() == NameField(); }

    // With the focus in the name field: replaces the whole name by typing.
    void ReplaceName(const std::string& text);
    // Tab, Tab, then Space (or Enter) on the OK button; true once the dialog has gone.
    bool PressOk(WORD key = VK_SPACE);
    // Tab three times and Space: the Cancel button; or the Esc key.
    bool PressCancel();
    bool PressEsc();
    // Tab, Tab, Space, then Shift+Tab twice: true when the dialog stayed open
    // and the name field has the focus again.
    bool OkIsRefused();
    bool WaitClosed();

    // Tab to "Select Font" and Space; waits for the chooser with the focus in its face field.
    bool OpenChooser();
    HWND Chooser() const { return chooser; }
    std::string ChooserFace() const { return test::WindowText(GetDlgItem(chooser, 1136)); }
    std::string ChooserStyle() const { return test::WindowText(GetDlgItem(chooser, 1137)); }
    std::string ChooserSize() const { return test::WindowText(GetDlgItem(chooser, 1138)); }
    BYTE ChooserCharSet() const;
    // Types the face, Tab, the style, Tab, the size; Enter confirms the chooser.
    void TypeInChooser(const std::string& face, const std::string& style, const std::string& size);
    // Enter or Esc; then Shift+Tab from "Select Font" back to the name field.
    bool ConfirmChooser();
    bool CancelChooser();

private:
    bool FocusOk();
    bool WaitChooserClosed();
    test::Program& program;
    HWND dialog = nullptr;
    HWND chooser = nullptr;
};

}
