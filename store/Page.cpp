// Page record: view state, font and its registry key below "pages".
#include "store/Page.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include <cstring>
#include <string>

namespace {
constexpr char DefaultFaceName[] = "Courier New";

// The DWORD values of a page key, in the order of Page::Describe.
constexpr const char* DwordNames[] = {"SelectBegin", "SelectEnd", "FirstLine", "FontHeight",
                                      "FontWeight", "FontItalic", "FontCharSet", "Order"};
constexpr int OrderValue = 7;
// The page's name with its letter case; the key's own name keeps the case it
// was created with, so a rename that changes only the case is kept here.
constexpr char NameValue[] = "Name";

std::string PageKeyPath(const char* name)
{
    return std::string(PagesKeyPath) + "\\" + name;
}
}

char* CopyString(const char* text)
{
    size_t length = strlen(text);
    char* copy = new char[length + 1];
    memcpy(copy, text, length + 1);
    return copy;
}

void ReplaceString(char*& field, const char* text)
{
    char* copy = CopyString(text);
    delete[] field;
    field = copy;
}

Page::Page()
    : faceName(CopyString(DefaultFaceName))
{
}

Page::Page(const Page& source)
    : RegistryObject(), ListNode(),
      prev(source.prev), next(source.next),
      name(source.name ? CopyString(source.name) : nullptr),
      faceName(CopyString(source.faceName)),
      selectBegin(source.selectBegin), selectEnd(source.selectEnd), firstLine(source.firstLine),
      fontHeight(source.fontHeight), fontHeightRead(source.fontHeightRead), fontWeight(source.fontWeight),
      fontItalic(source.fontItalic), fontCharSet(source.fontCharSet),
      order(source.order), stored(source.stored)
{
}

Page::~Page()
{
    delete[] name;
    delete[] faceName;
}

void Page::SetName(const char* text)
{
    ReplaceString(name, text);
}

void Page::SetFaceName(const char* text)
{
    ReplaceString(faceName, text);
}

void Page::CaptureView(HWND& editControl, UINT dpi)
{
    firstLine = static_cast<LONG>(SendMessageA(editControl, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&selectBegin),
                 reinterpret_cast<LPARAM>(&selectEnd));
    LOGFONTA font = {};
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(editControl, WM_GETFONT, 0, 0));
    // A font that cannot be described leaves the page's font as it was.
    if (!current || GetObjectA(current, sizeof(font), &font) == 0)
        return;
    fontHeight = StoredHeight(font.lfHeight, dpi);
    fontWeight = font.lfWeight;
    fontItalic = font.lfItalic;
    fontCharSet = font.lfCharSet;
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    SetFaceName(font.lfFaceName);
}

void Page::DescribeFont(LOGFONTA& font, UINT dpi) const
{
    font = LOGFONTA{};
    font.lfHeight = MulDiv(fontHeight, static_cast<int>(dpi), 96);
    font.lfWeight = fontWeight;
    font.lfItalic = fontItalic;
    font.lfCharSet = fontCharSet;
    lstrcpynA(font.lfFaceName, faceName, LF_FACESIZE);
}

namespace {
bool SameFont(const LOGFONTA& a, const LOGFONTA& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
}

void Page::ApplyFont(HWND& control, UINT dpi)
{
    LOGFONTA font;
    DescribeFont(font, dpi);
    // The control's font is the one the previous ApplyView made. It stays when
    // it is this very font: a new font makes a wrapping edit control lay out
    // its whole text again, seconds for a long page.
    HGDIOBJ old = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA current;
    if (old && GetObjectA(old, sizeof(current), &current) == sizeof(current) && SameFont(current, font))
        return;
    if (old)
        DeleteObject(old);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&font)), FALSE);
}

void Page::ApplyView(HWND& control, UINT dpi)
{
    SendMessageA(control, EM_LINESCROLL, 0, firstLine);
    // Wine's edit control scrolls the caret into view on EM_SETSEL; the view
    // must keep the first line just scrolled to, as it does on Windows.
    LRESULT top = SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(control, EM_SETSEL, selectBegin, selectEnd);
    LRESULT moved = SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0) - top;
    if (moved != 0)
        SendMessageA(control, EM_LINESCROLL, 0, -moved);
    ApplyFont(control, dpi);
    InvalidateRect(control, nullptr, TRUE);
}

void Page::Describe(DWORD (&values)[DwordCount]) const
{
    const DWORD fields[DwordCount] = {selectBegin, selectEnd, static_cast<DWORD>(firstLine),
                                      static_cast<DWORD>(fontHeight), static_cast<DWORD>(fontWeight),
                                      fontItalic, fontCharSet, order};
    memcpy(values, fields, sizeof(fields));
}

void Page::Save()
{
    DWORD values[DwordCount];
    Describe(values);
    // A name that makes another key starts that key afresh.
    if (stored.known && !SameNameIgnoringCase(stored.name.c_str(), name))
        stored.known = false;
    bool sameName = stored.known && stored.name == name;
    bool sameFace = stored.known && stored.faceName == faceName;
    if (sameName && sameFace && memcmp(values, stored.values, sizeof(values)) == 0)
        return;

    std::string path = PageKeyPath(name);
    if (!IsOpen() && !Open(HKEY_CURRENT_USER, path.c_str()))
        Create(HKEY_CURRENT_USER, path.c_str());
    bool written = IsOpen();
    for (int i = 0; i < DwordCount; ++i) {
        if (i == OrderValue && values[i] == NoOrder)
            continue;
        if (!stored.known || values[i] != stored.values[i])
            written = WriteDword(DwordNames[i], values[i]) && written;
    }
    if (!sameFace)
        written = WriteString("FontName", faceName) && written;
    if (!sameName)
        written = WriteString(NameValue, name) && written;
    Close();
    // What failed is written again by the next save.
    if (written)
        RememberStored();
    else
        stored.known = false;
}

void Page::RememberStored()
{
    stored.known = true;
    stored.name = name;
    stored.faceName = faceName;
    Describe(stored.values);
}

void Page::Load()
{
    std::string path = PageKeyPath(name);
    stored.known = false;
    if (Open(HKEY_CURRENT_USER, path.c_str())) {
        // Each value is read over the field's own bytes, as if straight into it:
        // a value shorter than 4 bytes replaces only its low bytes.
        bool whole = true;
        auto readLong = [this, &whole](const char* valueName, LONG& field, LONG defaultValue) {
            DWORD value = static_cast<DWORD>(field);
            whole = ReadDword(valueName, value, static_cast<DWORD>(defaultValue)) && whole;
            field = static_cast<LONG>(value);
        };
        auto readByte = [this, &whole](const char* valueName, BYTE& field, BYTE defaultValue) {
            DWORD value = field;
            whole = ReadDword(valueName, value, defaultValue) && whole;
            field = static_cast<BYTE>(value);
        };
        whole = ReadDword("SelectBegin", selectBegin, 0) && whole;
        whole = ReadDword("SelectEnd", selectEnd, 0) && whole;
        readLong("FirstLine", firstLine, 0);
        DWORD height = static_cast<DWORD>(fontHeight);
        fontHeightRead = ReadDword("FontHeight", height, static_cast<DWORD>(-13));
        whole = fontHeightRead && whole;
        fontHeight = static_cast<LONG>(height);
        readLong("FontWeight", fontWeight, FW_NORMAL);
        readByte("FontItalic", fontItalic, 0);
        readByte("FontCharSet", fontCharSet, DEFAULT_CHARSET);
        whole = ReadDword(DwordNames[OrderValue], order, NoOrder) && whole;
        char face[PageNameCapacity];
        DWORD size = sizeof(face);
        whole = ReadString("FontName", face, size, DefaultFaceName) && whole;
        SetFaceName(face);
        // The name in another letter case, as the user gave it last.
        char cased[PageNameCapacity];
        size = sizeof(cased);
        bool read = ReadString(NameValue, cased, size, "");
        // A longer value is cut where a character ends, never inside one.
        EndAtCharacter(cased);
        if (read && SameNameIgnoringCase(cased, name))
            SetName(cased);
        // A key missing a value, or holding one of another kind, is written
        // whole by the next save.
        if (whole)
            RememberStored();
    }
    Close();
}
