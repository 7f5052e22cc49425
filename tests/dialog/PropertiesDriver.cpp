/*
 * Turns test steps into key presses for the program's dialog and font chooser, and waits after
 * them for the window or focus that shows they took effect. Open or Attach finds the dialog and
 * keeps its handle, which the later steps use; OpenChooser does the same for the chooser. Movement
 * is by counted Tab presses, so a step on the dialog has to begin with the focus in the name
 * field, and closing the chooser brings it back there. The free functions supply expected values:
 * stored fonts, measured line heights and the installed faces.
 */
#include "PropertiesDriver.h"
#include <algorithm>

namespace dialogtest {

namespace {
constexpr int NameId = 1000;
constexpr int SelectFontId = 1001;
constexpr int OkId = 1002;
constexpr int ChooserFaceId = 1136;

void SelectAllAndType(const std::string& text)
{
    test::PressKeys({VK_END});
    test::PressKeys({VK_SHIFT, VK_HOME});
    // Needed for an empty new text: nothing would be typed over the selection, and the old text
    // would stay.
    test::PressKeys({VK_DELETE});
    test::TypeText(text);
}

int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data)
{
    auto& faces = *reinterpret_cast<std::vector<std::string>*>(data);
    // A face is reported once for each character set it supports, hence the search for duplicates.
    // Names with "@" are the variants for vertical writing.
    if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != '@' &&
        std::find(faces.begin(), faces.end(), font->lfFaceName) == faces.end())
        faces.push_back(font->lfFaceName);
    // Any value but 0 continues the enumeration.
    return 1;
}
}

PageFont StoredFont(const std::string& page)
{
    std::string key = test::PageKey(page);
    PageFont font = {"<none>", 0, 0, 0, 0};
    DWORD height = 0, weight = 0, italic = 0, charSet = 0;
    test::ReadString(key, "FontName", font.face);
    test::ReadDword(key, "FontHeight", height);
    test::ReadDword(key, "FontWeight", weight);
    test::ReadDword(key, "FontItalic", italic);
    test::ReadDword(key, "FontCharSet", charSet);
    // Brings back the sign: 0xFFFFFFF3 becomes -13 again.
    font.height = static_cast<LONG>(height);
    font.weight = static_cast<LONG>(weight);
    font.italic = static_cast<BYTE>(italic);
    font.charSet = static_cast<BYTE>(charSet);
    return font;
}

int LineHeight(const PageFont& font)
{
    LOGFONTA description = {};
    description.lfHeight = font.height;
    description.lfWeight = font.weight;
    description.lfItalic = font.italic;
    description.lfCharSet = font.charSet;
    // Copies at most 31 characters and the terminator, so a longer face is cut here as well.
    lstrcpynA(description.lfFaceName, font.face.c_str(), LF_FACESIZE);
    HFONT handle = CreateFontIndirectA(&description);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // The old font goes back first, because GDI does not delete a font that is still selected into
    // a device context.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(handle);
    return metrics.tmHeight;
}

std::vector<std::string> TrueTypeFaces()
{
    std::vector<std::string> faces;
    LOGFONTA all = {};
    // With this character set and an empty face name, the faces of all character sets are listed.
    all.lfCharSet = DEFAULT_CHARSET;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExA(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    // A fixed order lets a caller pick faces by position.
    std::sort(faces.begin(), faces.end());
    return faces;
}

bool PropertiesDriver::Open(WORD key)
{
    test::PressKeys({VK_MENU, key});
    return Attach();
}

bool PropertiesDriver::Attach()
{
    // Forgets the handle of an earlier dialog, so that only one found now can end the wait.
    dialog = nullptr;
    return test::WaitUntil([this] {
        dialog = test::FindDialog(program.ProcessId(), PropertiesCaption);
        return dialog && NameHasFocus();
    });
}

DWORD PropertiesDriver::NameSelection() const
{
    return static_cast<DWORD>(SendMessageA(NameField(), EM_GETSEL, 0, 0));
}

void PropertiesDriver::ReplaceName(const std::string& text)
{
    SelectAllAndType(text);
}

bool PropertiesDriver::FocusOk()
{
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_TAB});
    // The first Tab reaches "Select Font", the second OK. Without the wait the next key could be
    // judged before the focus has arrived.
    return test::WaitUntil([this] { return program.Focus() == GetDlgItem(dialog, OkId); });
}

bool PropertiesDriver::PressOk(WORD key)
{
    if (!FocusOk())
        return false;
    test::PressKeys({key});
    return WaitClosed();
}

bool PropertiesDriver::OkIsRefused()
{
    if (!FocusOk())
        return false;
    test::PressKeys({VK_SPACE});
    // The keys arrive in order: the name field gets the focus back only after
    // the OK was handled, and only while the dialog is still open.
    test::PressKeys({VK_SHIFT, VK_TAB});
    test::PressKeys({VK_SHIFT, VK_TAB});
    // FocusOk has already seen the focus on OK, so finding it in the name field now cannot be the
    // state from before.
    return test::WaitUntil([this] { return IsWindow(dialog) && NameHasFocus(); });
}

bool PropertiesDriver::PressCancel()
{
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_SPACE});
    return WaitClosed();
}

bool PropertiesDriver::PressEsc()
{
    test::PressKeys({VK_ESCAPE});
    return WaitClosed();
}

bool PropertiesDriver::WaitClosed()
{
    return test::WaitUntil([this] { return !IsWindow(dialog); });
}

bool PropertiesDriver::OpenChooser()
{
    test::PressKeys({VK_TAB});
    test::PressKeys({VK_SPACE});
    chooser = nullptr;
    return test::WaitUntil([this] {
        for (HWND window : test::ProcessWindows(program.ProcessId(), "#32770")) {
            // "#32770" is the class of all standard dialogs, so the properties dialog itself has
            // to be left out.
            if (window != dialog && IsWindowVisible(window))
                chooser = window;
        }
        // The focus is in the edit field inside the face combo box, so its parent is compared with
        // the combo box.
        return chooser && GetParent(program.Focus()) == GetDlgItem(chooser, ChooserFaceId);
    });
}

BYTE PropertiesDriver::ChooserCharSet() const
{
    HWND script = GetDlgItem(chooser, 1140);
    // Each entry of the script list carries its character set as item data. This works only while
    // the chooser is open.
    LRESULT selected = SendMessageA(script, CB_GETCURSEL, 0, 0);
    return static_cast<BYTE>(SendMessageA(script, CB_GETITEMDATA, selected, 0));
}

void PropertiesDriver::TypeInChooser(const std::string& face, const std::string& style, const std::string& size)
{
    SelectAllAndType(face);
    test::PressKeys({VK_TAB});
    SelectAllAndType(style);
    test::PressKeys({VK_TAB});
    SelectAllAndType(size);
    // The size is typed last and keys arrive in order, so once it shows, the face and the style
    // have been entered too.
    test::WaitUntil([&] { return ChooserSize() == size; });
}

bool PropertiesDriver::ConfirmChooser()
{
    test::PressKeys({VK_RETURN});
    return WaitChooserClosed();
}

bool PropertiesDriver::CancelChooser()
{
    test::PressKeys({VK_ESCAPE});
    return WaitChooserClosed();
}

bool PropertiesDriver::WaitChooserClosed()
{
    // The focus comes back to "Select Font"; one step back is the name field.
    if (!test::WaitUntil([this] { return !IsWindow(chooser) && program.Focus() == GetDlgItem(dialog, SelectFontId); }))
        return false;
    // PressOk and the other steps count their Tabs from the name field, so the focus has to return
    // there.
    test::PressKeys({VK_SHIFT, VK_TAB});
    return test::WaitUntil([this] { return NameHasFocus(); });
}

}
